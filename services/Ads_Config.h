#pragma once
// The ad unit identifiers of one platform, from the build's settings file.
#include <string>

struct Ads_Config {
    std::string appName;
    std::string _appId;
    std::string _bannerId;
    std::string _squareBannerId;
    std::string _interstitialId;
    std::string _rewardedId;
    std::string _openAdId;
    std::string _interstitial_RewardId;
    std::string _nativeAdId;

    // The set under `section` of the settings ("ads", "adsIphone"); missing texts stay empty.
    static Ads_Config fromSettings(const std::string& section);
};
