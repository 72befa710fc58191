/*
 * Prepares a support mail as a "mailto:" link and hands it to the operating system to open.
 * SendEmail fetches the account's identifier, mailLink builds a subject and a body with the
 * device's details, and escape makes both fit for a link. Nothing is kept between calls.
 */
#include "services/Support.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "platform/Debug.h"
#include "platform/OsServices.h"
#include "platform/Platform.h"
#include "progress/Constants.h"

using namespace engine;

namespace {

std::string deviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.machine;
}

std::string deviceType() { return Platform::isPhone() ? "Handheld" : "Desktop"; }

std::string deviceName() {
    char name[256] = {};
    // The buffer starts zeroed and its last byte is held back from the call, so even a name cut to
    // fit ends in a null.
    if (gethostname(name, sizeof name - 1) != 0) return "unknown";
    return name;
}

}  // namespace

std::string Support::escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            // The high four bits, then the low four, pick the two digits: a line break in the body
            // is 10, so it becomes "%0A".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Support::mailLink(const std::string& address, const std::string& uid) {
    const std::string body = "Device Model:" + deviceModel() + " | \nDevice Type:" + deviceType() + " | \nDevice Name:" +
                             deviceName() + " | \n I am having issue with: \n\n\n\n";
    const std::string subject = uid.empty() ? "Guest_Support" : "Support_Case_00x1aD" + uid + "Cx0C";
    // The address goes in unescaped, so it must already be fit for a link.
    return "mailto:" + address + "?subject=" + escape(subject) + "&body=" + escape(body);
}

void Support::SendEmail() {
    // A guest writes too, as "Guest_Support": the mail does not wait for an account.
    const std::string uid = signedInUid ? signedInUid() : std::string();
    if (!OsServices::current().openUrl(mailLink(Constants::SUPPORT_EMAIL, uid)))
        Debug::log("Support mail could not be opened");
}
