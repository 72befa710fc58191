/*
 * Runs the hub object that holds the player record and shared sounds across scenes. awake keeps
 * one instance alive, start loads the record and then creates the statistics, and update shows the
 * balance and takes over server values waiting in LocalStorage. Coins live under their own
 * preference as well as in the JSON record; gains and losses start from that preference and pass
 * the new balance to the cloud, while a balance from the server overwrites it.
 */
#include "progress/DataManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "account/AuthDbManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/SoundSettings.h"

using namespace engine;

// ---- the player record ----

void DataManager::PlayerData::GetUserCoin() { playerCoin = Prefs::getFloat("PlayerCoin", float(Constants::DEFAULT_COINS)); }

// Adds to the stored balance and not to the cached playerCoin, so a stale copy in memory cannot
// undo an earlier write. With no stored balance, counting starts at DEFAULT_COINS: a gain of 500
// gives 2500.
void DataManager::PlayerData::GainCoin(float coinAmount) {
    float stored = Prefs::getFloat("PlayerCoin", float(Constants::DEFAULT_COINS));
    playerCoin = stored + coinAmount;
    Prefs::setFloat("PlayerCoin", playerCoin);
    updateCoinOnServer();
}

// Refuses without writing when the amount exceeds the balance, though playerCoin is refreshed
// either way. Spending exactly the balance is allowed: 2000 from 2000 leaves 0.
bool DataManager::PlayerData::LoseCash(float amount) {
    playerCoin = Prefs::getFloat("PlayerCoin", float(Constants::DEFAULT_COINS));
    if (amount > playerCoin) return false;
    playerCoin -= amount;
    Prefs::setFloat("PlayerCoin", playerCoin);
    updateCoinOnServer();
    return true;
}

void DataManager::PlayerData::OverRideCoins() {
    LocalStorage& ls = LocalStorage::getInstance();
    playerCoin = float(ls.serverCoins);
    Prefs::setFloat("PlayerCoin", playerCoin);
    // Zero marks the value as consumed; otherwise applyServerValues would overwrite the balance
    // again on the next frame and wipe out coins won or spent since.
    ls.serverCoins = 0;
}

// Best effort: without an engine, the AuthDbManager object or its component, nothing is sent and
// no error is raised. The cloud takes whole numbers, so 12.9 is sent as 12.
void DataManager::PlayerData::updateCoinOnServer() {
    if (!Engine::exists()) return;
    GameObject* g = GameObject::find("AuthDbManager");
    auto* db = g ? g->getComponent<AuthDbManager>() : nullptr;
    if (db) db->writeDataInUser(db->node_basic, PlayerStats::KEY_COINS, int(std::trunc(playerCoin)));
}

// "-" stands for no name yet. The generated name is stored at once, so later calls return the same
// one.
std::string DataManager::PlayerData::GetPlayerName() {
    playerName = Prefs::getString("PlayerName", "-");
    if (playerName == "-") {
        playerName = getRandomName();
        Prefs::setString("PlayerName", playerName);
    }
    return playerName;
}

void DataManager::PlayerData::SetPlayerName(const std::string& name) { Prefs::setString("PlayerName", name); }

std::string DataManager::PlayerData::getRandomName() {
    const auto& first = Constants::namesFirst;
    const auto& last = Constants::namesLast;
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
    guestAvatar = std::to_string(Random::range(1, 10));
    return guestAvatar;
}

// Keys here must match those in fromJson, which silently keeps the default for a name it does not
// find.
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

// Fills a fresh record and moves it to out only at the end, so out is untouched when the text is
// not a JSON object. Single entries are judged leniently: a missing key or wrong type keeps the
// field's default.
bool DataManager::PlayerData::fromJson(const std::string& text, PlayerData& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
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
    num("playerCoin", d.playerCoin);
    num("playerToken", d.playerToken);
    num("playerCurrentExp", d.playerCurrentExp);
    num("targetExp", d.targetExp);
    // Integers only: a level written as 3.0 counts as floating point in the parser and leaves the
    // default.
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
    // A second hub removes itself; start and update repeat the check so that it does no work in
    // the meantime.
    if (instance && instance != this) {
        GameObject::destroy(gameObject());
        return;
    }
    instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
}

void DataManager::onDestroy() {
    // A duplicate being destroyed must leave the pointer to the surviving hub alone.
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
    // Until this exists, applyServerValues leaves the statistics waiting in LocalStorage.
    playerStats = std::make_unique<PlayerStats>();
    playerStats->getAuthDbManager();
}

void DataManager::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void DataManager::playLevelStartClip() { playOneShotAudio(levelStartClip, 0.5f); }

void DataManager::LoadPlayerData() {
    std::string stored = Prefs::getString("PlayerData", "");
    // A readable record is used as it stands; otherwise a fresh one is filled from the separate
    // coin, name and avatar preferences, whose getters supply a value when none is stored.
    if (!stored.empty() && PlayerData::fromJson(stored, playerData)) return;
    playerData = PlayerData{};
    playerData.GetUserCoin();
    playerData.GetPlayerName();
    playerData.GetPlayerAvatar();
    setPlayerUI();
}

void DataManager::SavePlayerData() { Prefs::setString("PlayerData", playerData.toJson()); }

std::string DataManager::coinText(float coins) {
    // Whole amounts print without decimals: 2000.0 becomes "2000", while 12.5 goes on to %g. The
    // limit keeps the cast within long long, and infinity and NaN also end up at %g.
    if (std::floor(coins) == coins && std::abs(coins) < 1e15f) return std::to_string((long long)coins);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", double(coins));
    return buf;
}

// Above zero means a value is waiting; it is applied once and then set to zero. A zero from the
// server therefore changes nothing here.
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
    if (!playerStats) return;
    auto apply = [](int& v, auto&& set) {
        if (v > 0) {
            set(v);
            v = 0;
        }
    };
    apply(ls.serverPlayed, [&](int v) { playerStats->setPlayed(v); });
    apply(ls.serverWon, [&](int v) { playerStats->setWon(v); });
    apply(ls.serverLost, [&](int v) { playerStats->setLost(v); });
    apply(ls.serverStreak, [&](int v) { playerStats->setStreak(v); });
    apply(ls.serverWinnings, [&](int v) { playerStats->setWinnings(v); });
    apply(ls.serverBestStreak, [&](int v) { playerStats->setBestStreak(v); });
}

void DataManager::update() {
    if (instance != this) return;
    if (txt_CoinValue) txt_CoinValue->text = coinText(playerData.playerCoin);
    applyServerValues();
}
