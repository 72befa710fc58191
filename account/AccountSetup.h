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

struct AccountSetup {
    std::function<std::unique_ptr<record::RecordConnection>()> connect;
    std::string socialSecret;  // the provider's; in memory only
    bool overNetwork = false;  // the record is a service's: nothing is sent while the device is offline
};

AccountSetup& accountSetup();
