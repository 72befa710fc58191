#pragma once
// The remote configuration as the game reads it: one JSON object of keys and values, from the
// record service or from a file. Values are text, as the backend suites hand them out; a whole
// number is taken as its decimal text. Anything else is ignored and named.
#include <map>
#include <string>
#include <vector>

struct RemoteConfigRead {
    bool ok = false;
    std::string why;                            // when not ok: a few words for the log line
    std::map<std::string, std::string> values;  // key -> text
    std::vector<std::string> ignored;           // keys whose value was neither text nor a whole number
};

RemoteConfigRead parseRemoteConfig(const std::string& text);
