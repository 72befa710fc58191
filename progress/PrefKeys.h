#pragma once
// Preference keys without a Constants name, the keys built from a prefix and a number, and the
// default of every key the game keeps, so that a read never has to repeat a default by hand.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Preferences.h"

struct PrefKeys {
    static inline const std::string PLAYER_COIN = "PlayerCoin";
    static inline const std::string PLAYER_NAME = "PlayerName";
    static inline const std::string PLAYER_AVATAR = "PlayerAvatar";
    static inline const std::string PLAYER_DATA = "PlayerData";
    static inline const std::string HOURLY_BONUS_TIME = "HOURLY_BONUS_TIME";
    static inline const std::string DAILY_BONUS_TIME = "DAILY_BONUS_TIME";
    static inline const std::string NUM_SPINS = "num_spins";
    static inline const std::string DATE_LAST_SPIN = "date_last_spin";
    static inline const std::string TOTAL_PLAYED = "totalPlayed";
    static inline const std::string RATE_PENDING = "RatePending";
    static inline const std::string TUTORIAL_SHOWN = "tutorialShown";
    static inline const std::string FIRST_LAUNCH = "firstLaunch";
    // The consent panel's answers ("1" or "0"), written with "GDPR_AGE_SHOWN" in one commit.
    static inline const std::string ANALYTICS_CONSENT = "ANALYTICS_CONSENT";
    static inline const std::string PERSONAL_ADS = "PERSONAL_ADS";

    // Texts of "RatePending".
    static inline const std::string RATE_PENDING_VALUE = "pending";
    static inline const std::string RATED_VALUE = "rated";

    // Numbered keys: the number in plain decimal ("ItemStriker_12", "stars_7").
    static std::string itemStriker(int index) { return "ItemStriker_" + std::to_string(index); }
    static std::string itemPuck(int index) { return "ItemPuck_" + std::to_string(index); }
    static std::string itemBoard(int index) { return "ItemBoard_" + std::to_string(index); }
    static std::string strikerTier(int tier) { return "STRIKER_TIER_" + std::to_string(tier); }
    static std::string puckTier(int tier) { return "PUCK_TIER_" + std::to_string(tier); }
    static std::string boardTier(int tier) { return "BOARD_TIER_" + std::to_string(tier); }
    static std::string stars(int index) { return "stars_" + std::to_string(index); }
    static std::string skstars(int index) { return "skstars_" + std::to_string(index); }

    // Type and default of a key of the game; nullopt for a key the game does not keep. Keys whose
    // value is simply absent on a fresh install ("START_DATE", "date_last_spin") read as "".
    static std::optional<engine::PrefValue> defaultFor(const std::string& key);

    // Why a value read from the store cannot stand for its key: another type than the key's, a
    // number the game never stores there (a negative count, 7 stars, NaN), a text longer than any
    // the game writes. nullopt when it can, and for keys the game does not keep. Such a key reads
    // as its default instead.
    static std::optional<std::string> damage(const std::string& key, const engine::PrefValue& stored);

    // Upper bounds of what the game stores: the levels cleared, and a text's bytes.
    static constexpr int MAX_LEVELS = 1'000'000;
    static constexpr std::size_t MAX_NAME_BYTES = 128;
    static constexpr std::size_t MAX_RECORD_BYTES = 64 * 1024;  // "PlayerData"
    static constexpr std::size_t MAX_TEXT_BYTES = 256;          // every other text

    // Reads with the key's own default (0, 0 or "" for a key the game does not keep).
    static int readInt(const std::string& key);
    static std::int64_t readInt64(const std::string& key);
    static float readFloat(const std::string& key);
    static std::string readString(const std::string& key);
};
