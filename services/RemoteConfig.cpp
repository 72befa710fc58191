/*
 * Turns configuration text into a map of strings, reporting bad input through `why` instead of
 * throwing.
 */
#include "services/RemoteConfig.h"

#include <nlohmann/json.hpp>

RemoteConfigRead parseRemoteConfig(const std::string& text) {
    RemoteConfigRead r;
    // With exceptions off, malformed text yields a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        r.why = text.find_first_not_of(" \t\r\n") == std::string::npos ? "it is empty" : "it is not JSON";
        return r;
    }
    if (!j.is_object()) {
        r.why = "it is not a JSON object";
        return r;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_string())
            r.values[it.key()] = v.get<std::string>();
        else if (v.is_number_integer())
            r.values[it.key()] = v.dump();
        else
            r.ignored.push_back(it.key());
    }
    r.ok = true;
    return r;
}
