/*
 * Maintains the player's record: name and avatar live in preferences and are drawn at random on
 * first read, while coins belong to ProgressService. Each coin operation hands its change to the
 * service and then calls GetUserCoin, so playerCoin follows the service's balance instead of being
 * computed here. The setters write preferences without touching the fields; the matching getter
 * must run before playerName or playerAvatar shows the new value. toJson and fromJson turn the
 * whole record into text and back.
 */
#include "progress/PlayerData.h"

#include <nlohmann/json.hpp>

#include "platform/Preferences.h"
#include "platform/Random.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"

using namespace engine;

void PlayerData::GetUserCoin() { playerCoin = ProgressService::instance().coins(); }

void PlayerData::GainCoin(std::int64_t coinAmount) {
    ProgressChange c;
    c.what = "a gain of coins";
    c.gain = coinAmount;
    ProgressService::instance().commit(c);
    GetUserCoin();
}

bool PlayerData::LoseCash(std::int64_t amount) {
    ProgressChange c;
    c.what = "a payment";
    c.spend = amount;
    const bool ok = bool(ProgressService::instance().commit(c));
    // Read back after a refusal too, so the shown balance is the service's either way; the caller
    // learns of the refusal from the result.
    GetUserCoin();
    return ok;
}

void PlayerData::OverRideCoins() {
    LocalStorage& ls = LocalStorage::getInstance();
    ProgressService::instance().overrideCoins(ls.serverCoins);
    GetUserCoin();
    // Back to 0, nothing waiting, so the same cloud balance is not applied a second time.
    ls.serverCoins = 0;
}

std::string PlayerData::GetPlayerName() {
    playerName = Prefs::getString("PlayerName", "-");
    // "-" stands for no name yet. The drawn name is saved at once, so later reads return the same
    // one.
    if (playerName == "-") {
        playerName = getRandomName();
        Prefs::setString("PlayerName", playerName);
    }
    return playerName;
}

// Reads the playerName field, not the preference, so GetPlayerName must have filled it first.
std::string PlayerData::matchPlayerName() const {
    const LocalStorage& ls = LocalStorage::getInstance();
    if (ls.game_Mode == GAME_MODE::LOCAL && !ls.localPlayerName.empty()) return ls.localPlayerName;
    return playerName;
}

void PlayerData::SetPlayerName(const std::string& name) { Prefs::setString("PlayerName", name); }

std::string PlayerData::getRandomName() {
    const auto& first = Constants::namesFirst;
    const auto& last = Constants::namesLast;
    // The upper bound of Random::range is exclusive, so size() never comes out as an index; both
    // lists must hold at least one name.
    std::string a = first[size_t(Random::range(0, int(first.size())))];
    std::string b = last[size_t(Random::range(0, int(last.size())))];
    return a + b;
}

std::string PlayerData::GetPlayerAvatar() {
    playerAvatar = Prefs::getString("PlayerAvatar", "-");
    if (playerAvatar == "-") {
        playerAvatar = std::to_string(Random::range(1, 10));
        Prefs::setString("PlayerAvatar", playerAvatar);
    }
    return playerAvatar;
}

void PlayerData::SetPlayerAvatar(const std::string& name) { Prefs::setString("PlayerAvatar", name); }

std::string PlayerData::GetGuestAvatar() {
    // The opponent never wears the player's face: one of the other eight, evenly.
    int mine = 0;
    // stoi throws on empty or non-numeric text; mine then stays 0, which means no known face to
    // avoid. The field is read, so GetPlayerAvatar should have run before.
    try {
        mine = std::stoi(playerAvatar);
    } catch (...) {
    }
    bool drawn = mine >= 1 && mine <= 9;
    int pick = Random::range(1, drawn ? 9 : 10);
    // Closes the gap left by the player's face: with mine = 4 the draw is 1 to 8, 1 to 3 stay, and
    // 4 to 8 become 5 to 9.
    if (drawn && pick >= mine) ++pick;
    guestAvatar = std::to_string(pick);
    return guestAvatar;
}

std::string PlayerData::toJson() const {
    // The ordered type keeps the fields in the order they are added; the plain json type would
    // sort them by key.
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

bool PlayerData::fromJson(const std::string& text, PlayerData& out) {
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // Filled apart from out, which is assigned at the end: a false return leaves the caller's
    // record untouched. A field that is absent or of the wrong type keeps its default.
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
    // Read as an integer, not through num: a float would round large balances, such as 16777217 to
    // 16777216.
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
            // Both lists are read by one loop. The key is wrapped in std::string so that ==
            // compares the text and not the pointers.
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
