// The data folder as the real game meets it: another copy already in it, or a folder it may read
// but not write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/DataFolderLock.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "tests/app/RunTivolan.h"

using namespace testing_app;
namespace fs = std::filesystem;

namespace {

// The folder as the second copy could have changed it: every file's size and bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = readFile(e.path());
    return out;
}

// Starts the game with its standard output on a pipe, to be read line by line as it plays.
pid_t startWithPipe(const std::vector<std::string>& args, int& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        std::vector<std::string> copy = args;
        std::string prog = TIVOLAN_BINARY;
        std::vector<char*> argv{prog.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(prog.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

// Runs the game as someone who may read the folder but not write it: as root, as the
// unprivileged user; otherwise with the folder's write bits taken away.
RunResult runAsReaderOnly(const std::vector<std::string>& args, const fs::path& data, const fs::path& scratch) {
    fs::create_directories(scratch);
    std::error_code ec;
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                          fs::perms::others_exec;
    fs::permissions(scratch, fs::perms::all, ec);  // the output files are the other user's
    if (geteuid() != 0) fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec, ec);
    else fs::permissions(data, readable, ec);
    const fs::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
        std::vector<std::string> copy = args;
        std::string prog = TIVOLAN_BINARY;
        std::vector<char*> argv{prog.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(126);
        execv(prog.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fs::permissions(data, fs::perms::owner_all, ec);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

std::string shownText(const nlohmann::json& dump, const std::string& pathEnd) {
    for (const auto& o : dump["objects"])
        if (o.value("active", false) && o.contains("text") && o["path"].get<std::string>().ends_with(pathEnd))
            return o["text"].get<std::string>();
    return "";
}

// Blocks until a whole line has come, or the pipe closed.
std::string readLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

}  // namespace

TEST(DataFolder, ASecondCopyRefusesTheFolderAndTheFirstLosesNothing) {
    const fs::path dir = scratchDir("two-copies");
    const fs::path data = dir / "data";
    // The first copy shows its record once the folder is its own, then takes the hourly card
    // after the second copy has tried the folder.
    writeFile(dir / "first.txt",
              "wait 1\ntap-text \"Skip\"\nwait 0.5\nprefs -\n"
              "tap RewardsButton\nwait 1\ntap-text \"Collect\"\nwait 0.5\nprefs -\n");
    int out = -1;
    const pid_t first = startWithPipe({"--headless", "--clock", "2026-03-01T10:00:00", "--data-dir", data.string(),
                                       "--script", (dir / "first.txt").string()},
                                      out);
    ASSERT_GT(first, 0);
    ASSERT_NE(readLine(out).find("\"PlayerName\""), std::string::npos);
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const auto before = contents(data);
    ASSERT_TRUE(before.count("prefs.db"));

    const std::vector<std::vector<std::string>> seconds = {
        {"--headless", "--frames", "30"},
        {"--headless", "--clock", "2026-03-01T10:00:00", "--script", (dir / "first.txt").string()},
        {"--headless", "--level", "1", "--seconds", "2"},
        {"--headless", "--level-tool", "generate300LevelsAuto"},
        {"--headless", "--level-tool", "curate"},
    };
    for (const auto& args : seconds) {
        SCOPED_TRACE(args.back());
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--data-dir", data.string()});
        const RunResult r = runTivolan(a, dir / "second");
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_NE(r.err.find("is in use by another copy of Tivolan"), std::string::npos) << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(contents(data), before) << "the second copy wrote into the folder";
    }

    ASSERT_EQ(kill(first, SIGCONT), 0);
    const std::string last = readLine(out);
    EXPECT_NE(last.find("\"PlayerCoin\":2500"), std::string::npos) << last;
    close(out);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // What the first copy did is stored, and the folder is free again once it is gone.
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((data / "prefs.db").string(), warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(store->get("PlayerCoin"), engine::PrefValue::ofInt64(2500));
    EXPECT_EQ(store->get("REWARD_ITEM1_CLAIMED"), engine::PrefValue::ofString("1"));
    store.reset();
    std::unique_ptr<engine::DataFolderLock> lock;
    std::string err;
    EXPECT_EQ(engine::DataFolderLock::take(data.string(), lock, err), engine::DataFolderLock::Outcome::Taken) << err;
    fs::remove_all(dir);
}

// A folder the game may not write used to show a fresh install: 2,000 coins and the tutorial.
TEST(DataFolder, AFolderThatTakesNoWritesShowsTheRecordAndSaysNothingIsSaved) {
    const fs::path dir = scratchDir("read-only");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open((data / "prefs.db").string(), warning);
        ASSERT_TRUE(store->setAll({{"PlayerCoin", engine::PrefValue::ofInt64(20'500)},
                                   {"levelOn", engine::PrefValue::ofInt(12)},
                                   {"PlayerName", engine::PrefValue::ofString("SnowyFalcon")},
                                   {"tutorialShown", engine::PrefValue::ofString("1")},
                                   {"firstLaunch", engine::PrefValue::ofString("1")}}));
    }
    const auto before = contents(data);
    // A look at the menu, then the hourly card, which cannot be kept.
    writeFile(dir / "look.txt", "wait 1\ndump " + (dir / "out" / "menu.json").string() +
                                    "\ntap RewardsButton\nwait 1\ntap-text \"Collect\"\nwait 1\ndump " +
                                    (dir / "out" / "after.json").string() + "\n");
    const RunResult r = runAsReaderOnly({"--headless", "--clock", "2026-03-01T10:00:00", "--data-dir", data.string(),
                                         "--script", (dir / "look.txt").string()},
                                        data, dir / "out");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("what it holds is shown; nothing will be saved in this run"), std::string::npos) << r.err;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    for (const char* file : {"menu.json", "after.json"}) {
        SCOPED_TRACE(file);
        const auto dump = nlohmann::json::parse(readFile(dir / "out" / file), nullptr, false);
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(shownText(dump, "TopBar/Coins/Value"), "20,500");
        EXPECT_EQ(shownText(dump, "SavingNotice/Text"), "Could not save: the data folder cannot be written");
    }
    EXPECT_EQ(contents(data), before);
    fs::remove_all(dir);
}
