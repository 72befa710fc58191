// Bad input on the command line, in scripts and layouts: refused early, with one short and safe line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/Excerpt.h"
#include "app/Options.h"
#include "app/Script.h"
#include "tests/app/RunTivolan.h"

using namespace testing_app;
namespace fs = std::filesystem;

namespace {

// An environment variable for the runs of one test.
struct ScopedEnv {
    std::string name;
    // Empty when the variable was not set at all, which is a different state from being set to an
    // empty string and is restored differently.
    std::optional<std::string> before;
    ScopedEnv(std::string n, const std::string& value) : name(std::move(n)) {
        // The old value is copied into a string before setenv runs, because setenv may invalidate
        // the pointer that getenv returned.
        if (const char* v = std::getenv(name.c_str())) before = v;
        setenv(name.c_str(), value.c_str(), 1);
    }
    // Puts back the earlier value, or removes the variable if there was none, so that later tests
    // in the same process see the environment they would have had.
    ~ScopedEnv() {
        if (before)
            setenv(name.c_str(), before->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// One line, short, and nothing a terminal would act on.
void expectOneSafeLine(const std::string& err, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(lineCount(err), 1) << err.substr(0, 300);
    // The message may run at most 19 bytes over kErrorLineLength. The failure text is cut to 300
    // bytes so that a huge message does not flood the test log.
    EXPECT_LT(err.size(), app::kErrorLineLength + 20) << err.substr(0, 300);
    // The last byte is left out because it is the newline that ends the line. Writing i + 1 <
    // size() rather than i < size() - 1 keeps an empty string from wrapping round to a huge
    // unsigned bound.
    for (size_t i = 0; i + 1 < err.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative; the cast gives them their
        // real value for the range check and the message.
        const auto c = static_cast<unsigned char>(err[i]);
        ASSERT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << int(c) << " at " << i << " of " << err.substr(0, 300);
    }
}

}  // namespace

// Each case runs the program twice: first with no data folder, which must not appear, then with a
// folder holding only window.json, which must keep that one file with the same text.
TEST(Refusals, EveryRefusalBeforeTheGameStartsWritesNothing) {
    auto dir = scratchDir("refusals");
    writeFile(dir / "bad-script.txt", "wait 1\nframes 1e19\n");
    writeFile(dir / "bad-layout.txt", "0:0:0:2, 9:0:0:1");
    fs::create_directories(dir / "a-folder");
    const std::string fifo = (dir / "a-fifo").string();
    // mkfifo fails on a path that already exists, so a FIFO already in place is accepted. Nothing
    // here opens it for writing, so a program that simply opened it to read would wait for ever.
    ASSERT_TRUE(fs::exists(fifo) || mkfifo(fifo.c_str(), 0600) == 0);
    struct Case {
        std::string name;
        std::vector<std::string> args;
        // Status 2 goes with bad input, status 1 with sound arguments on a machine where no window
        // can be opened.
        int status;
        std::string mentions;
        bool noVideo = false;
    } cases[] = {
        {"unknown scene", {"--headless", "--scene", "Nope"}, 2, "Nope"},
        {"unknown scene into a match", {"--headless", "--mode", "cpu", "--scene", "Nope"}, 2, "Nope"},
        {"bad flag value", {"--headless", "--frames", "x"}, 2, "--frames"},
        {"unreadable script", {"--headless", "--script", (dir / "missing.txt").string()}, 2, "missing.txt"},
        {"bad script", {"--headless", "--script", (dir / "bad-script.txt").string()}, 2, "bad-script.txt:2"},
        {"unreadable layout", {"--headless", "--layout", (dir / "missing.txt").string()}, 2, "missing.txt"},
        {"bad layout", {"--headless", "--layout", (dir / "bad-layout.txt").string()}, 2, "entry 2"},
        // Files that are not what they claim: read as nothing, or never read to their end.
        {"script that is a folder", {"--headless", "--script", (dir / "a-folder").string()}, 2, "is a folder"},
        {"script that is a FIFO", {"--headless", "--script", fifo}, 2, "is a pipe"},
        {"script that never ends", {"--headless", "--script", "/dev/zero"}, 2, "is a device"},
        {"layout that is a folder", {"--headless", "--layout", (dir / "a-folder").string()}, 2, "is a folder"},
        {"layout that is a FIFO", {"--headless", "--layout", fifo}, 2, "is a pipe"},
        {"seconds beyond a script's", {"--headless", "--seconds", "86401"}, 2, "--seconds"},
        {"frames beyond a script's", {"--headless", "--frames", "5184001"}, 2, "--frames"},
        {"no window", {"--frames", "2"}, 1, "--headless", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data = dir / "data";
        // The second half of the previous case left a data folder behind; without this the check
        // that none was made would fail from the second case on.
        fs::remove_all(data);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data.string()});
        // Lives to the end of the loop body, so it covers both runs of the case and is undone
        // before the next one.
        std::optional<ScopedEnv> video;
        // Built in place on purpose: assigning a temporary ScopedEnv would run the temporary's
        // destructor at once and undo the setting before the program starts.
        if (c.noVideo) video.emplace("SDL_VIDEODRIVER", "no-such-driver");
        RunResult r = runTivolan(args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_FALSE(fs::exists(data)) << "the data folder was made";

        // A returning player's folder gains nothing either.
        fs::create_directories(data);
        writeFile(data / "window.json", R"({"x":10,"y":20,"width":400,"height":700})");
        // The result is not looked at, since the same arguments were checked just above; only what
        // happens to the folder counts here.
        runTivolan(args, dir);
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        // Comparing the whole list catches an added file as well as a lost window.json. With one
        // expected name, the unspecified order of directory_iterator does not matter.
        EXPECT_EQ(names, std::vector<std::string>{"window.json"});
        EXPECT_EQ(readFile(data / "window.json"), R"({"x":10,"y":20,"width":400,"height":700})");
    }
}

// The limits themselves are accepted and the next whole number is refused: 86400 and 86401
// seconds, 5184000 and 5184001 frames, where 5184000 is 86400 times 60. Other rows overflow a type
// on the way: 9223372036854775808 is one more than a signed 64-bit integer holds, and 1e400 is
// beyond a double.
TEST(ScriptNumbers, OutOfBoundsAreRefusedWithTheirLine) {
    struct Case {
        std::string line;
        bool ok;
    } cases[] = {
        {"frames 1e19", false},
        {"frames 9223372036854775808", false},
        {"frames 5184001", false},
        {"frames 5184000", true},
        {"wait 1e300", false},
        {"wait 86401", false},
        {"wait 86400", true},
        {"wait inf", false},
        {"wait nan", false},
        {"wait -0.5", false},
        {"drag 0 0 10 10 3601", false},
        {"drag 0 0 10 10 1e40", false},
        {"drag 0 0 10 10 3600", true},
        {"drag 0 1e9 10 10 0.2", false},
        {"drag 0 0 -100001 10 0.2", false},
        {"drag -100000 0 100000 10 0.2", true},
        {"down 1e6 10", false},
        {"move 10 -1e300", false},
        {"up 10 1e400", false},
        {"up -2000 20000", true},
    };
    for (const Case& c : cases) {
        app::Script s;
        std::string err;
        // The tested line comes third, after a command and a comment, so the expected "s.txt:3:"
        // also shows that comment lines are counted.
        bool ok = app::parseScript("wait 1\n# numbers\n" + c.line + "\nquit\n", "s.txt", s, err);
        EXPECT_EQ(ok, c.ok) << c.line << ": " << err;
        if (!c.ok) {
            EXPECT_NE(err.find("s.txt:3:"), std::string::npos) << c.line << ": " << err;
            EXPECT_EQ(err.find('\n'), std::string::npos);
        }
    }
}

// 99999999999999999999 is beyond even an unsigned 64-bit integer, which ends at
// 18446744073709551615. The --matches rows carry --autoplay because --matches alone is refused for
// lacking it, and the bad number would then go untested.
TEST(CommandLineNumbers, OutOfRangeOrNotFiniteAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--frames", "1e19"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--size", "99999999999999999999x960"}, "--size"},
        {{"--size", "540x8193"}, "--size"},
        {{"--autoplay", "--matches", "0"}, "--matches"},
        {{"--autoplay", "--matches", "1e3"}, "--matches"},
        {{"--autoplay", "--matches", "99999999999999999999"}, "--matches"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = app::parseCommandLine(c.args);
        // Also fails when the value is accepted: the error is then empty, and find returns npos.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args.back() << ": " << r.error;
    }
}

// The result holds at most 40 characters of text, with "..." added when something was left out. An
// escaped byte costs four of the 40, so 38 letters and an ESC would need 42: the ESC is dropped
// whole.
TEST(ErrorLines, AnExcerptIsShortAndEscaped) {
    struct Case {
        // A std::string, so that an input can hold a zero byte; that row passes the length 3, as
        // the literal alone would end at the zero.
        std::string in;
        std::string out;
    } cases[] = {
        {"Play", "Play"},
        {"", ""},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "..."},
        {"\x1b[2Jwiped", "\\x1b[2Jwiped"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"\x7f\xc3\xa9", "\\x7f\\xc3\\xa9"},
        // An escape is never cut in half.
        {std::string(38, 'a') + "\x1b", std::string(38, 'a') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(app::excerpt(c.in), c.out);
    // Quoting a quoted text changes nothing, because backslashes are not escaped again. A message
    // that passes through excerpt twice stays readable.
    EXPECT_EQ(app::excerpt(app::excerpt("\x1b]0;title\x07")), app::excerpt("\x1b]0;title\x07"));
    // Each bell byte becomes four characters, so ten of them fill the 40 exactly and the dots make
    // 43, however long the input is.
    EXPECT_EQ(app::excerpt(std::string(1 << 20, '\x07')).size(), 40u + 3u);
}

TEST(ErrorLines, HugeOrHostileInputIsQuotedShortAndEscaped) {
    auto dir = scratchDir("hostile");
    const std::string megabyte(1 << 20, '9');
    // Terminal control sequences: the first sets the window title and ends with the bell, the
    // second clears the screen.
    const std::string hostile = "\x1b]0;pwned\x07\x1b[2J";
    writeFile(dir / "huge-layout.txt", "0:0:0:2, 0.5:0:0:" + megabyte);
    writeFile(dir / "hostile-layout.txt", "0:0:0:2, " + hostile + ":0:0:1");
    writeFile(dir / "huge-script.txt", "wait 1\n" + megabyte + "\n");
    writeFile(dir / "hostile-script.txt", "wait 1\ndown 10 " + hostile + "\n");
    // This script is well formed, so it passes the parser and fails only when the tap looks for
    // its object. The running game's messages are thereby held to the same rule as the parser's.
    writeFile(dir / "hostile-tap.txt", "wait 0.1\ntap \"" + hostile + std::string(5000, 'x') + "\"\n");
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--layout", (dir / "huge-layout.txt").string()}, "layout entry 2 '0.5:0:0:999"},
        {{"--layout", (dir / "hostile-layout.txt").string()}, "layout entry 2 '\\x1b]0;pwned\\x07"},
        {{"--script", (dir / "huge-script.txt").string()}, "huge-script.txt:2: unknown command '9999"},
        {{"--script", (dir / "hostile-script.txt").string()}, "hostile-script.txt:2: '\\x1b]0;pwned"},
        {{"--script", (dir / "hostile-tap.txt").string()}, "no shown object named '\\x1b]0;pwned"},
        {{"--mode", hostile}, "--mode needs local, practice or cpu, got '\\x1b]0;pwned"},
        {{"--variant", std::string(100000, 'v')}, "got 'vvvv"},
        {{hostile}, "unknown option '\\x1b]0;pwned"},
        {{"--scene", hostile + std::string(100000, 's')}, "unknown scene '\\x1b]0;pwned"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Put in front, so that it cannot come between a flag and its value.
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), {"--data-dir", (dir / "d").string()});
        RunResult r = runTivolan(args, dir);
        // Only non-zero is asked for, as the cases fail at different stages, some while reading
        // the arguments and one while playing a script.
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err.substr(0, 300);
        expectOneSafeLine(r.err, c.mentions);
    }
}

TEST(WindowPlacement, ARememberedHugeOrLostWindowComesBackOntoTheDisplay) {
    // SDL's dummy display is 1024x768.
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    auto dir = scratchDir("placement");
    struct Case {
        std::string remembered;
        std::vector<std::string> extra;
        // The place expected after the run. A lost window is pushed back until it touches the far
        // edges: 1024 - 400 = 624 and 768 - 700 = 68, or with the size 300x500, 724 and 268.
        int x, y, width, height;
    } cases[] = {
        {R"({"x":0,"y":0,"width":8192,"height":8192})", {}, 0, 0, 768, 768},
        {R"({"x":9000,"y":9000,"width":400,"height":700})", {}, 624, 68, 400, 700},
        // A size asked for is kept; only the lost position comes back.
        {R"({"x":3000,"y":9000,"width":400,"height":700})", {"--size", "300x500"}, 724, 268, 300, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        fs::path data = dir / "d";
        fs::remove_all(data);
        fs::create_directories(data);
        writeFile(data / "window.json", c.remembered);
        // No --headless here, since a real window has to be opened for its place to be corrected.
        // The test sees the result through the window.json that the run writes back.
        std::vector<std::string> args{"--frames", "2", "--data-dir", data.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = runTivolan(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        // With exceptions off, broken JSON gives a discarded value, which is_object() then refuses
        // with the file's text in the message.
        auto j = nlohmann::json::parse(readFile(data / "window.json"), nullptr, false);
        ASSERT_TRUE(j.is_object()) << readFile(data / "window.json");
        EXPECT_EQ(j["x"], c.x);
        EXPECT_EQ(j["y"], c.y);
        EXPECT_EQ(j["width"], c.width);
        EXPECT_EQ(j["height"], c.height);
        const int x = j["x"], y = j["y"], w = j["width"], h = j["height"];
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768) << j.dump();
    }
}

// A data folder that is a link to nowhere is named as such, and nothing is made through it.
TEST(Refusals, ADataFolderThatLinksToNothingSaysSo) {
    auto dir = scratchDir("dangling");
    // A link may be made to a target that does not exist. Creating the data folder through it
    // would bring "gone" into being, which the last check rules out.
    fs::create_directory_symlink(dir / "gone", dir / "data");
    RunResult r = runTivolan({"--headless", "--frames", "2", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is a link to"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("which does not exist"), std::string::npos) << r.err;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// A window place that is a folder used to stop the game with an exception, and a FIFO to hang it.
TEST(WindowPlacement, APlaceThatIsNoFileIsSaidOnceAndTheWindowOpensAsUsual) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    auto dir = scratchDir("placement-kind");
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        fs::path data = dir / kind;
        fs::create_directories(data);
        const fs::path place = data / "window.json";
        if (std::string(kind) == "folder")
            fs::create_directories(place);
        else
            ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
        // Nobody writes to the FIFO, so reading it would block. Unlike a bad script or layout, a
        // bad window place is only reported, and the run still ends with status 0.
        RunResult r = runTivolan({"--frames", "2", "--data-dir", data.string()}, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        // The message calls a FIFO a pipe, so the kind is translated before it is compared.
        EXPECT_NE(r.err.find(std::string("window.json is a ") + (std::string(kind) == "folder" ? "folder" : "pipe")),
                  std::string::npos)
            << r.err;
    }
}
