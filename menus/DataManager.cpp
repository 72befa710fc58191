/*
 * Keeps the player record, its JSON form and the one registered hub that outlives scenes.
 * ProgressService holds the coins: gains and payments are committed there, and playerCoin is then
 * read back as the copy the label shows. Name and avatar are kept in preferences. awake settles
 * which hub is registered, start loads sounds, record and statistics, and update then writes the
 * coin label and applies whatever server values wait in LocalStorage, zeroing each once used.
 */
#include "menus/DataManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/SoundSettings.h"

using namespace engine;

// ---- the player record ----

void DataManager::PlayerData::GetUserCoin() { playerCoin = ProgressService::instance().coins(); }

void DataManager::PlayerData::GainCoin(std::int64_t coinAmount) {
    ProgressChange c;
    c.what = "a gain of coins";
    c.gain = coinAmount;
    ProgressService::instance().commit(c);
    GetUserCoin();
}

bool DataManager::PlayerData::LoseCash(std::int64_t amount) {
    ProgressChange c;
    c.what = "a payment";
    c.spend = amount;
    const bool ok = bool(ProgressService::instance().commit(c));
    // The balance is read again even when the payment is refused, so playerCoin matches the
    // service whatever the result.
    GetUserCoin();
    return ok;
}

void DataManager::PlayerData::OverRideCoins() {
    LocalStorage& ls = LocalStorage::getInstance();
    ProgressService::instance().overrideCoins(ls.serverCoins);
    GetUserCoin();
    // Zero means nothing is waiting. Without this reset applyServerValues, called from every
    // update, would override the balance again each frame and wipe out later gains and payments.
    ls.serverCoins = 0;
}

std::string DataManager::PlayerData::GetPlayerName() {
    playerName = Prefs::getString("PlayerName", "-");
    // A dash marks a name never chosen. The drawn name is stored at once, so the next call returns
    // the same one instead of drawing again.
    if (playerName == "-") {
        playerName = getRandomName();
        Prefs::setString("PlayerName", playerName);
    }
    return playerName;
}

std::string DataManager::PlayerData::matchPlayerName() const {
    const LocalStorage& ls = LocalStorage::getInstance();
    if (ls.game_Mode == GAME_MODE::LOCAL && !ls.localPlayerName.empty()) return ls.localPlayerName;
    return playerName;
}

// Writes the preference only; the playerName field keeps its old value until GetPlayerName reads
// it back.
void DataManager::PlayerData::SetPlayerName(const std::string& name) { Prefs::setString("PlayerName", name); }

std::string DataManager::PlayerData::getRandomName() {
    const auto& first = Constants::namesFirst;
    const auto& last = Constants::namesLast;
    // The upper bound is exclusive, so the list's size is the right limit; both lists need at
    // least one entry.
    std::string a = first[size_t(Random::range(0, int(first.size())))];
    std::string b = last[size_t(Random::range(0, int(last.size())))];
    return a + b;
}

std::string DataManager::PlayerData::GetPlayerAvatar() {
    playerAvatar = Prefs::getString("PlayerAvatar", "-");
    if (playerAvatar == "-") {
        playerAvatar = std::to_string(Random::range(1, 10));
        Prefs::setString("PlayerAvatar", playerAvatar);
    }
    return playerAvatar;
}

void DataManager::PlayerData::SetPlayerAvatar(const std::string& name) { Prefs::setString("PlayerAvatar", name); }

std::string DataManager::PlayerData::GetGuestAvatar() {
    // The opponent never wears the player's face: one of the other eight, evenly.
    int mine = 0;
    // stoi throws on text that doesn't begin with a number, the empty string included; mine then
    // stays 0, which counts as no drawn avatar.
    try {
        mine = std::stoi(playerAvatar);
    } catch (...) {
    }
    bool drawn = mine >= 1 && mine <= 9;
    int pick = Random::range(1, drawn ? 9 : 10);
    // Stepping over the player's own number keeps the draw even. With mine = 4 the pick is 1 to 8:
    // 1 to 3 stay, 4 to 8 become 5 to 9. With no drawn avatar the pick is 1 to 9 and nothing is
    // skipped.
    if (drawn && pick >= mine) ++pick;
    guestAvatar = std::to_string(pick);
    return guestAvatar;
}

// The keys must match those in fromJson, which silently leaves a field at its default when its key
// is absent.
std::string DataManager::PlayerData::toJson() const {
    nlohmann::ordered_json j;
    j["playerName"] = playerName;
    j["guestName"] = guestName;
    j["playerAvatar"] = playerAvatar;
    j["guestAvatar"] = guestAvatar;
    j["playerCoin"] = playerCoin;
    j["playerToken"] = playerToken;
    j["playerCurrentExp"] = playerCurrentExp;
    j["targetExp"] = targetExp;
    j["playerLevel"] = playerLevel;
    j["userOwnedStrikers"] = userOwnedStrikers;
    j["userNotOwnedStrikers"] = userNotOwnedStrikers;
    j["userOwnedStrikerClasses"] = userOwnedStrikerClasses;
    j["userOwnedStrikerClassesFromReward"] = userOwnedStrikerClassesFromReward;
    nlohmann::ordered_json ups = nlohmann::ordered_json::array();
    for (const auto& u : strikerAndUpgrades) ups.push_back({{"name", u.name}, {"aimIndex", u.aimIndex}, {"trailIndex", u.trailIndex}});
    j["strikerAndUpgrades"] = ups;
    return j.dump();
}

bool DataManager::PlayerData::fromJson(const std::string& text, PlayerData& out) {
    // With exceptions turned off, broken text yields a discarded value rather than a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // Everything is read into a fresh record and moved to out only at the end, so a failed parse
    // leaves out untouched. A field that is missing or of the wrong type keeps its default and
    // does not fail the load.
    PlayerData d;
    auto str = [&](const char* k, std::string& v) {
        if (j.contains(k) && j[k].is_string()) v = j[k].get<std::string>();
    };
    auto num = [&](const char* k, float& v) {
        if (j.contains(k) && j[k].is_number()) v = j[k].get<float>();
    };
    auto list = [&](const char* k, std::vector<std::string>& v) {
        if (!j.contains(k) || !j[k].is_array()) return;
        for (auto& e : j[k])
            if (e.is_string()) v.push_back(e.get<std::string>());
    };
    str("playerName", d.playerName);
    str("guestName", d.guestName);
    str("playerAvatar", d.playerAvatar);
    str("guestAvatar", d.guestAvatar);
    // Only a whole number is accepted here: 250 is read, while 250.0 is a floating-point value in
    // JSON and leaves the coins at 0.
    if (j.contains("playerCoin") && j["playerCoin"].is_number_integer()) d.playerCoin = j["playerCoin"].get<std::int64_t>();
    num("playerToken", d.playerToken);
    num("playerCurrentExp", d.playerCurrentExp);
    num("targetExp", d.targetExp);
    if (j.contains("playerLevel") && j["playerLevel"].is_number_integer()) d.playerLevel = j["playerLevel"].get<int>();
    list("userOwnedStrikers", d.userOwnedStrikers);
    list("userNotOwnedStrikers", d.userNotOwnedStrikers);
    list("userOwnedStrikerClasses", d.userOwnedStrikerClasses);
    list("userOwnedStrikerClassesFromReward", d.userOwnedStrikerClassesFromReward);
    if (j.contains("strikerAndUpgrades") && j["strikerAndUpgrades"].is_array()) {
        for (auto& e : j["strikerAndUpgrades"]) {
            if (!e.is_object()) continue;
            StrikerUpgrade u;
            if (e.contains("name") && e["name"].is_string()) u.name = e["name"].get<std::string>();
            // One loop reads both index lists, the key deciding which vector receives the number;
            // entries that aren't integers are dropped.
            for (const char* k : {"aimIndex", "trailIndex"})
                if (e.contains(k) && e[k].is_array())
                    for (auto& n : e[k])
                        if (n.is_number_integer()) (std::string(k) == "aimIndex" ? u.aimIndex : u.trailIndex).push_back(n.get<int>());
            d.strikerAndUpgrades.push_back(std::move(u));
        }
    }
    out = std::move(d);
    return true;
}

// ---- the hub ----

void DataManager::awake() {
    // The first hub stays registered. A later one returns before claiming the pointer, and start
    // and update test it again so that a duplicate does no work.
    if (instance && instance != this) {
        GameObject::destroy(gameObject());
        return;
    }
    instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
}

void DataManager::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the hub that remains.
    if (instance == this) instance = nullptr;
}

void DataManager::start() {
    if (instance != this) return;
    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    buttonClickClip = r.loadClip("Sounds/" + Constants::AUDIO_BUTTONCLICK);
    levelStartClip = r.loadClip("Sounds/sfx2_levelstart");
    buttonClickClip2 = r.loadClip("Sounds/sfx2_button2");
    if (GameObject* fb = GameObject::find("FbController")) fbController = fb->components().empty() ? nullptr : fb->components().front().get();
    LoadPlayerData();
    playerStats = std::make_unique<PlayerStats>();
    playerStats->getAuthDbManager();
}

void DataManager::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void DataManager::playLevelStartClip() { playOneShotAudio(levelStartClip, 0.5f); }

void DataManager::LoadPlayerData() {
    std::string stored = Prefs::getString("PlayerData", "");
    // A readable stored record is used whole. Empty or unreadable text falls through to a new
    // record filled from the progress service and the preferences.
    if (!stored.empty() && PlayerData::fromJson(stored, playerData)) return;
    playerData = PlayerData{};
    playerData.GetUserCoin();
    playerData.GetPlayerName();
    playerData.GetPlayerAvatar();
    setPlayerUI();
}

void DataManager::SavePlayerData() { Prefs::setString("PlayerData", playerData.toJson()); }

std::string DataManager::coinText(std::int64_t coins) {
    // Plain decimal with thousands marks.
    const bool negative = coins < 0;
    // The sign is cut from the text rather than by negating the number, which would overflow for
    // the smallest 64-bit value.
    const std::string digits = std::to_string(coins).substr(negative ? 1 : 0);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. For 1234567 that is at i = 1 (six left) and i = 4 (three left), giving 1,234,567;
        // i > 0 prevents a leading comma in 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Runs every frame, so each value is acted on only when above zero and is cleared after use.
void DataManager::applyServerValues() {
    LocalStorage& ls = LocalStorage::getInstance();
    if (ls.serverCoins > 0) {
        playerData.OverRideCoins();
        setPlayerUI();
    }
    if (ls.serverLevelOn > 0) {
        Prefs::setInt(Constants::LEVEL_ON_KEY, ls.serverLevelOn);
        ls.serverLevelOn = 0;
    }
    if (ls.serverLevelOn2 > 0) {
        Prefs::setInt(Constants::SK_LEVEL_ON_KEY, ls.serverLevelOn2);
        ls.serverLevelOn2 = 0;
    }
    Statistics cloud;
    // Moves a waiting figure into the statistics and empties its source; a negative one counts as
    // zero.
    auto take = [](int& v, int& into) {
        into = v > 0 ? v : 0;
        v = 0;
    };
    take(ls.serverPlayed, cloud.played);
    take(ls.serverWon, cloud.won);
    take(ls.serverLost, cloud.lost);
    take(ls.serverStreak, cloud.streaks);
    take(ls.serverWinnings, cloud.winnings);
    take(ls.serverBestStreak, cloud.bestStreak);
    // With all six figures at zero nothing has arrived, and restore is not called. Before start
    // has made playerStats, the figures go straight to the service.
    if (cloud.played || cloud.won || cloud.lost || cloud.streaks || cloud.winnings || cloud.bestStreak) {
        if (playerStats)
            playerStats->restore(cloud);
        else
            ProgressService::instance().restore(cloud);
    }
}

void DataManager::update() {
    if (instance != this) return;
    // The label is written before the server values are applied, so an overridden balance reaches
    // it on the next frame.
    if (txt_CoinValue) txt_CoinValue->text = coinText(playerData.playerCoin);
    applyServerValues();
}
