#pragma once
// A stand-in for an ad network's SDK with its operations and its asynchrony: start-up and loads
// answer after a delay, shows and closes on the next frame, and a rewarded ad earns its reward
// after a few seconds on screen (reported when it closes, as a paused phone game hears of it). There are no real ads: the game draws placeholders from what
// banners() and presenting() report. Test switches make loads or shows fail.
#include <map>
#include <memory>
#include <vector>

#include "platform/AdsSdk.h"

namespace engine {

class PlaceholderAdsSdk : public AdsSdk {
public:
    struct Inventory {
        bool fills = true;          // false: every load answers "No fill"
        double startSeconds = 0.3;  // until initialize() reports
        double loadSeconds = 1.5;   // until a load answers
        double rewardSeconds = 5.0; // of watching, until a rewarded ad earns its reward
    };
    explicit PlaceholderAdsSdk(Inventory inventory);

    // Test switches; they apply to loads and shows asked for from then on.
    void setFailLoads(bool fail) { failLoads_ = fail; }
    void setFailToOpen(bool fail) { failToOpen_ = fail; }
    void setLoadSeconds(double s) { inventory_.loadSeconds = s; }
    const Inventory& inventory() const { return inventory_; }
    int loadsAsked(AdFormat format) const;
    int showsAsked(AdFormat format) const;

    void initialize(std::function<void()> done) override;
    void setRequestConfiguration(const AdRequestConfiguration& config) override { config_ = config; }
    const AdRequestConfiguration& requestConfiguration() const { return config_; }

    AdId createBanner(const std::string& unitId, BannerSize size, BannerAnchor anchor, int screenWidth,
                      int screenHeight) override;
    int bottomBannerHeight(int screenWidth, int screenHeight) const override;
    void loadBanner(AdId banner, std::function<void(const AdError*)> done) override;
    void showBanner(AdId banner) override;
    void hideBanner(AdId banner) override;
    void destroyBanner(AdId banner) override;

    void loadFullScreen(AdFormat format, const std::string& unitId,
                        std::function<void(AdId, const AdError*)> done) override;
    bool canShow(AdId ad) const override;
    void setEvents(AdId ad, FullScreenAdEvents events) override;
    void show(AdId ad, std::function<void()> earned = {}) override;
    void destroy(AdId ad) override;

    void pump(double now) override;

    std::vector<Banner> banners() const override;
    std::optional<Presentation> presenting() const override;
    void closePresented() override;

protected:
    // Pixels of a banner on a screen of that size; a phone's adaptive banner by default.
    virtual void bannerPixels(BannerSize size, int screenWidth, int screenHeight, int& width, int& height) const;

private:
    struct FullScreenAd {
        AdFormat format = AdFormat::Interstitial;
        bool loaded = false;
        bool shown = false;
        FullScreenAdEvents events;
        std::function<void()> earned;
    };
    struct BannerView {
        BannerSize size = BannerSize::AdaptiveFullWidth;
        BannerAnchor anchor = BannerAnchor::Bottom;
        int width = 0, height = 0;
        bool loaded = false;
        bool wanted = true;  // shown once loaded, until hidden
    };
    struct OnScreen {
        AdId id = kNoAd;
        AdFormat format = AdFormat::Interstitial;
        double since = 0;
        bool earned = false;
    };
    struct Due {
        double at;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void later(double delay, std::function<void()> fn);
    AdError loadError() const;
    // Events of a full-screen ad, found when they are due (the ad may have been destroyed since).
    FullScreenAdEvents* eventsOf(AdId ad);

    Inventory inventory_;
    AdRequestConfiguration config_;
    bool failLoads_ = false;
    bool failToOpen_ = false;
    bool started_ = false;
    double now_ = 0;
    AdId lastId_ = 0;
    std::uint64_t seq_ = 0;
    std::vector<Due> due_;
    std::map<AdId, FullScreenAd> ads_;
    std::map<AdId, BannerView> bannerViews_;
    std::optional<OnScreen> onScreen_;
    std::map<AdFormat, int> loads_, shows_;
};

}  // namespace engine
