/*
 * Plays an ad network on a clock that moves only in pump. Requests record their state at once and
 * queue their callbacks with a due time; pump then runs those that have come due, so callers get
 * no answer inside the call that asked. At most one full-screen ad is up at a time, held in
 * onScreen_, while ads_ keeps each loaded ad until destroy. A load must be asked for after
 * initialize has reported, otherwise it answers with an error.
 */
#include "platform/PlaceholderAdsSdk.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kNoFill = 3;
constexpr int kNotReady = 4;  // shown before it loaded, twice, or while another ad is up
constexpr int kInternal = 0;
}  // namespace

PlaceholderAdsSdk::PlaceholderAdsSdk(Inventory inventory) : inventory_(inventory) {}

int PlaceholderAdsSdk::loadsAsked(AdFormat f) const {
    auto it = loads_.find(f);
    return it == loads_.end() ? 0 : it->second;
}

int PlaceholderAdsSdk::showsAsked(AdFormat f) const {
    auto it = shows_.find(f);
    return it == shows_.end() ? 0 : it->second;
}

// The delay is clamped so that nothing is due in the past; seq numbers the calls so that those
// with equal times keep their order.
void PlaceholderAdsSdk::later(double delay, std::function<void()> fn) {
    due_.push_back({now_ + std::max(0.0, delay), ++seq_, std::move(fn)});
}

AdError PlaceholderAdsSdk::loadError() const {
    if (!inventory_.fills) return {kNoFill, "No fill."};
    return {kInternal, "Internal error (load switched to fail)."};
}

void PlaceholderAdsSdk::initialize(std::function<void()> done) {
    later(inventory_.startSeconds, [this, done = std::move(done)] {
        started_ = true;
        if (done) done();
    });
}

void PlaceholderAdsSdk::bannerPixels(BannerSize size, int screenWidth, int screenHeight, int& width,
                                     int& height) const {
    // Density as on a phone 360 dp across; an anchored adaptive banner is as wide as the screen and
    // 50/320 of that high, at least 50 dp and at most 90 dp or 15% of the screen's height.
    const double density = std::max(1.0, std::min(screenWidth, screenHeight) / 360.0);
    if (size == BannerSize::MediumRectangle) {
        width = int(std::lround(300 * density));
        height = int(std::lround(250 * density));
        return;
    }
    const double widthDp = screenWidth / density, heightDp = screenHeight / density;
    // A 1080 x 1920 screen has density 3 and 360 x 640 dp: 56.25 dp high, or 169 pixels. Turned to
    // 1920 x 1080, the 640 dp of width would give 100 dp, but 15% of 360 dp caps it at 54, or 162
    // pixels. The inner max keeps the upper bound from falling below 50, which std::clamp
    // requires.
    const double h = std::clamp(widthDp * 50.0 / 320.0, 50.0, std::max(50.0, std::min(90.0, heightDp * 0.15)));
    width = screenWidth;
    height = int(std::lround(h * density));
}

int PlaceholderAdsSdk::bottomBannerHeight(int screenWidth, int screenHeight) const {
    // An inventory that never fills (the desktop's) never shows a banner.
    if (!inventory_.fills || screenWidth <= 0 || screenHeight <= 0) return 0;
    int width = 0, height = 0;
    bannerPixels(BannerSize::AdaptiveFullWidth, screenWidth, screenHeight, width, height);
    return height;
}

AdId PlaceholderAdsSdk::createBanner(const std::string&, BannerSize size, BannerAnchor anchor, int screenWidth,
                                     int screenHeight) {
    // Banners and full-screen ads draw from the same counter, so no id is used for both.
    AdId id = ++lastId_;
    BannerView& b = bannerViews_[id];
    b.size = size;
    b.anchor = anchor;
    bannerPixels(size, screenWidth, screenHeight, b.width, b.height);
    return id;
}

void PlaceholderAdsSdk::loadBanner(AdId banner, std::function<void(const AdError*)> done) {
    ++loads_[AdFormat::Banner];
    // Settled when the load is asked for: one asked before the start has reported fails even if
    // the start is done by the time it answers.
    const bool fail = failLoads_ || !inventory_.fills || !started_;
    AdError err = started_ ? loadError() : AdError{kInternal, "The SDK has not started."};
    later(inventory_.loadSeconds, [this, banner, fail, err, done = std::move(done)] {
        // Looked up again by id when due; for a destroyed banner the load ends silently, without
        // calling done.
        auto it = bannerViews_.find(banner);
        if (it == bannerViews_.end()) return;  // destroyed meanwhile
        // A failed reload leaves an earlier loaded banner as it was.
        if (!fail) it->second.loaded = true;
        if (done) done(fail ? &err : nullptr);
    });
}

void PlaceholderAdsSdk::showBanner(AdId banner) {
    if (auto it = bannerViews_.find(banner); it != bannerViews_.end()) it->second.wanted = true;
}

void PlaceholderAdsSdk::hideBanner(AdId banner) {
    if (auto it = bannerViews_.find(banner); it != bannerViews_.end()) it->second.wanted = false;
}

void PlaceholderAdsSdk::destroyBanner(AdId banner) { bannerViews_.erase(banner); }

void PlaceholderAdsSdk::loadFullScreen(AdFormat format, const std::string&,
                                       std::function<void(AdId, const AdError*)> done) {
    ++loads_[format];
    const bool fail = failLoads_ || !inventory_.fills || !started_;
    AdError err = started_ ? loadError() : AdError{kInternal, "The SDK has not started."};
    later(inventory_.loadSeconds, [this, format, fail, err, done = std::move(done)] {
        if (fail) {
            // The error belongs to this queued call, so done must copy what it wants to keep.
            if (done) done(kNoAd, &err);
            return;
        }
        AdId id = ++lastId_;
        FullScreenAd& ad = ads_[id];
        ad.format = format;
        ad.loaded = true;
        if (done) done(id, nullptr);
    });
}

bool PlaceholderAdsSdk::canShow(AdId ad) const {
    auto it = ads_.find(ad);
    return it != ads_.end() && it->second.loaded && !it->second.shown;
}

void PlaceholderAdsSdk::setEvents(AdId ad, FullScreenAdEvents events) {
    if (auto it = ads_.find(ad); it != ads_.end()) it->second.events = std::move(events);
}

FullScreenAdEvents* PlaceholderAdsSdk::eventsOf(AdId ad) {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second.events;
}

void PlaceholderAdsSdk::show(AdId ad, std::function<void()> earned) {
    auto it = ads_.find(ad);
    // Counts refused shows too, provided the id is known.
    if (it != ads_.end()) ++shows_[it->second.format];
    if (failToOpen_ || !canShow(ad) || onScreen_) {
        AdError err = failToOpen_ ? AdError{kInternal, "The ad failed to open (switched to fail)."}
                                  : AdError{kNotReady, "The ad is not ready to be shown."};
        later(0, [this, ad, err] {
            if (FullScreenAdEvents* e = eventsOf(ad); e && e->failedToOpen) e->failedToOpen(err);
        });
        return;
    }
    // Not reset anywhere, so an ad shows once; another show needs another load.
    it->second.shown = true;
    it->second.earned = std::move(earned);
    onScreen_ = OnScreen{ad, it->second.format, now_, false};
    later(0, [this, ad] {
        FullScreenAdEvents* e = eventsOf(ad);
        if (!e) return;
        if (e->opened) e->opened();
        if (e->impression) e->impression();
        if (e->paid) e->paid(1000);
    });
}

void PlaceholderAdsSdk::destroy(AdId ad) {
    // Taking it off the screen lets another ad show. Events still queued for this one find no
    // entry and are dropped.
    if (onScreen_ && onScreen_->id == ad) onScreen_.reset();
    ads_.erase(ad);
}

void PlaceholderAdsSdk::pump(double now) {
    if (now < now_) {
        // The clock started again (a new engine): what was pending keeps its delay.
        for (Due& d : due_) d.at -= now_ - now;
        // Shifted by the same amount, so the seconds watched so far are kept: an ad up since 8
        // when the clock goes from 10 to 0.5 is then up since -1.5, still 2 seconds.
        if (onScreen_) onScreen_->since -= now_ - now;
    }
    now_ = now;
    // The reward latches here: with the default 5 seconds, an ad shown at 10 earns it at the first
    // pump at 15 or later.
    if (onScreen_ && !onScreen_->earned &&
        (onScreen_->format == AdFormat::Rewarded || onScreen_->format == AdFormat::RewardedInterstitial) &&
        now_ - onScreen_->since >= inventory_.rewardSeconds)
        onScreen_->earned = true;
    // What was due before this frame, in order; whatever those calls start waits for a later frame.
    std::vector<Due> ready;
    // Due calls are moved out before any of them runs, because they may add to due_ through later,
    // which would invalidate the iterator.
    for (auto it = due_.begin(); it != due_.end();) {
        if (it->at <= now_) {
            ready.push_back(std::move(*it));
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
    for (Due& d : ready)
        if (d.fn) d.fn();
}

std::vector<AdsSdk::Banner> PlaceholderAdsSdk::banners() const {
    std::vector<Banner> out;
    // Lists unloaded and hidden banners too; their last field is false.
    for (const auto& [id, b] : bannerViews_) out.push_back({id, b.size, b.anchor, b.width, b.height, b.loaded && b.wanted});
    return out;
}

std::optional<AdsSdk::Presentation> PlaceholderAdsSdk::presenting() const {
    if (!onScreen_) return std::nullopt;
    Presentation p;
    p.id = onScreen_->id;
    p.format = onScreen_->format;
    p.seconds = now_ - onScreen_->since;
    const bool rewarded = p.format == AdFormat::Rewarded || p.format == AdFormat::RewardedInterstitial;
    p.rewardAfter = rewarded ? inventory_.rewardSeconds : 0;
    p.rewardEarned = onScreen_->earned;
    return p;
}

void PlaceholderAdsSdk::closePresented() {
    if (!onScreen_) return;
    AdId ad = onScreen_->id;
    // A phone's game is paused under a full-screen ad; it hears of the reward as it comes back,
    // just before the close.
    if (onScreen_->earned)
        if (auto it = ads_.find(ad); it != ads_.end() && it->second.earned) later(0, it->second.earned);
    onScreen_.reset();
    // Has the same due time as the reward but a higher seq, so the reward runs first. The reward
    // was queued as a copy and outlives a destroy; the closed event is looked up when due and does
    // not.
    later(0, [this, ad] {
        if (FullScreenAdEvents* e = eventsOf(ad); e && e->closed) e->closed();
    });
}

}  // namespace engine
