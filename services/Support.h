#pragma once
// The support mail: the device's mail program opens with a prepared message addressed to the
// support address of the build. Nothing is sent by the game itself.
#include <functional>
#include <string>

#include "platform/Object.h"

class Support : public engine::Component {
public:
    // The signed-in account's identifier; empty (or no function) for a guest.
    std::function<std::string()> signedInUid;

    void SendEmail();

    // The "mailto:" link SendEmail opens.
    static std::string mailLink(const std::string& address, const std::string& uid);
    // Percent-escaped for a link: every UTF-8 byte but letters, digits and "-._~" ("a b" -> "a%20b").
    static std::string escape(const std::string& text);
};
