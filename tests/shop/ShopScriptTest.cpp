// The real program driven by scripts: a player buys a striker and a puck set, puts them in use and
// plays; the match shows them on the board and the panels; after a restart they are still owned
// and in use.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunTivolan.h"

using namespace testing_app;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const json* object(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

std::string pictureOf(const json& dump, const std::string& name) {
    const json* o = object(dump, name);
    return o && o->contains("picture") ? (*o)["picture"].get<std::string>() : "";
}

json load(const fs::path& p) { return json::parse(readFile(p), nullptr, false); }

}  // namespace

TEST(ShopScript, BoughtAndPutInUseTheStrikerAndPucksPlayAndStayAfterARestart) {
    const fs::path dir = scratchDir("shop-script");
    const fs::path data = dir / "data";
    writeFile(dir / "buy.txt",
              "wait 1\n"
              "tap-text \"Skip\"\n"
              "wait 1\n"
              "tap ShopButton\n"
              "wait 0.5\n"
              "tap StrikerItem_2\n"    // 200 coins
              "tap-text \"Emerald\"\n"   // the same striker, by its name: now put in use
              "tap PucksTab\n"
              "wait 0.3\n"
              "tap PuckItem_1\n"       // 1500 coins
              "tap PuckItem_1\n"
              "wait 0.3\n"
              "tap BackButton\n"
              "wait 0.5\n"
              "tap CpuButton\n"
              "wait 1\n"
              "tap PlayButton\n"
              "wait 4\n"
              "dump " + (dir / "match.json").string() + "\n"
              "quit\n");
    RunResult r = runTivolan({"--headless", "--data-dir", data.string(), "--seed", "3", "--script",
                              (dir / "buy.txt").string(), "--seconds", "30"},
                             dir);
    ASSERT_EQ(r.status, 0) << r.err;
    json match = load(dir / "match.json");
    ASSERT_FALSE(match.is_discarded());
    EXPECT_EQ(match["scene"], "Game2");
    EXPECT_EQ(pictureOf(match, "Striker1"), "shop/striker/2");
    EXPECT_EQ(pictureOf(match, "Striker2"), "shop/striker/2");
    int blacks = 0, whites = 0;
    for (const json& o : match["objects"]) {
        if (o["tag"] != "Coin") continue;
        blacks += o.value("picture", "") == "shop/pucks/1/black";
        whites += o.value("picture", "") == "shop/pucks/1/white";
    }
    EXPECT_EQ(blacks, 9);
    EXPECT_EQ(whites, 9);
    for (const char* tally : {"Player1Black", "Player2Black"}) EXPECT_EQ(pictureOf(match, tally), "shop/pucks/1/black") << tally;
    for (const char* tally : {"Player1White", "Player2White"}) EXPECT_EQ(pictureOf(match, tally), "shop/pucks/1/white") << tally;

    // Quit and start again: the shop still shows them owned and in use, and the balance paid once.
    writeFile(dir / "again.txt",
              "wait 1\n"
              "tap ShopButton\n"
              "wait 0.5\n"
              "dump " + (dir / "shop.json").string() + "\n"
              "prefs " + (dir / "prefs.json").string() + "\n"
              "quit\n");
    r = runTivolan({"--headless", "--data-dir", data.string(), "--script", (dir / "again.txt").string(), "--seconds", "10"},
                   dir);
    ASSERT_EQ(r.status, 0) << r.err;
    json prefs = load(dir / "prefs.json");
    EXPECT_EQ(prefs["ItemStriker_2"], 200);
    EXPECT_EQ(prefs["ItemPuck_1"], 200);
    EXPECT_EQ(prefs["strikerEquipped"], 2);
    EXPECT_EQ(prefs["puckEquipped"], 1);
    EXPECT_EQ(prefs["PlayerCoin"], 300.0);
    json shop = load(dir / "shop.json");
    auto active = [&](const std::string& pathEnd) {
        for (const json& o : shop["objects"]) {
            const std::string p = o["path"];
            if (p.size() >= pathEnd.size() && p.compare(p.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return o["active"].get<bool>();
        }
        ADD_FAILURE() << "no " << pathEnd;
        return false;
    };
    EXPECT_TRUE(active("StrikerItem_2/InUse"));
    EXPECT_FALSE(active("StrikerItem_2/Buy"));
    EXPECT_FALSE(active("StrikerItem_0/InUse"));
    EXPECT_TRUE(active("StrikerItem_3/Buy"));

    // A match started straight from the command line is dressed the same way.
    r = runTivolan({"--headless", "--data-dir", data.string(), "--mode", "practice", "--seconds", "2", "--dump",
                    (dir / "practice.json").string()},
                   dir);
    ASSERT_EQ(r.status, 0) << r.err;
    json practice = load(dir / "practice.json");
    EXPECT_EQ(pictureOf(practice, "Striker1"), "shop/striker/2");
    EXPECT_EQ(pictureOf(practice, "Player1Black"), "shop/pucks/1/black");
    fs::remove_all(dir);
}
