/*
 * Writes events as JSON lines, gated by the consent state. log() builds a line and then drops it,
 * queues it or appends it; setConsent() later writes the queue out or discards it.
 */
#include "services/AnalyticsLog.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Debug.h"

// Never more than this waits for the consent answer; a run that is never answered stays small.
constexpr std::size_t kMostWaiting = 256;

void AnalyticsLog::open(std::string path, Consent consent) {
    path_ = std::move(path);
    waiting_.clear();
    failed_ = false;
    setConsent(consent);
}

void AnalyticsLog::setConsent(Consent consent) {
    consent_ = consent;
    // Waiting lines go out in the order they were logged, before the queue is emptied. Unknown
    // leaves the queue as it is.
    if (consent_ == Consent::Granted)
        for (const std::string& line : waiting_) append(line);
    if (consent_ != Consent::Unknown) waiting_.clear();
}

void AnalyticsLog::log(const std::string& when, const std::string& event, const Params& params) {
    if (consent_ == Consent::Refused || path_.empty()) return;
    nlohmann::ordered_json j{{"time", when}, {"event", event}};
    if (!params.empty()) {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const auto& [name, value] : params) p[name] = value;
        j["params"] = std::move(p);
    }
    std::string line = j.dump();
    if (consent_ == Consent::Unknown) {
        // Once 256 lines wait, newer ones are dropped and the earliest stay.
        if (waiting_.size() < kMostWaiting) waiting_.push_back(std::move(line));
        return;
    }
    append(line);
}

void AnalyticsLog::append(const std::string& line) {
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    // Only the message is limited to one; each later line still tries to open the file again.
    if (!out && !failed_) {
        failed_ = true;
        engine::Debug::log("Analytics: cannot write " + path_);
    }
}
