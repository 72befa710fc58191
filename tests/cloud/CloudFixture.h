#pragma once
// A real tivolan-cloud on a free port, over the backend a test is run with, with the secret it
// shares with the social provider and a remote configuration of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/http/HttpRecordConnection.h"
#include "platform/record/RecordService.h"
#include "platform/record/SocialCredential.h"
#include "tests/cloud/CloudBackends.h"

namespace cloud_testing {

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class CloudFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.prepare(GetParam(), folder.path(), error)) << error;
        secret = randomHex(24);
        writeWhole(folder.path() / "social-secret", secret + "\n");
        writeWhole(folder.path() / "config.json", R"({"cf1": "3", "s1": "0", "v": "1.2"})");
    }

    // Starts the service (again, after a stop) on the same storage.
    void startService(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = backend.serviceArgs();
        std::vector<std::string> common{"--social-secret-file", (folder.path() / "social-secret").string(), "--config",
                                        (folder.path() / "config.json").string()};
        args.insert(args.end(), common.begin(), common.end());
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(service.start(folder.path(), args, error, backend.serviceEnv())) << error;
    }

    std::unique_ptr<record::HttpRecordConnection> connect() {
        std::string error;
        auto c = record::HttpRecordConnection::create(service.url(), error);
        EXPECT_TRUE(c) << error;
        return c;
    }

    // What the stand-in social provider hands a player of the profile `subject`.
    std::string credential(const std::string& subject) const {
        std::int64_t now = record::systemClockMs() / 1000;
        return record::issueSocialCredential(secret, subject, now, now + 3600);
    }

    TempFolder folder{"cloud"};
    BackendSetup backend;
    CloudService service;
    std::string secret;
};

}  // namespace cloud_testing
