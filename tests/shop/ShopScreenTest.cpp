// What the shop and the reward cards show, read from the frame's dump: the item in use, the owned
// ones, a price the balance cannot pay and the popup its tap opens; and, on a disk that refuses
// writes, a purchase, a card and a spin that say so instead of acting as if they happened.
#include "tests/rewards/RewardsFixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>

#include "app/Dump.h"
#include "menus/popups/CoinsPopup.h"
#include "menus/rewards/SpinWheelPopup.h"
#include "menus/shop/ShopManager.h"
#include "menus/widgets/ScrollList.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "tests/prefs/FaultyDisk.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

// One frame's dump, read by the ends of the objects' paths.
struct Screen {
    Json frame;
    const Json* object(const std::string& pathEnd) const {
        for (const Json& o : frame["objects"]) {
            const std::string p = o["path"];
            if (p.size() >= pathEnd.size() && p.compare(p.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) return &o;
        }
        return nullptr;
    }
    bool shown(const std::string& pathEnd) const {
        const Json* o = object(pathEnd);
        return o && (*o)["active"].get<bool>();
    }
    std::string text(const std::string& pathEnd) const {
        const Json* o = object(pathEnd);
        return o && o->contains("text") ? (*o)["text"].get<std::string>() : "<no " + pathEnd + ">";
    }
    float alpha(const std::string& pathEnd) const {
        const Json* o = object(pathEnd);
        return o && o->contains("alpha") ? (*o)["alpha"].get<float>() : 1.0f;
    }
    // What a shown item's foot reads: "IN USE", "Tap to use" or its price.
    std::string foot(const std::string& item) const {
        const bool inUse = shown(item + "/InUse"), tapToUse = shown(item + "/TapToUse"), price = shown(item + "/Price");
        if (inUse + tapToUse + price != 1) return "<" + std::to_string(inUse + tapToUse + price) + " feet shown>";
        return inUse ? text(item + "/InUse/Pill/Text") : tapToUse ? text(item + "/TapToUse") : text(item + "/Price/Value");
    }
    std::string popup() const {
        return shown("CoinsPopup") ? text("CoinsPopup/Bg/Title") + ": " + text("CoinsPopup/Bg/Body") : "";
    }
    std::string banner() const { return shown("AlertBanner") ? text("AlertBanner/Text") : ""; }
};

class ShopScreen : public rewardtest::RewardsFixture {
protected:
    Screen screen() const { return {app::dumpScene(*engine)}; }
    void openShop(int tab = 0) {
        hub()->showShopView(tab);
        run(0.5f);
    }
    ShopManager* shop() const { return hub()->shopManager; }
    GameObject* item(const std::string& name) const {
        for (GameObject* g : engine->allObjects())
            if (g->name() == name && g->activeInHierarchy()) return g;
        return nullptr;
    }
};

}  // namespace

TEST_F(ShopScreen, EachItemReadsWhetherItIsInUseOwnedOrForSaleAndADearOneSaysWhatIsMissing) {
    Prefs::setInt64("PlayerCoin", 1000);
    Prefs::setInt("ItemStriker_2", 200);
    startHome();
    openShop();
    Screen s = screen();
    EXPECT_EQ(s.foot("StrikerItem_0"), "IN USE");
    EXPECT_EQ(s.foot("StrikerItem_2"), "Tap to use");
    EXPECT_EQ(s.foot("StrikerItem_3"), "300");
    EXPECT_EQ(s.foot("StrikerItem_15"), "1,500");
    // Dimmed: the balance cannot pay it (the list itself may be fading in).
    EXPECT_LT(s.alpha("StrikerItem_15/Price/Value"), 0.5f * s.alpha("StrikerItem_3/Price/Value"));
    EXPECT_EQ(s.text("StrikerItem_4/Name"), "Crescent Moon");

    // A tap on the dear one takes nothing and says how many coins are missing.
    tapAt(item("StrikerItem_15"));
    run(0.4f);
    s = screen();
    EXPECT_EQ(s.popup(), "Not enough coins: You need 500 more coins");
    EXPECT_EQ(hub()->txt_CoinValue->text, "1,000");
    EXPECT_EQ(Prefs::getInt("ItemStriker_15", 404), 404);
    EXPECT_EQ(coins(), 1000.0f);
    // ... and offers the reward cards.
    tap("Free coins");
    run(0.6f);
    EXPECT_FALSE(screen().shown("CoinsPopup"));
    EXPECT_TRUE(rewards()->isShown());

    // Put in use, the owned striker reads "IN USE" and the first one "Tap to use".
    rewards()->hideRewardsView();
    run(0.4f);
    tapAt(item("StrikerItem_2"));
    s = screen();
    EXPECT_EQ(s.foot("StrikerItem_2"), "IN USE");
    EXPECT_EQ(s.foot("StrikerItem_0"), "Tap to use");
    EXPECT_EQ(s.popup(), "");
}

TEST_F(ShopScreen, ADailyCardWithNoVideoReadySaysSoAndPaysNothing) {
    asAndroid();
    phone.setFailLoads(true);
    startHome();
    run(2.0f);
    openRewards();
    take(1);
    run(0.4f);
    const Screen s = screen();
    EXPECT_EQ(s.popup(), "No video: No video ready, try again in a moment");
    EXPECT_FALSE(s.shown("CoinsPopup/Bg/GetCoinsButton"));  // already among the cards
    EXPECT_FALSE(s.shown("RewardedVideoAd"));
    EXPECT_EQ(coins(), 2000.0f);
    EXPECT_TRUE(takeable(1));
    tap("Close");
    run(0.4f);
    EXPECT_FALSE(screen().shown("CoinsPopup"));
}

namespace {
// The menu over a real store on a disk that refuses writes when the test says so.
class OnAFullDisk : public ShopScreen {
protected:
    std::string dir;
    FaultyDisk disk;
    std::unique_ptr<SqlitePreferenceStore> sql;
    PreferenceStore* store() override {
        std::string tmpl = ::testing::TempDir() + "tivolan-shop-disk-XXXXXX";
        if (!mkdtemp(tmpl.data())) return &memory;
        dir = tmpl;
        std::string warning;
        sql = SqlitePreferenceStore::open(dir + "/prefs.db", warning);
        return sql.get();
    }
    void TearDown() override {
        ShopScreen::TearDown();
        sql.reset();
        std::filesystem::remove_all(dir);
    }
};
}  // namespace

// Each action with the disk full from its first write: the screen shows the notice, not the change.
TEST_F(OnAFullDisk, APurchaseACardAndASpinTheDiskRefusesSaySoAndShowNothingDone) {
    struct Case {
        const char* what;
        std::function<void()> open;  // up to the moment before the tap
        std::function<void()> act;
        std::function<void(const Screen&)> nothingDone;
    };
    const Case cases[] = {
        {"a purchase", [this] { openShop(); }, [this] { tapAt(item("StrikerItem_3")); },
         [this](const Screen& s) {
             EXPECT_EQ(s.foot("StrikerItem_3"), "300");  // still for sale, not owned
             EXPECT_EQ(s.foot("StrikerItem_0"), "IN USE");
             EXPECT_EQ(Prefs::getInt("ItemStriker_3", 404), 404);
             EXPECT_EQ(hub()->txt_CoinValue->text, "2,000");
         }},
        {"putting an owned item in use", [this] {
             disk.heal();
             ASSERT_TRUE(Prefs::setInt("ItemStriker_2", 200));
             openShop();
         },
         [this] { tapAt(item("StrikerItem_2")); },
         [](const Screen& s) {
             EXPECT_EQ(s.foot("StrikerItem_2"), "Tap to use");
             EXPECT_EQ(s.foot("StrikerItem_0"), "IN USE");
         }},
        {"the hourly card", [this] { openRewards(); }, [this] { take(0); },
         [this](const Screen&) {
             EXPECT_TRUE(takeable(0));
             EXPECT_FALSE(takenMark(0));
             EXPECT_EQ(flyingCoins(), 0);
             EXPECT_EQ(ls().inAppTimer <= 0, true);  // no cooldown for a card never taken
         }},
        {"the first daily card", [this] { openRewards(); }, [this] { take(1); },
         [this](const Screen&) {
             EXPECT_TRUE(takeable(1));
             EXPECT_EQ(flyingCoins(), 0);
         }},
        {"a spin of the colour wheel",
         [this] {
             openRewards();
             tap("Colour Wheel");
             run(0.5f);
         },
         [this] { tap("Spin"); },
         [this](const Screen&) {
             auto* p = find("ColourWheelPopup")->getComponent<SpinWheelPopup>();
             EXPECT_FALSE(p->isSpinning);
             EXPECT_FALSE(Prefs::hasKey(SpinWheelPopup::dateLastSpinKey));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disk.heal();
        restartGame();
        startHome();
        c.open();
        disk.failAt(FaultyDisk::Op::Write, 1, SQLITE_FULL, true);
        c.act();
        run(0.2f);
        const Screen s = screen();
        EXPECT_EQ(s.banner(), "Could not save: the disk is full");
        EXPECT_EQ(coins(), 2000.0f);
        c.nothingDone(s);
    }
    disk.heal();
}

// A list dragged up slides under the tab bar and the menu's bars: from its ends to the screen's,
// something opaque is drawn over it (later in the frame, as the dump lists the objects).
TEST_F(ShopScreen, AScrolledListIsCoveredFromItsEndsToTheScreensEdges) {
    startHome();
    openShop();
    shop()->strikerScroll->getComponent<ScrollList>()->scrollTo(1000);
    run(0.2f);
    const Screen s = screen();
    auto rectOf = [&](const std::string& path) {
        const Json* o = s.object(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? std::array<float, 4>{(*o)["rect"][0], (*o)["rect"][1], (*o)["rect"][2], (*o)["rect"][3]} : std::array<float, 4>{};
    };
    // The drawing order is the order of the view's children: the later, the higher.
    auto drawnAt = [&](const std::string& child) {
        const auto& children = hub()->shopView->transform()->children();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i]->gameObject()->name() == child) return int(i);
        return -1;
    };
    const auto list = rectOf("ShopView/Lists/StrikerList");
    const auto tabs = rectOf("ShopView/Tabs"), top = rectOf("ShopView/ListTopCover"), bottom = rectOf("ShopView/ListBottomCover");
    EXPECT_LE(top[1], 0.0f);
    EXPECT_GE(top[1] + top[3], tabs[1] - 0.5f);
    EXPECT_GE(tabs[1] + tabs[3], list[1] - 0.5f);
    EXPECT_LE(bottom[1], list[1] + list[3] + 0.5f);
    EXPECT_GE(bottom[1] + bottom[3], float(engine->screenHeight()));
    for (const char* cover : {"ListTopCover", "Tabs", "ListBottomCover"}) {
        EXPECT_EQ(s.alpha(std::string("ShopView/") + cover), 1.0f) << cover;
        EXPECT_GT(drawnAt(cover), drawnAt("Lists")) << cover;
    }
    // Scrolled, the first cards lie above the list, under the covers.
    const auto first = rectOf("StrikerItem_0");
    EXPECT_LT(first[1] + first[3], list[1]);
}
