#pragma once
// The analytics events of the run, appended as JSON lines to a file in the player's data folder,
// which the player can read and delete. Nothing is sent anywhere. Until the player has answered the
// consent panel the events wait in memory; a refusal drops them and writes nothing, ever.
#include <string>
#include <utility>
#include <vector>

class AnalyticsLog {
public:
    enum class Consent { Unknown, Granted, Refused };
    using Params = std::vector<std::pair<std::string, std::string>>;

    // An empty path records nothing (a run without a data folder).
    void open(std::string path, Consent consent);
    void setConsent(Consent consent);
    Consent consent() const { return consent_; }

    // `when`: local time as "YYYY-MM-DDTHH:MM:SS".
    void log(const std::string& when, const std::string& event, const Params& params = {});

private:
    void append(const std::string& line);

    std::string path_;
    Consent consent_ = Consent::Unknown;
    std::vector<std::string> waiting_;
    bool failed_ = false;  // said once: the log could not be written
};
