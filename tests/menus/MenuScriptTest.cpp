// The real program, headless, driven by a script through the texts on its buttons.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs the binary with its arguments; returns its exit status.
int runTivolan(const std::vector<std::string>& args) {
    // The child becomes the game through execv while the parent waits for it, so the test sees a
    // real process with its own startup, shutdown and exit status.
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string prog = TIVOLAN_BINARY;
        argv.push_back(prog.data());
        // execv takes writable char pointers, so the arguments are copied first. argv holds only
        // pointers into prog and copy, and both must stay alive until the call.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(prog.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child at once; returning instead would let
        // it carry on with the remaining tests as a second test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, so a crash also fails a
    // comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(MenuScript, SoundSwitchedOffInSettingsThenQuitThroughTheExitDialog) {
    // The process id keeps runs going on at the same time apart, and remove_all clears what an
    // earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("tivolan-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json";
    const fs::path late = dir / "after-quit.json";
    const fs::path script = dir / "settings.txt";
    {
        // The stream lives in its own block so that it is closed, and the script fully on disk,
        // before the game is started to read it.
        std::ofstream s(script);
        s << "wait 1\n"
             "tap-text \"Skip\"\n"          // the how-to-play pages of a first start
             "wait 0.5\n"
             "tap-text \"Settings\"\n"
             "wait 0.8\n"
             "tap-text \"Sound\"\n"
             "wait 0.2\n"
             "prefs " << prefs.string() << "\n"
             "key escape\n"                 // back home
             "wait 0.3\n"
             "key escape\n"                 // the exit dialog
             "wait 0.6\n"
             "tap-text \"Quit\"\n"
             "wait 2\n"
             "prefs " << late.string() << "\n";
    }
    const fs::path data = dir / "data";
    int status = runTivolan({"--headless", "--data-dir", data.string(), "--script", script.string()});
    ASSERT_EQ(status, 0);
    std::ifstream in(prefs);
    ASSERT_TRUE(in) << "no prefs dump";
    // With exceptions off, malformed JSON gives a discarded value, which the is_object check below
    // turns into an ordinary failure.
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    // The fallbacks differ on purpose of the check: a missing settings_sfx reads "" and fails,
    // while a missing settings_music reads "1" and passes, since the script never touches it.
    EXPECT_EQ(j.value("settings_sfx", ""), "0");
    EXPECT_EQ(j.value("settings_music", "1"), "1");
    EXPECT_EQ(j.value("tutorialShown", ""), "1");
    // The script's last step would write this dump two seconds after Quit, so the missing file
    // shows that the process ended before reaching it.
    EXPECT_FALSE(fs::exists(late)) << "the game went on after Quit";
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
    fs::remove_all(dir);
}

TEST(MenuScript, PracticeFromTheHomeMenuStartsAMatchWithNothingCoveringTheBoard) {
    const fs::path dir = fs::temp_directory_path() / ("tivolan-practice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "scene.json";
    const fs::path script = dir / "practice.txt";
    {
        std::ofstream s(script);
        s << "wait 1\n"
             "tap-text \"Skip\"\n"
             "wait 0.5\n"
             "tap-text \"Black & White\"\n"
             "tap-text \"Practice\"\n"
             "wait 1.5\n"
             "dump " << dump.string() << "\n";
    }
    ASSERT_EQ(runTivolan({"--headless", "--seed", "5", "--data-dir", (dir / "data").string(), "--script", script.string()}), 0);
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("scene", ""), "Game2");
    int covers = 0, hubs = 0;
    for (const auto& o : j["objects"]) {
        const std::string name = o.value("name", "");
        // An object without an "active" field counts as visible and fails. The total checked after
        // the loop matters too: without it, a dump lacking both covers would pass unnoticed.
        if (name == "LoadingCover" || name == "LoadingPopup") {
            ++covers;
            EXPECT_FALSE(o.value("active", true)) << name;
        }
        if (name == "MainCanvas" || name == "TopBar") {
            EXPECT_FALSE(o.value("active", true)) << name;
        }
        if (name == "DataManager") ++hubs;
    }
    EXPECT_EQ(covers, 2);
    EXPECT_EQ(hubs, 1);
    fs::remove_all(dir);
}
