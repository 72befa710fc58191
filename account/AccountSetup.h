#pragma once
// What the program decides about the account for a run, before any scene is built: which record
// the account signs in to (the service named on the command line, or the embedded one in the data
// folder) and the stand-in social provider's secret. Unset (tests that do not need the account):
// no scene makes an account.
#include <functional>
#include <memory>
#include <string>

namespace record {
class RecordConnection;
}
namespace live {
class LiveClient;
}

struct AccountSetup {
    std::function<std::unique_ptr<record::RecordConnection>()> connect;
    std::string socialSecret;  // the provider's; in memory only
    bool overNetwork = false;  // the record is a service's: nothing is sent while the device is offline
    // Live matches with that service, acting for the account `connect`'s connection signed in;
    // asked at each sign-in. Empty without a service: the embedded record has no live matches.
    std::function<std::unique_ptr<live::LiveClient>()> connectLive;
};

AccountSetup& accountSetup();
