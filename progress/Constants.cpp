/*
 * Holds the word lists for generated names and reads the build's settings from a JSON file.
 * loadSettings parses the file into one document kept for the whole process, then copies the known
 * entries into public fields through setting, which walks the document by dotted path. Other
 * entries stay reachable through setting after the copy.
 */
#include "progress/Constants.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

// Friendly words only: a new player is named by them, and so are the opponents.
const std::vector<std::string> Constants::namesFirst = {
    "Sunny", "Snowy",  "Bright", "Brave",   "Golden",   "Gifted", "Lucky", "Jolly",   "Blissful", "Gentle",
    "Humming", "Silver", "High",   "Shiny",   "Complex",  "Quick",  "Dapper", "Dessert", "Cosmic",   "Swift",
    "Early",   "Old",    "Merry",  "Gorgeous", "Ocean",   "Happy",  "Defiant", "Modest", "Alpine",
};

// DataManager indexes both lists with a random number drawn from their size, so neither may become
// empty.
const std::vector<std::string> Constants::namesLast = {
    "Cameo",   "Volcano", "Roadrunner", "Tsunami", "Bagpipe", "Sherpa",  "Cookie",   "Guardian", "Baron",  "Lightfoot",
    "Volunteer", "Eye",   "Angler",     "Giant",   "King",    "Sunburn", "Templer",  "Giant",    "Falcon", "Dragon",
    "Mustang", "Thunder", "Sun",        "Cayman",  "Hammer",  "Bandit",  "Swordfish", "Lizard",
};

namespace {

nlohmann::json& loaded() {
    static nlohmann::json j = nlohmann::json::object();
    return j;
}

// Takes one key per turn: "ads.appId" first yields "ads", moves start to 4, then finds "appId"
// with no dot left and returns that node. A key that itself contains a dot cannot be reached.
const nlohmann::json* find(const nlohmann::json& root, const std::string& dottedPath) {
    const nlohmann::json* node = &root;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = dottedPath.find('.', start);
        std::string part = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

}  // namespace

std::string Constants::setting(const std::string& dottedPath) {
    const nlohmann::json* v = find(loaded(), dottedPath);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

bool Constants::loadSettings(const std::string& path) {
    nlohmann::json j;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        try {  // the stream may still fail underneath (a file removed or unreadable mid-read)
            std::ifstream in(path, std::ios::binary);
            std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        } catch (const std::exception&) {
            j = nlohmann::json::value_t::discarded;
        }
    }
    // Still null when no regular file was there; valid JSON with another root, such as an array,
    // is refused too.
    bool ok = !j.is_discarded() && j.is_object();
    // Must come before the copies below, which read this document; after a failed reload they turn
    // empty.
    loaded() = ok ? std::move(j) : nlohmann::json::object();

    ADS_APP_ID = setting("ads.appId");
    ADS_BANNER_ID = setting("ads.bannerId");
    ADS_INTERSTITIAL_ID = setting("ads.interstitialId");
    ADS_REWARDED_ID = setting("ads.rewardedId");
    ADS_COIN_REWARDED_ID = setting("ads.coinRewardedId");
    PRIVACY_URL = setting("privacyUrl");
    DEFAULT_URL = setting("storeUrl");
    SUPPORT_EMAIL = setting("supportEmail");
    return ok;
}
