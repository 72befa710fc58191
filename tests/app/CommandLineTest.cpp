// The command line and the automation face of the real program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Script.h"
#include "tests/app/RunTivolan.h"

using namespace testing_app;
namespace fs = std::filesystem;

// Calls the parser directly, without starting the program. Besides bad values, the rows cover
// flags with no value and flags that need another one: --matches and --ai-player1 are refused
// without --autoplay, and the message names the flag that is lacking.
TEST(CommandLine, BadFlagsAndValuesAreRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed", "x"}, "--seed"},
        {{"--size", "10x10"}, "--size"},
        {{"--size"}, "--size"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--mode", "tournament"}, "--mode"},
        {{"--matches", "3"}, "--autoplay"},
        {{"--ai", "grandmaster"}, "--ai needs classic, club or champion"},
        {{"--ai"}, "--ai"},
        {{"--ai-player1", "club"}, "--autoplay"},
        {{"--cloud", "ftp://host"}, "--cloud"},
        {{"--cloud"}, "--cloud"},
        {{"--network", "maybe"}, "--network needs on or off"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = app::parseCommandLine(c.args);
        // An accepted command line leaves the error empty, so find returns npos and this fails
        // too.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    // A value may follow its flag after an equals sign or as the next argument; both forms are
    // mixed here.
    app::ParseResult ok = app::parseCommandLine({"--headless", "--size=720x1280", "--seed", "7", "--mode", "cpu"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(ok.options.width, 720);
    EXPECT_EQ(*ok.options.seed, 7u);
    ok = app::parseCommandLine({"--autoplay", "--ai", "Champion", "--ai-player1=club"});
    EXPECT_TRUE(ok.error.empty()) << ok.error;
    // The level is kept as it was typed, capital included, though the usage text lists the names
    // in lower case. Code that reads the option has to allow for both.
    EXPECT_EQ(ok.options.ai, "Champion");
    EXPECT_EQ(ok.options.aiPlayer1, "club");
    ok = app::parseCommandLine({"--cloud", "http://127.0.0.1:8080", "--network", "off"});
    EXPECT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.options.cloud, "http://127.0.0.1:8080");
    EXPECT_EQ(ok.options.network, false);
    EXPECT_NE(app::usage().find("--ai classic|club|champion"), std::string::npos);
}

TEST(CommandLine, ScriptsAreCheckedWholeWithTheirLineNumbers) {
    struct Case {
        std::string text;
        std::string error;  // empty: fine
    } cases[] = {
        {"# a comment\nwait 1\nframes 3\ndrag 1 2 3 4 0.5\ntap-text \"Play vs Computer\"\nquit\n", ""},
        {"wait 1\nfly 3\n", "s.txt:2: unknown command 'fly'"},
        {"wait\n", "s.txt:1: expected wait SECONDS"},
        {"down 10 y\n", "s.txt:1: 'y' is not a number"},
        {"\n\nframes 2.5\n", "s.txt:3:"},
        {"tap-text \"unclosed\n", "s.txt:1: unclosed quote"},
        {"network off\nwait 1\nnetwork on\n", ""},
        {"wait 1\nnetwork maybe\n", "s.txt:2: expected network on|off"},
        {"pause\npush-url \"https://tivolan.example/cup\"\nresume\n", ""},
        {"pause 2\n", "s.txt:1: expected pause"},
        {"wait 1\npush-url\n", "s.txt:2: expected push-url URL"},
    };
    for (const Case& c : cases) {
        app::Script s;
        std::string err;
        bool ok = app::parseScript(c.text, "s.txt", s, err);
        if (c.error.empty()) {
            EXPECT_TRUE(ok) << err;
        } else {
            EXPECT_FALSE(ok);
            // A part of the message is enough, so a row can give the whole wording or, like
            // "s.txt:3:", only the place.
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        }
    }
}

// The same refusal as in the parser test, now seen from outside: the exit status and what reaches
// stderr.
TEST(CommandLine, UnknownFlagExitsWithStatusTwoAndOneLine) {
    auto dir = scratchDir("bogus");
    RunResult r = runTivolan({"--bogus"}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 1);
    EXPECT_NE(r.err.find("--bogus"), std::string::npos);
}

TEST(CommandLine, ScriptErrorWritesNothingToTheDataFolder) {
    auto dir = scratchDir("scripterr");
    // The second command lacks its argument. The wait before it is valid, so a program that ran
    // lines as it read them would already have started the game.
    writeFile(dir / "s.txt", "wait 1\nscreenshot\n");
    fs::path data = dir / "data";
    RunResult r = runTivolan({"--headless", "--data-dir", data.string(), "--script", (dir / "s.txt").string()}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("s.txt:2"), std::string::npos);
    EXPECT_EQ(lineCount(r.err), 1);
    // The script has to be checked before the data folder is made; the other order would leave an
    // empty folder behind after a typing mistake.
    EXPECT_FALSE(fs::exists(data));
}

TEST(CommandLine, MalformedLayoutNamesTheEntry) {
    auto dir = scratchDir("layout");
    // Only the third entry is wrong, with a word in its third field. Entries are counted from 1 in
    // the message.
    writeFile(dir / "men.txt", "0:3.6:0:2, 0.5:3.6:0.4:1, 1.0:3.6:oops:0");
    RunResult r = runTivolan({"--headless", "--layout", (dir / "men.txt").string(), "--data-dir", (dir / "d").string()}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("entry 3"), std::string::npos) << r.err;
    EXPECT_EQ(lineCount(r.err), 1);
}

TEST(CommandLine, DumpIsJsonOfTheScene) {
    auto dir = scratchDir("dump");
    // The dump goes to stdout and the whole of stdout is parsed as one JSON value, so any other
    // text printed there by the run breaks this test.
    RunResult r = runTivolan({"--headless", "--seconds", "1", "--dump", "-", "--data-dir", (dir / "d").string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["scene"], "Home2");
    EXPECT_NEAR(j["time"].get<double>(), 1.0, 0.02);
    // Not every object has a "rect", so the loop only notes whether one turned up; a dump without
    // any would have lost the screen elements.
    bool sawScreenElement = false;
    for (auto& o : j["objects"]) {
        for (const char* k : {"path", "name", "tag", "active", "pos", "scale"}) ASSERT_TRUE(o.contains(k)) << k;
        if (o.contains("rect")) sawScreenElement = true;
    }
    EXPECT_TRUE(sawScreenElement);
}

// Works out the shot in board units, turns it into screen pixels and plays it through a script, so
// touch input, physics and score display are tested together. The drag pulls back from the
// striker, and the striker leaves the opposite way.
TEST(CommandLine, ADragFromTheStrikerSinksALinedUpMan) {
    auto dir = scratchDir("drag");
    // A white man before the top-right pocket, cut in from the left end of the baseline so that
    // the striker glances off instead of following it in.
    writeFile(dir / "men.txt", "2.3:0:1.4:1, -2.0:0:2.0:0");  // a second man keeps the match going
    const float k = 72.97f;  // pixels a unit at 540x960, the board's centre at (270, 480)
    auto sx = [&](float x) { return 270 + x * k; };
    // Pixels grow downwards while z grows up the screen, hence the minus. The baseline at z =
    // -2.19 lands on 480 + 159.8, about pixel row 640.
    auto sy = [&](float z) { return 480 - z * k; };
    // The striker's start, the man and the pocket he is aimed at, as x and z. The man's place must
    // match the first entry of men.txt, or the aim is worked out for a man who is not there.
    const float Sx = -1.0f, Sz = -2.19f, Mx = 2.3f, Mz = 1.4f, Px = 2.82f, Pz = 2.82f;
    // The line from man to pocket, (0.52, 1.42), and its length, about 1.51. The man leaves along
    // the line joining the two centres at contact, so the striker has to arrive from the opposite
    // side.
    float ux = Px - Mx, uz = Pz - Mz, ul = std::sqrt(ux * ux + uz * uz);
    // Steps back 0.30 from the man, away from the pocket, which gives about (2.20, 1.12).
    float Cx = Mx - ux / ul * 0.30f, Cz = Mz - uz / ul * 0.30f;  // the striker's centre at contact
    // The striker's path from its start to the contact point, about (3.20, 3.31) with length 4.60.
    // Divided by that length it gives the direction (0.69, 0.72).
    float ax = Cx - Sx, az = Cz - Sz, al = std::sqrt(ax * ax + az * az);
    std::ostringstream s;
    s << "wait 3\n";
    // The row of the slider that places the striker, 4.02 units below the board's centre, about
    // pixel 773.
    float sliderY = 480 + (3.6f + 0.42f) * k;
    // The knob goes first, from the middle to x = -1, because the aiming drag below has to begin
    // on the striker where it then stands.
    s << "drag " << sx(0.0f) << " " << sliderY << " " << sx(Sx) << " " << sliderY << " 0.3\n";  // the knob
    s << "wait 0.5\n";
    // Pulls back exactly one unit against the aim, from about (197, 640) to (146, 692). The
    // direction of the drag sets the aim, so both ends must use the same scale.
    s << "drag " << sx(Sx) << " " << sy(Sz) << " " << sx(Sx - ax / al) << " " << sy(Sz - az / al) << " 0.3\n";
    // The script's end is also the moment of the dump, so the men must have come to rest and the
    // score must be updated by then.
    s << "wait 7\n";
    writeFile(dir / "s.txt", s.str());
    RunResult r = runTivolan({"--headless", "--mode", "practice", "--layout", (dir / "men.txt").string(), "--data-dir",
                              (dir / "d").string(), "--script", (dir / "s.txt").string(), "--dump", "-"},
                             dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["scene"], "Game2");
    int menOnBoard = 0;
    // A pocketed man may still be listed, but no longer as active, so both conditions are needed
    // to count those left on the board.
    for (auto& o : j["objects"])
        if (o["tag"] == "Coin" && o["active"] == true) ++menOnBoard;
    EXPECT_EQ(menOnBoard, 1);
    const nlohmann::json* count = nullptr;
    // Bound by reference, so the address taken points into j itself and stays valid after the
    // loop. A copy would leave count dangling.
    for (auto& o : j["objects"])
        if (o["path"] == "GameCanvas/MainPanel/Player1Panel/Player1White/Count") count = &o;
    ASSERT_NE(count, nullptr);
    EXPECT_EQ((*count)["text"], "1");
}

TEST(CommandLine, SelfPlayingMatchesPrintOneLineEach) {
    auto dir = scratchDir("autoplay");
    // One man of each type keeps the matches short.
    writeFile(dir / "men.txt", "0.6:0:1.2:1, -0.8:0:-0.9:0");
    RunResult r = runTivolan({"--headless", "--autoplay", "--matches", "2", "--seed", "6", "--layout",
                              (dir / "men.txt").string(), "--data-dir", (dir / "d").string()},
                             dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    // Every line on stdout has to be a match record; a stray message would fail to parse here or
    // spoil the count below.
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        for (const char* k : {"mode", "variant", "winner", "shots", "fouls", "pocketed", "game_seconds", "wall_seconds"})
            EXPECT_TRUE(j.contains(k)) << k;
        EXPECT_TRUE(j["winner"] == 1 || j["winner"] == 2) << line;
        ++n;
    }
    EXPECT_EQ(n, 2);
}

TEST(CommandLine, SelfPlayNamesEachPlayersLevelAndCountsStrikerFoulsAndCleanPots) {
    auto dir = scratchDir("levels");
    writeFile(dir / "men.txt", "0.6:0:1.2:1, -0.8:0:-0.9:0, 1.5:0:-1.8:1");
    RunResult r = runTivolan({"--headless", "--autoplay", "--matches", "1", "--seed", "3", "--ai", "club", "--ai-player1",
                              "classic", "--layout", (dir / "men.txt").string(), "--data-dir", (dir / "d").string()},
                             dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    // Player 1 comes first in each pair, so --ai-player1 fills the first place and --ai the
    // second. The names come out capitalised, whatever the flags looked like.
    EXPECT_EQ(j["ai"], nlohmann::json({"Classic", "Club"}));
    int shots = j["shots"];
    // Each shot belongs to exactly one player, so the two shares have to add up to the total.
    EXPECT_EQ(j["shots_by"][0].get<int>() + j["shots_by"][1].get<int>(), shots);
    int clean = j["clean_pots"][0].get<int>() + j["clean_pots"][1].get<int>();
    int men = j["pocketed"][0].get<int>() + j["pocketed"][1].get<int>();
    EXPECT_GE(clean, 1);
    EXPECT_LE(clean, men);  // a clean pot credits at least one man
    // At most, not equal: the total may hold fouls of other kinds.
    EXPECT_LE(j["striker_fouls"][0].get<int>() + j["striker_fouls"][1].get<int>(), j["fouls"].get<int>());
    // The run's levels are not stored: the menu's choice stays as it was.
    writeFile(dir / "s.txt", "prefs -\n");
    // Uses the data folder of the match above; in a fresh one the level would be absent whether or
    // not the run had stored it.
    RunResult after = runTivolan({"--headless", "--script", (dir / "s.txt").string(), "--data-dir", (dir / "d").string()}, dir);
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out.find("computer_level"), std::string::npos) << after.out;
}

// Same seed, same match, on either backend: every line but the wall clock's is the same again,
// also when the run is drawn (a dump asked for: the components that only draw then run), and an
// unknown backend is refused.
TEST(CommandLine, SelfPlayRepeatsItselfOnEachPhysicsBackend) {
    auto dir = scratchDir("physics");
    writeFile(dir / "men.txt", "0.6:0:1.2:1, -0.8:0:-0.9:0, 1.5:0:-1.8:1, -1.7:0:1.9:0");
    auto play = [&](const std::string& physics, int run, bool drawn = false) {
        // Each run gets a folder of its own, named after backend and run number, so nothing saved
        // by one run can affect the next.
        const std::string data = (dir / (physics + std::to_string(run))).string();
        std::vector<std::string> args = {"--headless", "--autoplay", "--matches", "2", "--seed", "8", "--ai", "club",
                                         "--physics", physics, "--layout", (dir / "men.txt").string(), "--data-dir", data};
        // The dump goes to a file because stdout is read line by line as match records.
        if (drawn) args.insert(args.end(), {"--dump", (dir / (physics + "-dump.json")).string()});
        RunResult r = runTivolan(args, dir);
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and the lambda has
        // to return its list.
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            // Real time differs from run to run, so it is taken out before the records are
            // compared.
            j.erase("wall_seconds");
            out.push_back(j);
        }
        return out;
    };
    for (const char* physics : {"plane", "bullet", "box2d"}) {
        const auto first = play(physics, 1);
        // Without this, two runs that printed nothing would compare as equal.
        ASSERT_EQ(first.size(), 2u) << physics;
        EXPECT_EQ(first, play(physics, 2)) << physics;
        if (std::string(physics) == "plane") {
            EXPECT_EQ(first, play(physics, 3, true));
        }
    }
    RunResult bad = runTivolan({"--headless", "--physics", "ode", "--data-dir", (dir / "x").string()}, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--physics needs plane, bullet or box2d"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(CommandLine, ALocalMatchPlaysHeadlessFromAScript) {
    auto dir = scratchDir("local");
    const float k = 72.97f;
    std::ostringstream s;
    // The waits fit the game's own timing. The first dump falls after the shot, when the turn has
    // passed on; 26.9 seconds later the time-out banner must be showing, and after another 2.1 the
    // next turn's announcement. A change to the length of a turn or of a banner means changing
    // these numbers too.
    s << "wait 0.8\n"
         "tap-text \"Opposite, no turning\"\n"
         "wait 2.5\n"
         // An empty shot: a soft push along the baseline, away from every man.
      << "drag 270 640 " << 270 - 0.4f * k << " 640 0.2\n"
      << "wait 6\n"
         "dump "
      << (dir / "after-shot.json").string() << "\nwait 26.9\ndump " << (dir / "timeout.json").string() << "\nwait 2.1\ndump "
      << (dir / "next-turn.json").string() << "\n";
    writeFile(dir / "s.txt", s.str());
    RunResult r = runTivolan({"--headless", "--mode", "local", "--data-dir", (dir / "d").string(), "--script", (dir / "s.txt").string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Finds one field of the object with this path. A missing object or key gives null, which
    // equals none of the expected values and makes get() throw, so the test fails either way. The
    // return type is spelled out because the two returns have different types.
    auto field = [](const nlohmann::json& j, const std::string& path, const char* key) -> nlohmann::json {
        for (auto& o : j["objects"])
            if (o["path"] == path) return o.value(key, nlohmann::json());
        return nullptr;
    };
    auto afterShot = nlohmann::json::parse(readFile(dir / "after-shot.json"));
    EXPECT_EQ(field(afterShot, "GameCanvas/MainPanel/GameInfoBanner/Text", "text"), "Player 2 is playing now");
    EXPECT_GT(field(afterShot, "GameCanvas/MainPanel/Player2Panel/Player2Clock", "fill").get<double>(), 0.7);
    // Only the clock of the player whose turn it is may show time; the other has to be back at
    // zero.
    EXPECT_EQ(field(afterShot, "GameCanvas/MainPanel/Player1Panel/Player1Clock", "fill").get<double>(), 0.0);
    auto timeout = nlohmann::json::parse(readFile(dir / "timeout.json"));
    EXPECT_EQ(field(timeout, "GameCanvas/MainPanel/GameInfoBanner/Text", "text"), "Time's up! Turn Skipped");
    EXPECT_EQ(field(timeout, "GameCanvas/MainPanel/GameInfoBanner", "active"), true);
    // The turn the time-out hands on is announced after it.
    auto nextTurn = nlohmann::json::parse(readFile(dir / "next-turn.json"));
    const std::string next = field(nextTurn, "GameCanvas/MainPanel/GameInfoBanner/Text", "text").get<std::string>();
    // The name is read from the player's panel rather than written here, so the check does not
    // depend on what player 1 is called.
    EXPECT_EQ(next, field(nextTurn, "GameCanvas/MainPanel/Player1Panel/Player1Name", "text").get<std::string>() + " is playing now");
    EXPECT_EQ(field(nextTurn, "GameCanvas/MainPanel/GameInfoBanner", "active"), true);
}

// One journey through the real screens, then a second start on the same data folder to see what
// was saved.
TEST(CommandLine, FromTheMenuIntoAMatchAndBackThenSoundOffSurvivesARestart) {
    auto dir = scratchDir("journey");
    fs::path data = dir / "d";
    // The waits give each screen time to open before the next tap. A tap whose object is not shown
    // ends the run with an error, so status 0 below also proves that every button was there in its
    // turn.
    writeFile(dir / "s.txt",
              "wait 1\n"
              "tap-text \"Skip\"\n"
              "wait 0.5\n"
              "tap-text \"Play vs Computer\"\n"
              "wait 0.8\n"
              "tap-text \"Play\"\n"
              "wait 3\n"
              "tap PauseButton\n"
              "wait 1\n"
              "tap-text \"Leave match\"\n"
              "wait 2\n"
              "tap-text \"Settings\"\n"
              "wait 0.8\n"
              "tap-text \"Sound\"\n"
              "wait 0.3\n"
              "prefs " + (dir / "prefs.json").string() + "\n");
    RunResult r = runTivolan({"--headless", "--data-dir", data.string(), "--script", (dir / "s.txt").string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto prefs = nlohmann::json::parse(readFile(dir / "prefs.json"));
    // The sound setting is stored as text and the match counts as numbers. JSON does not treat "0"
    // and 0 as equal, so the quotes matter.
    EXPECT_EQ(prefs["settings_sfx"], "0");
    EXPECT_EQ(prefs["P"], 1);  // the match started ...
    EXPECT_EQ(prefs["L"], 1);  // ... and leaving it counts as lost
    writeFile(dir / "again.txt", "wait 0.5\nprefs " + (dir / "again.json").string() + "\n");
    // The second start has no introduction to skip and taps nothing; it only writes out what it
    // loaded.
    RunResult again = runTivolan({"--headless", "--data-dir", data.string(), "--script", (dir / "again.txt").string()}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    auto after = nlohmann::json::parse(readFile(dir / "again.json"));
    EXPECT_EQ(after["settings_sfx"], "0");
    // Starting the program again begins no match, so the count stays at 1.
    EXPECT_EQ(after["P"], 1);
}
