#pragma once
// Fixed values of the game: preference keys, lock codes, timings, word lists, remote-config keys,
// and the identifiers of outside services, which come from the build's settings file.
#include <string>
#include <vector>

struct Constants {
    // String flags.
    static inline const std::string TRUE_INT = "1";
    static inline const std::string FALSE_INT = "0";

    // Lock codes of shop items and tiers; anything but ITEM_LOCKED counts as unlocked.
    static constexpr int ITEM_UNLOCKED = 200;
    static constexpr int ITEM_LOCKED = 404;

    // Retention day logs.
    static constexpr int LOGGED_TRUE = 1;
    static constexpr int LOGGED_FALSE = -1;

    static constexpr int DEFAULT_COINS = 2000;
    static constexpr float inAppTimerMax = 250.0f;  // claim cooldown, seconds

    // Preference keys.
    static inline const std::string SETTING_MUSIC = "settings_music";
    static inline const std::string SETTING_SFX = "settings_sfx";
    static inline const std::string SETTING_VIBRATE = "settings_vibrate";
    static inline const std::string SETTING_AIM_GUIDE = "settings_aimguide";
    static inline const std::string ITEM_STRIKER_EQUIPED_KEY = "strikerEquipped";
    static inline const std::string ITEM_PUCK_EQUIPED_KEY = "puckEquipped";
    static inline const std::string ITEM_BOARD_EQUIPED_KEY = "boardEquipped";
    static inline const std::string LEVEL_ON_KEY = "levelOn";
    static inline const std::string SK_LEVEL_ON_KEY = "SklevelOn";
    static inline const std::string REWARD_ITEM1_CLAIMED = "REWARD_ITEM1_CLAIMED";
    static inline const std::string REWARD_ITEM2_CLAIMED = "REWARD_ITEM2_CLAIMED";
    static inline const std::string REWARD_ITEM3_CLAIMED = "REWARD_ITEM3_CLAIMED";
    static inline const std::string REWARD_ITEM4_CLAIMED = "REWARD_ITEM4_CLAIMED";
    static inline const std::string REWARD_ITEM5_CLAIMED = "REWARD_ITEM5_CLAIMED";
    static inline const std::string IN_APP_TIMER_KEY = "inapptimer";
    static inline const std::string LOG_START_DATE = "START_DATE";
    static inline const std::string LOG_DAY_0 = "D_0";
    static inline const std::string LOG_DAY_1 = "D_1";
    static inline const std::string LOG_DAY_7 = "D_7";
    static inline const std::string LOG_DAY_15 = "D_15";
    static inline const std::string LOG_DAY_30 = "D_30";
    static inline const std::string LOG_OPEN_COUNTER = "OC_";
    static inline const std::string USER_AGE_KEY = "USER_AGE";
    static inline const std::string GDPR_AGE_SHOWN_KEY = "GDPR_AGE_SHOWN";

    // Captions of striker tiers 1 to 5.
    static inline const std::string TIER_1_STRIKER_TYPE = "STANDARD";
    static inline const std::string TIER_2_STRIKER_TYPE = "MOON";
    static inline const std::string TIER_3_STRIKER_TYPE = "EARTH";
    static inline const std::string TIER_4_STRIKER_TYPE = "SUN";
    static inline const std::string TIER_5_STRIKER_TYPE = "DRAGON";

    // Seconds.
    static constexpr float COIN_POCKET_TIME = 0.5f;
    static constexpr float COIN_TO_PLAYER_TIME = 0.6f;

    static inline const std::string AUDIO_BUTTONCLICK = "sfx2_buttonClick";  // loaded as "Sounds/" + name
    static inline const std::string FBAvatarIndex = "0";  // the avatar that stands for the social photo

    // Popup bounce types.
    static constexpr int BOUNCE_STARS = 2;
    static constexpr int BOUNCE_PROFILE = 3;

    // Screen animation state; nothing in the game moves these yet, so they stay mutable.
    static inline float deltaTimeCustom = 0.0f;
    static inline bool bAnimateGui = true;
    static inline float btnAnimValue = 1.0f;
    static inline float gameNamePos = 1.0f;

    // Analytics event of the app-start counter.
    static inline const std::string LOG_OPEN_COUNTER_EN = "OC";
    static inline const std::string LOG_OBSTACLE_START = "Obstacle_Start";
    static inline const std::string LOG_OBSTACLE_END = "Obstacle_End";
    // Ours, as the analytics service's own names for a level's start and end and its number.
    static inline const std::string LOG_LEVEL_START = "level_start";
    static inline const std::string LOG_LEVEL_END = "level_end";
    static inline const std::string LOG_LEVEL_PARAMETER = "level";

    // Remote-configuration keys.
    static inline const std::string REMOTE_ADS_KEY = "r1";
    static inline const std::string REMOTE_PROMOTE_KEY = "rp1";
    static inline const std::string REMOTE_AD_s = "s1";
    static inline const std::string REMOTE_AD_e = "e1";
    static inline const std::string REMOTE_AD_l = "l1";
    static inline const std::string REMOTE_AD_cf = "cf1";
    static inline const std::string REMOTE_AD_ocf = "ocf1";
    // Ours: the least number of seconds between two interstitials (0: no such limit).
    static inline const std::string REMOTE_AD_gap = "ig1";
    // Declared for switches that are not fetched.
    static inline const std::string REMOTE_AD_a = "a1";
    static inline const std::string REMOTE_AD_b = "b1";
    static inline const std::string REMOTE_AD_f = "f1";
    static inline const std::string REMOTE_AD_rw = "rw1";
    static inline const std::string REMOTE_AD_mf = "mf1";
    static inline const std::string REMOTE_AD_sfa = "sfa1";
    static inline const std::string REMOTE_AD_MAIN = "aM1";
    static inline const std::string REMOTE_VERSION = "v";
    static inline const std::string REMOTE_VERSION_DESC = "vd";
    // Cross-promotion slots; not fetched, the keys are ours.
    static inline const std::string REMOTE_PROMOTE_1 = "promo1";
    static inline const std::string REMOTE_PROMOTE_2 = "promo2";
    static inline const std::string REMOTE_PROMOTE_3 = "promo3";
    static inline const std::string REMOTE_PROMOTE_4 = "promo4";
    static inline const std::string REMOTE_PROMOTE_IMG_1 = "promoImg1";
    static inline const std::string REMOTE_PROMOTE_IMG_2 = "promoImg2";
    static inline const std::string REMOTE_PROMOTE_IMG_3 = "promoImg3";
    static inline const std::string REMOTE_PROMOTE_IMG_4 = "promoImg4";
    static inline const std::string REMOTE_HIDE = "-1";

    // Ad pacing values kept for reference; the remote switches decide the pacing.
    static inline const std::string AD_MIN_STRIKE_WAIT = "3";
    static inline const std::string AD_MAX_STRIKE_SHOW = "5";
    static inline const std::string AD_ONLINE_MAX_STRIKE_SHOW = "7";
    static inline const std::string AD_SKIP_FIRST_AD = "0";
    static inline const std::string TOAST_AD_AFTER_NEXT_STRIKE = "Advertisement After Next Strike!!";

    // Settings of the build (resources/settings.json); empty until loadSettings finds them.
    static inline std::string ADS_APP_ID;
    static inline std::string ADS_BANNER_ID;
    static inline std::string ADS_INTERSTITIAL_ID;
    static inline std::string ADS_REWARDED_ID;
    static inline std::string ADS_COIN_REWARDED_ID;
    static inline std::string PRIVACY_URL;
    static inline std::string DEFAULT_URL;  // the store link
    static inline std::string SUPPORT_EMAIL;

    // Halves of generated player names.
    static const std::vector<std::string> namesFirst;
    static const std::vector<std::string> namesLast;

    // Reads the settings file. A missing or unreadable file, a missing key or a value that is not
    // text leaves that field empty. Returns false when the file could not be read as JSON.
    static bool loadSettings(const std::string& path);
    // Any other text of the settings file by a dotted path ("ads.squareBannerId"); empty if absent.
    static std::string setting(const std::string& dottedPath);
};
