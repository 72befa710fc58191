#pragma once
// The command line of tivolan-cloud.
#include <string>
#include <vector>

struct CloudOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port, printed when listening
    std::string db;   // a file (SQLite) or a postgresql:// address
    std::string configFile;
    std::string socialSecretFile;
    double sessionDays = 30;
    double rate = 20;          // requests a second for each account
    double burst = 40;         // at once
    double signInRate = 30;    // sign-ins a minute from one address
    double signInBurst = 30;
    int threads = 256;         // connections served at once (a long-poll holds one)
    std::string physics;       // the physics backend live matches are played on; empty: the game's default
    // Tests only: the clock starts at this moment (ms since 1970) and moves only when
    // POST /test/clock asks it to, from the loopback. -1: the system's clock.
    long long testClockStart = -1;
    bool help = false;
    bool version = false;
};

// False with one line in `error` for anything it does not take.
bool parseCloudOptions(const std::vector<std::string>& args, CloudOptions& out, std::string& error);
const char* cloudUsage();
// True for a --db that names a PostgreSQL database rather than a file.
bool isPostgresAddress(const std::string& db);
