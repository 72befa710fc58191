#pragma once
// The advertising SDK as the game uses it: banners, interstitials and rewarded videos, loaded by ad
// unit and shown on request. Like the real SDKs it answers later: every result and event of a call
// arrives through pump(), which the game runs once a frame on its main thread, never inside the call
// itself. The screen a player sees of an ad is drawn by the game from banners() and presenting().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using AdId = std::uint64_t;
inline constexpr AdId kNoAd = 0;

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };
enum class BannerSize { AdaptiveFullWidth, MediumRectangle };  // the screen's width; 300 x 250
enum class BannerAnchor { Top, Bottom };

struct AdError {
    int code = 0;
    std::string message;
};

struct AdRequestConfiguration {
    std::string maxAdContentRating;  // "G", "PG", "T" or "MA"
    bool tagForChildDirectedTreatment = false;
    bool personalizedAds = false;  // the player agreed to ads chosen for them
    std::vector<std::string> testDeviceIds;
};

// What one full-screen ad tells while it lives, each on the main thread.
struct FullScreenAdEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(long long valueMicros)> paid;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    virtual void initialize(std::function<void()> done) = 0;
    virtual void setRequestConfiguration(const AdRequestConfiguration& config) = 0;

    // A banner view for a screen of `screenWidth` x `screenHeight` pixels. Once loaded it is shown
    // until hidden.
    virtual AdId createBanner(const std::string& unitId, BannerSize size, BannerAnchor anchor, int screenWidth,
                              int screenHeight) = 0;
    // `done` gets nullptr once the banner has loaded, else the error.
    virtual void loadBanner(AdId banner, std::function<void(const AdError*)> done) = 0;
    virtual void showBanner(AdId banner) = 0;
    virtual void hideBanner(AdId banner) = 0;
    virtual void destroyBanner(AdId banner) = 0;

    // An interstitial or a rewarded ad: `done` gets the loaded ad, or kNoAd and the error.
    virtual void loadFullScreen(AdFormat format, const std::string& unitId,
                                std::function<void(AdId, const AdError*)> done) = 0;
    virtual bool canShow(AdId ad) const = 0;
    virtual void setEvents(AdId ad, FullScreenAdEvents events) = 0;
    // Shows a loaded ad once; a rewarded one calls `earned` when the viewer has earned the reward.
    virtual void show(AdId ad, std::function<void()> earned = {}) = 0;
    virtual void destroy(AdId ad) = 0;

    // Delivers, in order, what has become due by `now` (seconds on the game's unscaled clock).
    virtual void pump(double now) = 0;

    // What the device shows now, for the screen that draws it (sizes in pixels).
    struct Banner {
        AdId id = kNoAd;
        BannerSize size = BannerSize::AdaptiveFullWidth;
        BannerAnchor anchor = BannerAnchor::Bottom;
        int width = 0;
        int height = 0;
        bool visible = false;
    };
    struct Presentation {
        AdId id = kNoAd;
        AdFormat format = AdFormat::Interstitial;
        double seconds = 0;      // on screen so far
        double rewardAfter = 0;  // a rewarded ad: seconds of watching that earn the reward
        bool rewardEarned = false;
    };
    virtual std::vector<Banner> banners() const = 0;
    virtual std::optional<Presentation> presenting() const = 0;
    // The viewer closes the full-screen ad on screen.
    virtual void closePresented() = 0;

    // The SDK in use; the desktop stand-in until the program installs another.
    static AdsSdk& current();
    static void install(AdsSdk* sdk);  // not owned; nullptr restores the desktop stand-in
};

}  // namespace engine
