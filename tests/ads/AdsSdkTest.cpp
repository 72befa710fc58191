// The ads SDK stand-ins: every answer comes later, through the pump of a following frame; loads
// take their time and can be switched to fail; a rewarded video earns only when watched long enough.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DesktopAdsSdk.h"
#include "platform/PhoneAdsSdk.h"

using namespace engine;

namespace {
// An SDK that has finished starting, together with the clock that drives it. Nothing is answered
// unless step() pumps, so each test decides exactly how much time passes between a call and its
// callback.
struct Started {
    PhoneAdsSdk sdk;
    double now = 0;
    explicit Started(bool fail = false) : sdk(fail) {
        bool up = false;
        sdk.initialize([&] { up = true; });
        // This pump passes the same time at which the start was asked for, so it must not deliver
        // the answer yet.
        sdk.pump(now);
        EXPECT_FALSE(up) << "not within the frame that asked";
        step(1.0);
        EXPECT_TRUE(up);
    }
    void step(double seconds) {
        // The small tolerance keeps rounding in the summed sixtieths from adding a frame:
        // step(1.0) is meant to pump 60 times, not 61. The clock itself runs on from one call to
        // the next and never goes back.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) sdk.pump(now += 1.0 / 60);
    }
    AdId load(AdFormat f) {
        // The callback writes to this local by reference, so the answer has to arrive before the
        // function returns. Two seconds are enough for that, and a failed load comes back as
        // kNoAd.
        AdId got = kNoAd;
        sdk.loadFullScreen(f, "unit", [&](AdId ad, const AdError* err) { got = err ? kNoAd : ad; });
        step(2.0);
        return got;
    }
};
}  // namespace

TEST(AdsSdk, ALoadAnswersAfterItsDelayAndNeverWithinTheCall) {
    Started s;
    AdId got = kNoAd;
    // A marker that differs from both outcomes: success writes an empty string and failure a
    // message, so the test can tell "not answered yet" from either.
    std::string error = "unanswered";
    s.sdk.loadFullScreen(AdFormat::Interstitial, "unit", [&](AdId ad, const AdError* err) {
        got = ad;
        error = err ? err->message : "";
    });
    EXPECT_EQ(error, "unanswered");
    // 1.4 seconds and then 0.2 more enclose the load delay, which therefore lies between 1.4 and
    // 1.6 seconds.
    s.step(1.4);
    EXPECT_EQ(error, "unanswered");
    s.step(0.2);
    EXPECT_EQ(error, "");
    EXPECT_NE(got, kNoAd);
    EXPECT_TRUE(s.sdk.canShow(got));

    s.sdk.setFailLoads(true);
    error = "unanswered";
    s.sdk.loadFullScreen(AdFormat::Rewarded, "unit", [&](AdId ad, const AdError* err) {
        got = ad;
        error = err ? err->message : "";
    });
    s.step(2.0);
    // The id still held the first ad before this load, so kNoAd proves that the failure callback
    // ran and passed no ad.
    EXPECT_EQ(got, kNoAd);
    EXPECT_NE(error, "");
    EXPECT_NE(error, "unanswered");
}

TEST(AdsSdk, AShownAdOpensAndClosesOnLaterFramesAndOnlyOnce) {
    Started s;
    AdId ad = s.load(AdFormat::Interstitial);
    std::vector<std::string> events;
    FullScreenAdEvents ev;
    ev.opened = [&] { events.push_back("opened"); };
    ev.closed = [&] { events.push_back("closed"); };
    ev.failedToOpen = [&](const AdError&) { events.push_back("failed"); };
    s.sdk.setEvents(ad, ev);
    s.sdk.show(ad);
    EXPECT_TRUE(events.empty());
    // The state changes inside show(), while the opened event waits for a later pump. Closing
    // works the same way: presenting() is empty at once and closed follows afterwards.
    ASSERT_TRUE(s.sdk.presenting());
    EXPECT_EQ(s.sdk.presenting()->format, AdFormat::Interstitial);
    // An ad is used up as soon as it is shown, not when it closes.
    EXPECT_FALSE(s.sdk.canShow(ad));
    s.step(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    s.sdk.closePresented();
    EXPECT_FALSE(s.sdk.presenting());
    EXPECT_EQ(events.size(), 1u);
    s.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    // A second show is not silently ignored. It is answered through failedToOpen, so a caller
    // waiting for an event is not left hanging.
    s.sdk.show(ad);  // shown already
    s.step(0.1);
    EXPECT_EQ(events.back(), "failed");
}

TEST(AdsSdk, ARewardedVideoEarnsOnlyWhenWatchedToTheEndAndSaysSoAsItCloses) {
    Started s;
    // One time on each side of the point where the reward is earned: 2.0 seconds is too short, 5.1
    // is enough.
    for (double watched : {2.0, 5.1}) {
        AdId ad = s.load(AdFormat::Rewarded);
        std::vector<std::string> events;
        FullScreenAdEvents ev;
        ev.closed = [&] { events.push_back("closed"); };
        s.sdk.setEvents(ad, ev);
        s.sdk.show(ad, [&] { events.push_back("earned"); });
        s.step(watched);
        EXPECT_EQ(s.sdk.presenting()->rewardEarned, watched > 5);
        // The reward is already marked as earned on the presented ad, yet the callback is held
        // back until the close. It then arrives before closed, so a closed handler can rely on
        // knowing whether the reward came.
        EXPECT_TRUE(events.empty());
        s.sdk.closePresented();
        s.step(0.1);
        if (watched > 5) {
            EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
        } else {
            EXPECT_EQ(events, std::vector<std::string>{"closed"});
        }
    }
}

TEST(AdsSdk, TheDesktopHasNoInventoryAndAPhoneBannerTakesAnAdaptiveStrip) {
    DesktopAdsSdk desktop;
    // An empty callback is accepted here, so a caller with no interest in the end of the start
    // need not supply one.
    desktop.initialize({});
    desktop.pump(1.0);
    std::string error;
    desktop.loadFullScreen(AdFormat::Rewarded, "unit", [&](AdId, const AdError* err) { error = err ? err->message : ""; });
    desktop.pump(3.0);
    EXPECT_EQ(error, "No fill.");

    Started s;
    // Three heights are the width times 50/320, rounded: 540 gives 84, 1080 gives 169 and 1536
    // gives 240. The wide screen would get 200 by that rule but has 108, which is 15 percent of
    // its height of 720.
    const struct {
        int w, h, bannerH;
    } screens[] = {{540, 960, 84}, {1080, 2340, 169}, {1280, 720, 108}, {1536, 2048, 240}};
    for (auto sc : screens) {
        AdId b = s.sdk.createBanner("unit", BannerSize::AdaptiveFullWidth, BannerAnchor::Bottom, sc.w, sc.h);
        bool loaded = false;
        s.sdk.loadBanner(b, [&](const AdError* err) { loaded = !err; });
        EXPECT_FALSE(s.sdk.banners().back().visible);
        s.step(2.0);
        ASSERT_TRUE(loaded);
        // Copied while the banner is visible, so the size checks do not depend on what hiding or
        // destroying does to the list.
        AdsSdk::Banner shown = s.sdk.banners().back();
        EXPECT_TRUE(shown.visible);
        EXPECT_EQ(shown.width, sc.w);
        EXPECT_EQ(shown.height, sc.bannerH) << sc.w << "x" << sc.h;
        s.sdk.hideBanner(b);
        EXPECT_FALSE(s.sdk.banners().back().visible);
        s.sdk.destroyBanner(b);
    }
}
