#pragma once
// The long-lived application controller. Here: the remote switches that steer the interstitials,
// with their defaults until a remote configuration replaces them, and the claim cooldown of the
// reward cards read back at start-up. A second copy arriving with a later scene removes itself.
#include <functional>
#include <string>

#include "platform/Object.h"

class AppController : public engine::Component {
public:
    static inline AppController* Instance = nullptr;

    bool isSplashShown = false;
    std::string ad_Start = "1";  // "1": an interstitial at the start of every match
    std::string ad_End = "1";    // "1": an interstitial at the end of a match
    std::string ad_Level = "1";  // kept; nothing reads it
    int ad_Turns = 7;            // person's turns between interstitials, offline
    int ad_Turns_Online = 7;     // the same in online matches

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Copies fetched remote values ("s1", "e1", "l1", "cf1", "ocf1", by `value`) into the
    // switches: an empty value keeps the field, and the turn counts take whole numbers only.
    void hooGyaaaa(const std::function<std::string(const std::string& key)>& value);
};
