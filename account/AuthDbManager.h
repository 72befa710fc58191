#pragma once
// The cloud account manager. Until the cloud record exists there is no such object in any scene,
// so every write that looks for it is skipped.
#include <string>

#include "platform/Object.h"

class AuthDbManager : public engine::Component {
public:
    std::string node_game = "g";
    std::string node_basic = "b";
    virtual void writeDataInUser(const std::string& node, const std::string& key, int value) {
        (void)node;
        (void)key;
        (void)value;
    }
};
