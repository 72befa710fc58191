#pragma once
// The ad hub, one for the whole run: the four placements (bottom banner, square banner,
// interstitial, rewarded video), their loading, and the pacing of interstitials in the match flow
// by the remote switches of the AppController. Every caller reaches it through Instance(); a
// second hub arriving with a later scene removes itself.
#include <functional>
#include <string>
#include <vector>

#include "platform/AdsSdk.h"
#include "platform/Object.h"
#include "services/Ads_Config.h"
#include "services/BannerAd.h"
#include "services/FullAd.h"
#include "services/FullAd_Reward.h"
#include "services/OpenAds.h"
#include "services/RewardedAds.h"
#include "services/SquareBanner.h"

class AppController;

class AdsController : public engine::Component {
public:
    AdsController();
    ~AdsController() override;

    // The hub of the running scenes; without one, an idle hub that never loads anything.
    static AdsController& Instance();

    bool _testMode = false;  // not used
    Ads_Config ads_Config_Android;
    Ads_Config ads_Config_iPhone;
    Ads_Config adsConfig;    // the set in use: iPhone's on an iPhone, else Android's
    bool IsReady = false;    // the SDK has started and the first loads were asked for
    SquareBanner squareBanner;
    BannerAd stripeBanner;
    FullAd fullAds;
    RewardedAds rewardedAds;
    OpenAds openAds;
    FullAd_Reward fullAds_Reward;
    std::vector<std::string> testDeviceIds;

    void awake() override;
    void start() override;
    void update() override;
    // An ad on screen counts down every frame; banners load in their own time, seen soon enough.
    bool animates() const override { return sdk().presenting().has_value(); }
    void onDestroy() override;

    engine::AdsSdk& sdk() const { return engine::AdsSdk::current(); }
    // A hub on a scene object (the idle one makes no delayed calls).
    bool live() const { return gameObject() != nullptr; }

    // ---- the pacing points of the match flow ----
    // A match starts: an interstitial when "ad_Start" is "1", except under the tutorial.
    void matchStartAd(bool tutorialShowing);
    // A person's striker is made ready: on phones, every "ad_Turns" turns ("ad_Turns_Online" online)
    // an interstitial is asked for; the count runs on across matches and starts again only when
    // one is actually shown.
    void turnStarted(bool isOnlineMatch);
    // A match ends: an interstitial when "ad_End" is "1".
    void matchEndAd();

    // The consent panel's answer: ads chosen for the player from now on, or not.
    void setPersonalizedAds(bool personal);

    // The least seconds between two interstitials the remote switches ask for; 0: none.
    double interstitialGap() const;

    // A named delayed call of a placement (skipped by the idle hub).
    void invokeRequest(const std::string& name, float delay, std::function<void()> fn);

private:
    void keepBannerStrip();
    static inline AdsController* instance_ = nullptr;
    const AppController* switches() const;
};
