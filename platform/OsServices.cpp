/*
 * Gives the game one process-wide set of system services through a global pointer, with a
 * recording object answering while none is installed. Both implementations put a link through
 * isOpenableUrl first, then either start a helper process with it or just note it down. The
 * version and launch link live in function statics, so the references handed out stay valid while
 * their text can change.
 */
#include "platform/OsServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace engine {

namespace {
OsServices* g_services = nullptr;
RecordingOsServices& standIn() {
    static RecordingOsServices s;
    return s;
}
std::string& versionText() {
    static std::string v = "dev";
    return v;
}
std::string& launchUrlText() {
    static std::string url;
    return url;
}
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

OsServices& OsServices::current() { return g_services ? *g_services : standIn(); }
void OsServices::install(OsServices* services) { g_services = services; }
const std::string& OsServices::appVersion() { return versionText(); }
void OsServices::setAppVersion(std::string version) { versionText() = std::move(version); }
const std::string& OsServices::launchUrl() { return launchUrlText(); }
void OsServices::setLaunchUrl(std::string url) { launchUrlText() = std::move(url); }

bool OsServices::isOpenableUrl(const std::string& url) {
    size_t rest = 0;
    if (startsWith(url, "https://"))
        rest = 8;
    else if (startsWith(url, "http://"))
        rest = 7;
    else if (startsWith(url, "mailto:"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url.size() > 4096) return false;
    // Unsigned matters: where char is signed, a UTF-8 byte such as 0xC3 would be negative and be
    // refused as <= 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool DesktopOsServices::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) return false;
    // No shell: the program and the link are separate arguments, so nothing in the link is run.
    std::string program = program_;
    std::string arg = url;
    // The argument array wants writable characters, hence the copy of the const link; the closing
    // nullptr marks its end.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    if (waitForOpener) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A helper killed by a signal counts as failed too. On the background path below, true
        // means only that the helper started.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Reap the helper when it ends so it does not linger as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool DesktopOsServices::shareText(const std::string&, const std::string& text, const std::string&) {
    return clipboard && clipboard(text);
}

bool RecordingOsServices::shareText(const std::string&, const std::string& text, const std::string&) {
    shared.push_back(text);
    return true;
}

bool RecordingOsServices::vibrate() {
    ++vibrations;
    return true;
}

bool RecordingOsServices::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        refused.push_back(url);
        return false;
    }
    opened.push_back(url);
    return true;
}

}  // namespace engine
