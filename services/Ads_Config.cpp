/*
 * Fills one platform's set of ad identifiers by looking up each one in the build settings.
 */
#include "services/Ads_Config.h"

#include "progress/Constants.h"

Ads_Config Ads_Config::fromSettings(const std::string& section) {
    // Joins section and key with a dot: "ads" and "bannerId" give "ads.bannerId".
    auto get = [&](const char* key) { return Constants::setting(section + "." + key); };
    Ads_Config c;
    c.appName = get("appName");
    c._appId = get("appId");
    c._bannerId = get("bannerId");
    c._squareBannerId = get("squareBannerId");
    c._interstitialId = get("interstitialId");
    c._rewardedId = get("rewardedId");
    c._openAdId = get("openAdId");
    c._interstitial_RewardId = get("interstitialRewardId");
    c._nativeAdId = get("nativeAdId");
    return c;
}
