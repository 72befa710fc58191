#pragma once
// The long-lived application controller: the remote switches that steer the interstitials (their
// defaults until a remote configuration replaces them), the analytics log, the retention marks and
// the count of app starts. A second copy arriving with a later scene removes itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "services/AnalyticsLog.h"

// What the program hands the controller before its first frame.
struct AppServices {
    std::string analyticsFile;             // empty: no log at all
    std::vector<std::string> configFiles;  // the first that exists holds the remote configuration
    // Asks the record service for its configuration; `done` runs on the main thread later with
    // true and the JSON text, or false and why (the files are read then). Empty: no service.
    using ConfigDone = std::function<void(bool ok, const std::string& textOrWhy)>;
    std::function<void(ConfigDone done)> fetchCloudConfig;
};

class AppController : public engine::Component {
public:
    static inline AppController* Instance = nullptr;

    bool isSplashShown = false;
    std::string ad_Start = "1";  // "1": an interstitial at the start of every match
    std::string ad_End = "1";    // "1": an interstitial at the end of a match
    std::string ad_Level = "1";  // kept; nothing reads it
    int ad_Turns = 7;            // person's turns between interstitials, offline
    int ad_Turns_Online = 7;     // the same in online matches
    int ad_Gap = 0;              // least seconds between two interstitials; 0: none

    AppServices services;
    AnalyticsLog analytics;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Copies fetched remote values ("s1", "e1", "l1", "cf1", "ocf1", "ig1", "v", "vd", by `value`)
    // into the switches and the version offered: an empty value keeps the field, and the numbers
    // take whole numbers only.
    void hooGyaaaa(const std::function<std::string(const std::string& key)>& value);

    void analytics_logEvent(const std::string& eventName);
    void analytics_logStringEvent(const std::string& eventName, const std::string& parameterName,
                                  const std::string& value);
    void analytics_LogCustomEvent(const std::string& eventName, const std::string& p1, const std::string& p2,
                                  const std::string& p3, const std::string& v1, const std::string& v2,
                                  const std::string& v3);

    void retentionCheck();
    void openCounterCheck();

    // The consent panel's answer: analytics recorded from now on (and what waited), or never.
    void setAnalyticsConsent(bool granted);

    // The remote configuration has been read (or given up on) this run.
    bool remoteConfigDone() const { return configDone_; }
    // From the record service if there is one (answered later), else from the first file there.
    // Runs once when the controller starts.
    void fetchRemoteConfig();

private:
    void readConfigFiles();
    void applyConfig(const std::string& text, const std::string& source);

    bool configDone_ = false;
    // Dropped with the controller: an answer arriving after it is gone finds nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
