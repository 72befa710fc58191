#pragma once
// What the record needs of the cloud account: a fire-and-forget write of one whole number under a
// node of the signed-in player's record. The account layer implements it.
#include <string>

class CloudRecord {
public:
    virtual ~CloudRecord() = default;
    virtual void writeDataInUser(const std::string& node, const std::string& key, int value) = 0;
    std::string node_game = "g";
    std::string node_basic = "b";
};
