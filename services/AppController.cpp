/*
 * Keeps one controller alive across scenes and prepares the run from its start(): the consent
 * state opens the analytics log, then the remote configuration is read, then the retention and
 * start-count marks are made. Configuration text from the service or a file passes through
 * applyConfig() into hooGyaaaa(), which overwrites only the fields that have a usable value. The
 * marks live in the preferences and are reported through the log, so the log has to be open before
 * they are checked.
 */
#include "services/AppController.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/Debug.h"
#include "platform/InputFile.h"
#include "platform/Preferences.h"
#include "platform/WallClock.h"
#include "progress/Constants.h"
#include "progress/DateTimeCode.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"
#include "services/RemoteConfig.h"

using namespace engine;

namespace {

// Far larger than any configuration; a bigger file is refused unread.
constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// Accepts an int with blanks around it and leaves `out` alone on failure. " +7 " gives 7; "7.5"
// fails because parsing stops at the point before the end, and a number too large for int fails
// through the error code.
bool wholeNumber(const std::string& s, int& out) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    // std::from_chars does not take a leading plus, so it is skipped here.
    if (*first == '+') ++first;
    int v = 0;
    auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return false;
    out = v;
    return true;
}

// The start date's stored form; kept the same across releases so it always reads back.
std::string localText(const DateTimeCode::LocalTime& t, char between) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d", t.year, t.month, t.day, between, t.hour, t.minute,
                  t.second);
    return buf;
}

// Exactly seven conversions must succeed: six numbers and the separator, which may be a blank or a
// 'T'. An eighth means text follows the seconds, and fewer mean a part is missing; both are
// refused.
std::optional<WallClock::TimePoint> readLocalText(const std::string& s) {
    DateTimeCode::LocalTime t;
    char between = 0;
    char tail = 0;
    if (std::sscanf(s.c_str(), "%d-%d-%d%c%d:%d:%d%c", &t.year, &t.month, &t.day, &between, &t.hour, &t.minute,
                    &t.second, &tail) != 7)
        return std::nullopt;
    return DateTimeCode::fromLocal(t);
}

std::string nowText() { return localText(DateTimeCode::toLocal(WallClock::current().now()), 'T'); }

}  // namespace

void AppController::awake() {
    // A later copy destroys its own object and returns before it can replace Instance.
    if (Instance && Instance != this) {
        GameObject::destroy(gameObject());
        return;
    }
    Instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
}

void AppController::start() {
    // Only the registered controller goes on; otherwise a copy would count another app start and
    // fetch the configuration again.
    if (Instance != this) return;
    isSplashShown = false;
    // The claim cooldown goes on from where the last run left it.
    LocalStorage::getInstance().inAppTimer = Prefs::getFloat(Constants::IN_APP_TIMER_KEY, 0.0f);
    // Unknown stays only while the panel is unanswered, so events wait in memory. Once it is
    // answered, a missing analytics choice reads as refused.
    AnalyticsLog::Consent consent = AnalyticsLog::Consent::Unknown;
    if (LocalStorage::getInstance().getGDPR_AgeShown() == Constants::TRUE_INT)
        consent = Prefs::getString(PrefKeys::ANALYTICS_CONSENT, Constants::FALSE_INT) == Constants::TRUE_INT
                      ? AnalyticsLog::Consent::Granted
                      : AnalyticsLog::Consent::Refused;
    // Must come before the two checks below: until a path is set, log() drops every event.
    analytics.open(services.analyticsFile, consent);
    // A file is read at once (a few hundred bytes, bounded), so even a match started straight from
    // the command line plays by it; the record service answers in a later frame.
    fetchRemoteConfig();
    retentionCheck();
    openCounterCheck();
}

void AppController::onDestroy() {
    // Expires the weak pointer held by a pending configuration request. Instance is cleared only
    // by its owner, so a destroyed copy leaves the real controller registered.
    alive_.reset();
    if (Instance == this) Instance = nullptr;
}

void AppController::setAnalyticsConsent(bool granted) {
    analytics.setConsent(granted ? AnalyticsLog::Consent::Granted : AnalyticsLog::Consent::Refused);
}

// ---- remote configuration ----

void AppController::fetchRemoteConfig() {
    Debug::log("Fetching data...");
    if (!services.fetchCloudConfig) {
        readConfigFiles();
        return;
    }
    // The callback holds a bare `this`, so it tests the weak pointer before touching any member.
    services.fetchCloudConfig([this, alive = std::weak_ptr<bool>(alive_)](bool ok, const std::string& textOrWhy) {
        if (alive.expired()) return;
        if (ok) {
            applyConfig(textOrWhy, "the record service's configuration");
            return;
        }
        Debug::log("Remote configuration: the record service did not give one (" + textOrWhy + "); reading the file");
        readConfigFiles();
    });
}

void AppController::readConfigFiles() {
    // The first file that exists decides. If it cannot be read, the search ends there with the
    // defaults, and later files are not tried.
    for (const std::string& file : services.configFiles) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        std::string text, why;
        if (!readInputFile(file, kMaxConfigBytes, text, why)) {
            configDone_ = true;
            Debug::log("Remote configuration: " + file + " " + why + "; the defaults stay");
            return;
        }
        applyConfig(text, file);
        return;
    }
    configDone_ = true;
    Debug::log("Remote configuration: none found; the defaults stay");
}

void AppController::applyConfig(const std::string& text, const std::string& source) {
    // Set before parsing: done means the attempt is over, not that it succeeded.
    configDone_ = true;
    RemoteConfigRead read = parseRemoteConfig(text);
    if (!read.ok) {
        Debug::log("Remote configuration: " + source + " cannot be used (" + read.why + "); the defaults stay");
        return;
    }
    if (!read.ignored.empty()) {
        std::string keys;
        for (const std::string& k : read.ignored) keys += (keys.empty() ? "" : ", ") + k;
        Debug::log("Remote configuration: " + source + ": ignored " + keys + " (neither text nor a whole number)");
    }
    // A key that is absent becomes an empty string, which hooGyaaaa() takes as "keep the field".
    hooGyaaaa([&](const std::string& key) {
        auto it = read.values.find(key);
        return it == read.values.end() ? std::string() : it->second;
    });
}

// Each field is replaced on its own, so one bad value does not stop the others. With ad_Turns at
// 7, "5" makes it 5, while "5.5" or an empty text leaves 7.
void AppController::hooGyaaaa(const std::function<std::string(const std::string&)>& value) {
    if (!value) return;
    auto text = [&](const std::string& key, std::string& field) {
        std::string v = value(key);
        if (!v.empty()) field = v;
    };
    auto number = [&](const std::string& key, int& field) {
        std::string v = value(key);
        int n = 0;
        if (!v.empty() && wholeNumber(v, n)) field = n;
    };
    text(Constants::REMOTE_AD_s, ad_Start);
    text(Constants::REMOTE_AD_e, ad_End);
    text(Constants::REMOTE_AD_l, ad_Level);
    number(Constants::REMOTE_AD_cf, ad_Turns);
    number(Constants::REMOTE_AD_ocf, ad_Turns_Online);
    number(Constants::REMOTE_AD_gap, ad_Gap);
    // A negative gap becomes 0, which means no least gap.
    if (ad_Gap < 0) ad_Gap = 0;
    // The newest version and its changes, for the update prompt of the home menu.
    LocalStorage& ls = LocalStorage::getInstance();
    text(Constants::REMOTE_VERSION, ls.versionAvailable);
    text(Constants::REMOTE_VERSION_DESC, ls.versionDesc);
}

// ---- analytics ----

void AppController::analytics_logEvent(const std::string& eventName) { analytics.log(nowText(), eventName); }

void AppController::analytics_logStringEvent(const std::string& eventName, const std::string& parameterName,
                                             const std::string& value) {
    analytics.log(nowText(), eventName, {{parameterName, value}});
}

void AppController::analytics_LogCustomEvent(const std::string& eventName, const std::string& p1,
                                             const std::string& p2, const std::string& p3, const std::string& v1,
                                             const std::string& v2, const std::string& v3) {
    // The parameters become keys of one JSON object, so if two names are equal the later value
    // replaces the earlier.
    analytics.log(nowText(), eventName, {{p1, v1}, {p2, v2}, {p3, v3}});
}

// ---- usage marks ----

void AppController::retentionCheck() {
    // The first run stores the start date and logs day 0; later runs measure from that date and
    // log at most one mark.
    const std::string stored = Prefs::getString(Constants::LOG_START_DATE, "");
    if (stored.empty()) {
        // The day 0 mark without a date means the start is no longer known, so no new one is set
        // and nothing is counted.
        if (Prefs::getInt(Constants::LOG_DAY_0, Constants::LOGGED_FALSE) == Constants::LOGGED_TRUE) return;
        const std::string now = localText(DateTimeCode::toLocal(WallClock::current().now()), ' ');
        // Date and mark go in one commit, so that neither is stored without the other.
        Prefs::setAll({{Constants::LOG_START_DATE, PrefValue::ofString(now)},
                       {Constants::LOG_DAY_0, PrefValue::ofInt(Constants::LOGGED_TRUE)}});
        analytics_logEvent(Constants::LOG_DAY_0);
        return;
    }
    std::optional<WallClock::TimePoint> start = readLocalText(stored);
    if (!start) {
        // Not a date this game wrote: no mark can be counted from it, and none is made up.
        Debug::log("Retention: the start date '" + stored.substr(0, 40) + "' cannot be read; no day mark");
        return;
    }
    const auto elapsed = WallClock::current().now() - *start;
    // Days are full 24-hour spans since the first run, not calendar dates: 47 hours give 1, 48
    // give 2. A clock set back gives 0 or a negative number, which matches no mark.
    const long long d = std::chrono::duration_cast<std::chrono::hours>(elapsed).count() / 24;  // toward zero
    for (const auto& [day, key] : {std::pair{1, &Constants::LOG_DAY_1}, std::pair{7, &Constants::LOG_DAY_7},
                                   std::pair{15, &Constants::LOG_DAY_15}, std::pair{30, &Constants::LOG_DAY_30}}) {
        // The day must match exactly: a player who returns on day 8 gets no day 7 mark. The stored
        // flag keeps a second start on the same day from logging it again.
        if (d != day || Prefs::getInt(*key, Constants::LOGGED_FALSE) == Constants::LOGGED_TRUE) continue;
        Prefs::setInt(*key, Constants::LOGGED_TRUE);
        analytics_logEvent(*key);
        return;
    }
}

void AppController::openCounterCheck() {
    // The first start counts as 1, and the event carries the count including this start.
    const int count = Prefs::getInt(Constants::LOG_OPEN_COUNTER, 0) + 1;
    Prefs::setInt(Constants::LOG_OPEN_COUNTER, count);
    analytics_logStringEvent(Constants::LOG_OPEN_COUNTER_EN, Constants::LOG_OPEN_COUNTER, std::to_string(count));
}
