#pragma once
// A link button: opens its link through the system's handler (never a shell). Without a link of
// its own it opens the game's store link.
#include <string>

#include "platform/Object.h"

class OpenUrl : public engine::Component {
public:
    std::string url;

    void start() override;
    void openUrl();
};
