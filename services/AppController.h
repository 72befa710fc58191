#pragma once
// The long-lived application controller: it holds the remote switches of the ads.
#include <string>

#include "platform/Object.h"

class AppController : public engine::Component {
public:
    std::string ad_Start = "0";
    std::string ad_End = "0";
    std::string ad_Turns = "7";
    std::string ad_Turns_Online = "7";
};
