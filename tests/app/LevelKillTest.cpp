// A level's result is in the record before its results screen shows: the real program, driven by
// a script from the home menu, clears level 1 with one shot and is killed the moment the results
// screen appears. Started again, the level is cleared and its coins are in the balance once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "tests/app/RunTivolan.h"

namespace fs = std::filesystem;
using engine::PrefValue;
using nlohmann::json;

namespace {

const fs::path kResources = fs::path(__FILE__).parent_path() / ".." / ".." / "resources";

// The game reads its resources from the folder named here, for the runs of this test only.
struct ResourcesFrom {
    std::string before;
    bool had = false;
    explicit ResourcesFrom(const fs::path& dir) {
        if (const char* v = std::getenv("TIVOLAN_RESOURCES")) before = v, had = true;
        setenv("TIVOLAN_RESOURCES", dir.c_str(), 1);
    }
    ~ResourcesFrom() {
        if (had)
            setenv("TIVOLAN_RESOURCES", before.c_str(), 1);
        else
            unsetenv("TIVOLAN_RESOURCES");
    }
};

const json* object(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

int storedInt(const fs::path& db, const std::string& key) {
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open(db.string(), warning);
    return store->get(key).value_or(PrefValue::ofInt(0)).i;
}

}  // namespace

TEST(LevelKill, AClearedLevelKilledAsItsResultsAppearStaysClearedAndIsPaidOnce) {
    const fs::path dir = testing_app::scratchDir("level-kill");
    const fs::path res = dir / "res", data = dir / "data", db = data / "prefs.db";
    fs::create_directories(res);
    for (const auto& f : fs::directory_iterator(kResources)) fs::copy_file(f.path(), res / f.path().filename());
    // Level 1: one black man on the line from the striker's middle spot to the top right pocket.
    testing_app::writeFile(res / "D11AUG2019_CARROM.txt", "0.0:3.6:0.0:1\n2.115:3.6:1.5705:1\n0.5:3.6:0.5:1\n-0.5:3.6:0.5:1\n");
    ResourcesFrom resources(res);
    {
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open(db.string(), warning);
        store->set("tutorialShown", PrefValue::ofString("1"));  // a known player: straight to the menu
        store->set("P", PrefValue::ofInt(4));                   // ... who has played before
    }

    // Where the board is on the screen: the pockets and the striker of the same level.
    const fs::path mapDir = dir / "map";
    auto m = testing_app::runTivolan({"--headless", "--level", "1", "--seconds", "2.5", "--dump", "-", "--data-dir",
                                      (mapDir / "d").string()},
                                     mapDir);
    ASSERT_EQ(m.status, 0) << m.err;
    const json board = json::parse(m.out);
    const json *pt1 = object(board, "PT1"), *pt3 = object(board, "PT3"), *striker = object(board, "StrikerController1");
    ASSERT_TRUE(pt1 && pt3 && striker);
    const float ppu = ((*pt3)["screen"][0].get<float>() - (*pt1)["screen"][0].get<float>()) /
                      ((*pt3)["pos"][0].get<float>() - (*pt1)["pos"][0].get<float>());
    const float sx = (*striker)["screen"][0], sy = (*striker)["screen"][1];
    // Aim at the man: pull back from the striker, away from it, 0.6 board units.
    const float ax = 2.115f - 0.0f, az = 1.5705f + 2.19f, len = std::hypot(ax, az), pull = 0.6f;
    const float ex = sx - ax / len * pull * ppu, ey = sy + az / len * pull * ppu;

    std::string script = "wait 1.5\ntap-text \"Levels\"\nwait 1\ntap-text \"1\"\nwait 1\ntap-text \"Play\"\nwait 3\n";
    script += "drag " + std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(ex) + " " + std::to_string(ey) + " 0.5\n";
    // The shot runs and the level ends 2 s later: from then on, the scene is looked at every 3 frames.
    const fs::path watch = dir / "scene.json";
    script += "wait 3\n";
    for (int i = 0; i < 400; ++i) script += "frames 3\ndump " + watch.string() + "\n";
    script += "wait 3600\n";
    testing_app::writeFile(dir / "play.txt", script);

    pid_t pid = testing_app::startTivolan({"--headless", "--seed", "7", "--data-dir", data.string(), "--script", (dir / "play.txt").string()});
    const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    bool results = false;
    int status = 0;
    while (!results && std::chrono::steady_clock::now() < give) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // it should never end by itself
        const std::string head = testing_app::readFile(watch).substr(0, 200);
        results = head.find("\"scene\":\"SceneOver\"") != std::string::npos;
        if (!results) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(results) << "the results screen never appeared; last scene: " << testing_app::readFile(watch).substr(0, 40);

    // As the kill left it: cleared with three stars, paid 3 x 1 x 10 once, the match closed.
    EXPECT_EQ(storedInt(db, "levelOn"), 1);
    EXPECT_EQ(storedInt(db, "stars_0"), 3);
    EXPECT_EQ(storedInt(db, "W"), 1);
    EXPECT_EQ(storedInt(db, "w"), 30);
    EXPECT_EQ(storedInt(db, "matchOpen"), 0);

    // Started again: the balance holds the level's coins once, and level 2 is open on the list.
    const fs::path again = dir / "again";
    testing_app::writeFile(dir / "again.txt", "wait 1.5\nprefs " + (again / "prefs.json").string() +
                                                  "\ntap-text \"Levels\"\nwait 1\ndump " + (again / "list.json").string() +
                                                  "\nquit\n");
    fs::create_directories(again);
    auto r = testing_app::runTivolan({"--headless", "--data-dir", data.string(), "--script", (dir / "again.txt").string()}, again);
    ASSERT_EQ(r.status, 0) << r.err;
    const json prefs = json::parse(testing_app::readFile(again / "prefs.json"));
    EXPECT_FLOAT_EQ(prefs["PlayerCoin"].get<float>(), 2030.0f);
    EXPECT_EQ(prefs["levelOn"], 1);
    EXPECT_EQ(prefs.value("ab", 0), 0);  // nothing was left open
    const json list = json::parse(testing_app::readFile(again / "list.json"));
    auto shown = [&](const std::string& suffix) {
        for (const json& o : list["objects"]) {
            const std::string path = o["path"];
            if (path.find("ChallengeLevelsView") != std::string::npos && path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return o["active"].get<bool>() ? 1 : 0;
        }
        return -1;
    };
    EXPECT_EQ(shown("Card1/Star3"), 1);
    EXPECT_EQ(shown("Card2/Lock"), 0);
    EXPECT_EQ(shown("Card3/Lock"), 1);
    fs::remove_all(dir);
}
