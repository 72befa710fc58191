#pragma once
// The cloud account manager. Until the cloud record exists there is no such object in any scene,
// so every write that looks for it is skipped.
#include <string>

#include "platform/Object.h"
#include "progress/CloudRecord.h"

class AuthDbManager : public engine::Component, public CloudRecord {
public:
    void writeDataInUser(const std::string& node, const std::string& key, int value) override {
        (void)node;
        (void)key;
        (void)value;
    }
};
