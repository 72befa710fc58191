#pragma once
// What the game asks of the operating system beyond the window: opening links, a buzz, the link
// the app was brought up with, and the app's own version. Tests and headless runs use the recording stand-in, so nothing leaves the process.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class OsServices {
public:
    virtual ~OsServices() = default;
    // Hands an http, https or mailto link to the system; anything else is refused (false).
    virtual bool openUrl(const std::string& url) = 0;
    // Offers a text to other apps: a phone's share sheet; on the desktop, the clipboard. False
    // when nothing took it.
    virtual bool shareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) = 0;
    // The desktop puts shared text on the clipboard rather than in a share sheet.
    virtual bool sharesByClipboard() const { return true; }
    // One short buzz of the device; false where there is nothing to buzz (the desktop).
    virtual bool vibrate() { return false; }

    // The services in use; a recording stand-in until the program installs another.
    static OsServices& current();
    static void install(OsServices* services);  // not owned; nullptr restores the stand-in

    // The app's version text ("0.1.0"), set by the program at start.
    static const std::string& appVersion();
    static void setAppVersion(std::string version);

    // The "url" extra of the intent that brought the app up: the link of a push message the player
    // tapped, at the start or while the app was in the background. Empty: none.
    static const std::string& launchUrl();
    static void setLaunchUrl(std::string url);

    // True for a link that may be handed on: http://, https:// or mailto:, with no control
    // characters or spaces, and something after the scheme.
    static bool isOpenableUrl(const std::string& url);
};

// Opens links with xdg-open, started directly (no shell) with the link as its one argument.
class DesktopOsServices : public OsServices {
public:
    explicit DesktopOsServices(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool openUrl(const std::string& url) override;
    // Through the window's clipboard, which the program hands in; none: nothing is shared.
    bool shareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;
    std::function<bool(const std::string&)> clipboard;
    // Wait for the opener to end instead of reaping it in the background (tests).
    bool waitForOpener = false;

private:
    std::string program_;
};

// Remembers every link it was asked to open, and opens none.
class RecordingOsServices : public OsServices {
public:
    bool openUrl(const std::string& url) override;
    bool shareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;
    bool vibrate() override;
    std::vector<std::string> opened;  // accepted links, in order
    std::vector<std::string> refused;
    std::vector<std::string> shared;  // texts offered, in order
    int vibrations = 0;
};

}  // namespace engine
