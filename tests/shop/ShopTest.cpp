// The shop of the real menu: buying, putting in use, tier covers, tabs, dragging the lists, and
// the board composer.
#include "../menus/MenuTestSupport.h"

#include <set>

#include "menus/shop/BoardItem.h"
#include "menus/shop/BoardMaker.h"
#include "menus/shop/BoardRender.h"
#include "menus/shop/BoardsManager.h"
#include "menus/shop/PuckItem.h"
#include "menus/profile/ProfileManager.h"
#include "menus/shop/QualitySlots.h"
#include "menus/widgets/ScrollList.h"
#include "menus/shop/ShopManager.h"
#include "menus/shop/ShopStrikerCard.h"
#include "menus/shop/StrikerItem.h"
#include "progress/ProgressService.h"

using namespace engine;
using namespace menutest;

namespace {

// Items are looked up by name on each call instead of being kept in fields, because closing the
// shop or restarting the game destroys the cards and a stored pointer would dangle.
class Shop : public MenuFixture {
protected:
    // The argument picks the list to show: 0 strikers, 1 puck sets, 2 boards. Preferences a test
    // wants in place at opening must be written before this call.
    void openShop(int tap = 0) {
        startHome();
        hub()->showShopView(tap);
        run(0.5f);
    }
    // Shown or not (the lists of the other tabs are hidden).
    GameObject* any(const std::string& name) const {
        // Walks the engine's whole object list, hidden objects included, and returns the first
        // name match, or null when there is none.
        for (GameObject* g : engine->allObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
    // Joins kind and index into a name such as "StrikerItem_2". The result is null both for a
    // missing object and for one without the component, which the removal test relies on.
    template <class T> T* item(const std::string& kind, int index) const {
        GameObject* g = any(kind + "_" + std::to_string(index));
        return g ? g->getComponent<T>() : nullptr;
    }
    // A mark of an item is up, whether or not its list is the one showing.
    static bool up(GameObject* g) { return g && g->activeSelf(); }
    StrikerItem* striker(int i) const { return item<StrikerItem>("StrikerItem", i); }
    PuckItem* puck(int i) const { return item<PuckItem>("PuckItem", i); }
    BoardItem* board(int i) const { return item<BoardItem>("BoardItem", i); }
    // Unlike up(), this also needs the parents to be active, so a mark on an item in a hidden list
    // reads as off even when its own flag is set.
    static bool on(GameObject* g) { return g && g->activeInHierarchy(); }
    static std::string priceOf(StrikerItem* s) { return s->txt_StrikerPrice->text; }
    float coins() const { return ProgressService::instance().coins(); }
    // Flattens the whole preference store into text so two moments can be compared with one
    // equality check. The value's type is lost: an int 1 and a string "1" come out the same.
    std::map<std::string, std::string> storeContents() {
        std::map<std::string, std::string> out;
        for (auto& [k, v] : memory.all())
            out[k] = v.type == PrefValue::Type::String ? v.s : v.type == PrefValue::Type::Int ? std::to_string(v.i) : std::to_string(v.f);
        return out;
    }
    ShopManager* shop() const { return hub()->shopManager; }
};

}  // namespace

TEST_F(Shop, OnAFreshInstallItemZeroOfEachKindIsInUseAndCostsNothing) {
    openShop();
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::SHOP);
    EXPECT_EQ(hub()->global_Topbar->noHomeText->text, "Shop");
    // The item in use reads "IN USE", with no price.
    ShopItem* zeros[] = {striker(0), puck(0), board(0)};
    for (ShopItem* z : zeros) {
        ASSERT_NE(z, nullptr);
        // The striker list is the one showing, so the marks of puck 0 and board 0 can only be read
        // with up(); on() would be false for them.
        EXPECT_TRUE(up(z->equipped)) << z->gameObject()->name();
        EXPECT_FALSE(up(z->buy) || up(z->price) || up(z->tapToUse)) << z->gameObject()->name();
    }
    EXPECT_FALSE(on(striker(1)->equipped));
    // The prices checked here grow with the index: striker 1 costs 100, puck set 7 costs 7 x 1500
    // = 10,500 and board 11 costs 11 x 3000 = 33,000.
    EXPECT_EQ(priceOf(striker(1)), "100");
    EXPECT_EQ(puck(7)->txt_PuckPrice->text, "10,500");
    EXPECT_EQ(board(11)->txt_BoardPrice->text, "33,000");

    tapAt(striker(0)->gameObject());  // owned from the start: stays in use, costs nothing
    // 2000 is the balance when no PlayerCoin has been written; the later tests that leave the key
    // alone count on it too.
    EXPECT_EQ(coins(), 2000.0f);
    EXPECT_FALSE(on(striker(0)->buy));
    EXPECT_TRUE(on(striker(0)->equipped));
    tapAt(striker(0)->gameObject());
    // The fallback of -1 tells a stored 0 from a missing key, so this passes only if 0 was really
    // written.
    EXPECT_EQ(Prefs::getInt("strikerEquipped", -1), 0);
    EXPECT_EQ(coins(), 2000.0f);
}

TEST_F(Shop, ABuyTakesThePriceAndUnlocksWithoutPuttingInUseAndTheNextTapPutsItInUse) {
    // Striker 2 costs 200, so 250 covers the price once and leaves 50. A second charge on the next
    // tap could not be paid, and the balance check after it would show any change.
    Prefs::setFloat("PlayerCoin", 250);
    openShop();
    tapAt(striker(2)->gameObject());
    EXPECT_EQ(coins(), 50.0f);
    EXPECT_EQ(hub()->txt_CoinValue->text, "50");
    // 404 is the locked value and 200 the owned one. With 404 as the fallback, a purchase that was
    // never stored reads as locked and fails.
    EXPECT_EQ(Prefs::getInt("ItemStriker_2", 404), 200);
    EXPECT_EQ(Prefs::getInt("strikerEquipped", 0), 0);
    // After the purchase the item is in a middle state: owned, so neither button nor price shows,
    // but not in use, so striker 0 keeps its mark.
    EXPECT_FALSE(on(striker(2)->buy) || on(striker(2)->price) || on(striker(2)->equipped));
    EXPECT_TRUE(on(striker(0)->equipped));

    tapAt(striker(2)->gameObject());
    EXPECT_EQ(Prefs::getInt("strikerEquipped", 0), 2);
    EXPECT_TRUE(on(striker(2)->equipped));
    EXPECT_FALSE(on(striker(0)->equipped));
    EXPECT_EQ(coins(), 50.0f);
}

TEST_F(Shop, ATapWithoutEnoughCoinsChangesNothing) {
    // One coin short of striker 2's price of 200, the closest balance that must still be refused.
    Prefs::setFloat("PlayerCoin", 199);
    openShop();
    // Taken after the shop has opened, so that anything written by the opening itself does not
    // count as a change made by the tap.
    const auto before = storeContents();
    tapAt(striker(2)->gameObject());
    EXPECT_EQ(storeContents(), before);
    EXPECT_TRUE(on(striker(2)->buy) && on(striker(2)->price));
    EXPECT_EQ(hub()->txt_CoinValue->text, "199");
}

TEST_F(Shop, PuckSetsAndBoardsAreBoughtAndPutInUseTheSameWay) {
    // Puck set 2 takes 3000 and board 1 takes the other 3000, so the second purchase also shows
    // that a balance equal to the price is enough.
    Prefs::setFloat("PlayerCoin", 6000);
    openShop(1);
    tapAt(puck(2)->gameObject());
    // The first tap buys and this second one puts the set in use; the boards below get the same
    // pair.
    tapAt(puck(2)->gameObject());
    EXPECT_EQ(coins(), 3000.0f);
    EXPECT_EQ(Prefs::getInt("puckEquipped", 0), 2);
    hub()->showShopView(2);
    run(0.3f);
    tapAt(board(1)->gameObject());
    tapAt(board(1)->gameObject());
    EXPECT_EQ(coins(), 0.0f);
    EXPECT_EQ(Prefs::getInt("ItemBoard_1", 404), 200);
    EXPECT_EQ(Prefs::getInt("boardEquipped", 0), 1);
    EXPECT_TRUE(on(board(1)->equipped));
    EXPECT_FALSE(on(board(0)->equipped));
}

TEST_F(Shop, AnyStoredLockValueButTheLockedOneCountsAsOwned) {
    // 1 is neither the owned value 200 nor the locked value 404. The single tap below must
    // therefore put the board in use at once and leave the 2000 coins alone.
    Prefs::setInt("ItemBoard_3", 1);
    openShop(2);
    EXPECT_FALSE(on(board(3)->buy));
    tapAt(board(3)->gameObject());
    EXPECT_EQ(Prefs::getInt("boardEquipped", 0), 3);
    EXPECT_EQ(coins(), 2000.0f);
}

TEST_F(Shop, TierCoversFollowTheirKeysAndOnlyThePuckTiersAboveTheFirstAreShutByDefault) {
    struct Case {
        const char* key;  // written before the shop opens, or nothing
        int value;
        bool strikerTier2, puckTier2, boardTier2, strikerTier1, boardTier1;  // covers shown
    };
    // Each row changes at most one key and lists the covers expected. In the third row 404 shuts
    // striker tier 2, while puck tier 2 stays covered because its own key is absent.
    const Case cases[] = {
        {nullptr, 0, false, true, false, false, false},
        {"PUCK_TIER_2", 200, false, false, false, false, false},
        {"STRIKER_TIER_2", 404, true, true, false, false, false},
        {"STRIKER_TIER_1", 404, false, true, false, false, false},  // the first striker tier is always open
        {"BOARD_TIER_1", 404, false, true, false, false, true},     // ... but not the first board tier
    };
    for (const Case& c : cases) {
        // The store is emptied before the restart and the key written after it, so no key from the
        // previous row survives and the new one is in place when the shop opens.
        memory = MemoryPreferenceStore{};
        restartGame();
        if (c.key) Prefs::setInt(c.key, c.value);
        openShop();
        auto cover = [&](const std::string& card) { return on(find(card)->transform()->find("TierLocked")->gameObject()); };
        // Covers are looked up whichever list is showing.
        for (auto* l : {shop()->strikerScroll, shop()->pucksScroll, shop()->boardsScroll}) l->setActive(true);
        const std::string what = c.key ? c.key : "fresh";
        EXPECT_EQ(cover("StrikerTier2"), c.strikerTier2) << what;
        EXPECT_EQ(cover("PuckTier2"), c.puckTier2) << what;
        EXPECT_EQ(cover("BoardTier2"), c.boardTier2) << what;
        EXPECT_EQ(cover("StrikerTier1"), c.strikerTier1) << what;
        EXPECT_EQ(cover("BoardTier1"), c.boardTier1) << what;
        // The first puck tier has no column in the table because it is expected open in each row.
        EXPECT_FALSE(cover("PuckTier1")) << what;
    }
}

TEST_F(Shop, NamesTierCaptionsAndQualityBarsFollowTheItemsPlace) {
    openShop();
    // Every item is called by its own name, all of them different.
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) names.insert(striker(i)->txt_Striker->text);
    for (int i = 0; i < 12; ++i) names.insert(puck(i)->txt_Puck->text);
    for (int i = 0; i < 12; ++i) names.insert(board(i)->txt_Board->text);
    // 20 strikers, 12 puck sets and 12 boards make 44. The set drops duplicates, so a name shared
    // within a kind or between kinds would make it smaller.
    EXPECT_EQ(names.size(), 44u);
    EXPECT_EQ(striker(4)->txt_Striker->text, "Crescent Moon");
    EXPECT_EQ(puck(0)->txt_Puck->text, "Classic");
    EXPECT_EQ(board(11)->txt_Board->text, "Ice");
    for (const std::string& n : names) EXPECT_EQ(n.find_first_of("0123456789"), std::string::npos) << n;
    // One striker from each of the five tiers, taken at different places within the tier.
    const std::pair<int, const char*> captions[] = {{0, "STANDARD"}, {4, "MOON"}, {9, "EARTH"}, {13, "SUN"}, {19, "DRAGON"}};
    for (auto [i, caption] : captions) {
        EXPECT_EQ(striker(i)->txt_StrikerType->text, caption) << i;
        // Four strikers share a tier: index 9 gives 9 / 4 + 1 = 3, so each of its three bars must
        // have three slots in the added colour.
        const int tier = i / 4 + 1;
        for (QualitySlots* bar : {striker(i)->powerSlot, striker(i)->aimSlot, striker(i)->timeSlot}) {
            int filled = 0;
            for (Image* s : bar->slots) filled += s->color == bar->addedColor;
            EXPECT_EQ(filled, tier) << i;
        }
    }
    auto header = [&](const std::string& card) { return any(card)->transform()->find("Header")->gameObject()->getComponent<Text>()->text; };
    EXPECT_EQ(header("StrikerTier3"), "STRIKER TIER - 3");
    EXPECT_EQ(header("PuckTier2"), "PUCK TIER - 2");
    EXPECT_EQ(header("BoardTier1"), "BOARD TIER - 1");
}

TEST_F(Shop, OpeningWithATabShowsThatListAndLightsItsTab) {
    openShop(2);
    EXPECT_FALSE(on(shop()->strikerScroll));
    EXPECT_FALSE(on(shop()->pucksScroll));
    EXPECT_TRUE(on(shop()->boardsScroll));
    EXPECT_EQ(shop()->boardsBtn->color, shop()->buttonActiveColor);
    EXPECT_EQ(shop()->strikerBtn->color, shop()->buttonDeactiveColor);
    EXPECT_EQ(shop()->pucksBtn->color, shop()->buttonDeactiveColor);
    hub()->showShopView(7);  // not a list: the lists stay as they are
    EXPECT_TRUE(on(shop()->boardsScroll));
    tap("Pucks");
    EXPECT_TRUE(on(shop()->pucksScroll));
    EXPECT_EQ(shop()->pucksBtn->color, shop()->buttonActiveColor);
    EXPECT_EQ(shop()->boardsBtn->color, shop()->buttonDeactiveColor);
}

TEST_F(Shop, TheShopStaysShutOverTheResults) {
    startHome();
    // The results state is set by hand, without playing a match. The call below must then leave
    // both the view and the screen type untouched.
    hub()->screen_type = SCREEN_TYPE::GAMEOVER;
    hub()->showShopView(0);
    EXPECT_FALSE(on(hub()->shopView));
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::GAMEOVER);
}

TEST_F(Shop, StrikerItemsBeyondThePicturesAreRemovedAtEveryOpening) {
    startHome();
    // Six pictures leave indexes 0 to 5 valid, so items 6 to 19 have to go. The shortened list
    // stays on the manager through both openings.
    hub()->shopManager->strikerSprites.resize(6);
    // Closing the shop drops its cards, so the next opening builds them afresh and has to remove
    // the surplus again; one pass would not show that.
    for (int opening = 0; opening < 2; ++opening) {
        hub()->showShopView(0);
        run(0.2f);
        EXPECT_NE(striker(5), nullptr);
        EXPECT_EQ(striker(6), nullptr);
        EXPECT_EQ(any("StrikerItem_19"), nullptr);
        auto* card2 = any("StrikerTier2")->getComponent<ShopStrikerCard>();
        EXPECT_NE(card2->strikerItemList[1], nullptr);
        // The second tier card holds strikers 4 to 7. Striker 6 is its entry 2, which must be null
        // and not a pointer to the removed item; code walking this list has to allow for null
        // entries.
        EXPECT_EQ(card2->strikerItemList[2], nullptr);
        EXPECT_EQ(striker(5)->txt_Striker->text, "Full Moon");
        tap("Home");
        run(0.2f);
    }
    // Closed, the shop keeps no cards in the long-lived menu.
    EXPECT_EQ(any("StrikerTier1"), nullptr);
    EXPECT_TRUE(hub()->shopManager->shopStrikerCards.empty());
}

TEST_F(Shop, ADragScrollsTheListWithoutPressingTheItemUnderTheFinger) {
    openShop();
    auto* list = shop()->strikerScroll->getComponent<ScrollList>();
    // Makes sure the list has room to move, so the drag below is not cut short by the end of the
    // list.
    ASSERT_GT(list->maxOffset(), 1000.0f);
    // Striker 1 costs 100 and the balance is 2000, so a press that slipped through would buy it
    // and show up in the checks below.
    GameObject* target = striker(1)->gameObject();
    Vec2 p = target->rect()->screenRect().center();
    engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerDown, p.x, p.y));
    engine->tick(menutest::kFrame);
    // Ten moves of 15 pixels, with a frame after each, so the engine sees a gradual drag of 150
    // pixels and not one jump. The finger is lifted where the last move ended.
    for (int i = 1; i <= 10; ++i) {
        engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerMove, p.x, p.y - 15.0f * float(i)));
        engine->tick(menutest::kFrame);
    }
    engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, p.x, p.y - 150));
    engine->tick(menutest::kFrame);
    EXPECT_GT(list->offset(), 150.0f);  // 150 pixels at half scale, and a little glide
    EXPECT_EQ(Prefs::getInt("ItemStriker_1", 404), 404);
    EXPECT_EQ(coins(), 2000.0f);
    // Lets the glide die out before the list is put back to the top, so that the item is at rest
    // when it is tapped.
    run(2.0f);
    // Buttons answer again once the finger is up.
    list->scrollTo(0);
    tapAt(striker(1)->gameObject());
    EXPECT_EQ(Prefs::getInt("ItemStriker_1", 404), 200);
}

TEST_F(Shop, OwnershipAndUseSurviveARestart) {
    Prefs::setFloat("PlayerCoin", 1000);
    openShop();
    tapAt(striker(3)->gameObject());
    tapAt(striker(3)->gameObject());
    // The preference store is kept here, unlike in the tier cover test, so what the new game knows
    // can only come from the stored keys. The 700 below is 1000 less striker 3's 300, charged
    // once.
    restartGame();
    openShop();
    EXPECT_FALSE(on(striker(3)->buy));
    EXPECT_TRUE(on(striker(3)->equipped));
    EXPECT_FALSE(on(striker(0)->equipped));
    EXPECT_EQ(hub()->txt_CoinValue->text, "700");
    // The profile shows the striker in use.
    tap("Profile");
    run(0.5f);
    EXPECT_EQ(hub()->profileManager->row_2A.strikerImage->sprite, "shop/striker/3");
}

TEST_F(Shop, TheComposerPagesUpToItsLastFullPageAndDressesTheBoardShown) {
    openShop(2);
    // The composer's button is at the foot of the board list.
    auto* list = shop()->boardsScroll->getComponent<ScrollList>();
    list->scrollTo(list->maxOffset());
    run(0.1f);
    tapAt(find("BoardMakerButton"));
    run(0.2f);
    ASSERT_TRUE(on(hub()->shopManager->boardsManagerView));
    auto* bm = hub()->shopManager->boardsManagerView->getComponent<BoardsManager>();
    ASSERT_EQ(bm->boardIndexList.size(), 36u);  // 4 bases x 3 designs x 3 mandalas
    // 36 boards at six to a page give six pages; the label counts from 1 while pageIndex counts
    // from 0.
    EXPECT_EQ(bm->pageText->text, "1 / 6");
    // Mandala innermost: the second board of page 0 is base 0, design 0, mandala 1.
    EXPECT_EQ(bm->boardsMakerList[1]->boardMandela->sprite, "composer/mandala/1");
    EXPECT_EQ(bm->boardsMakerList[1]->boardDesign->sprite, "composer/design/0");
    // Ten steps are more than the five available, so this also checks that paging stops at the
    // last page.
    for (int i = 0; i < 10; ++i) bm->nextAction();
    EXPECT_EQ(bm->pageIndex, 5);
    // Page 5 starts at board 30, so its last maker shows board 35 = 3 x 9 + 2 x 3 + 2: base 3,
    // design 2, mandala 2.
    EXPECT_EQ(bm->boardsMakerList[5]->boardBase->sprite, "composer/base/3");
    EXPECT_EQ(bm->boardsMakerList[5]->boardMandela->sprite, "composer/mandala/2");
    EXPECT_FALSE(bm->nextButton->interactable);
    // Maker 4 on this page holds board 34 = 3 x 9 + 2 x 3 + 1, which gives the base 3, design 2
    // and mandala 1 expected from the renderer.
    tapAt(bm->boardsMakerList[4]->gameObject());
    auto* render = find("BoardRenderer")->getComponent<BoardRender>();
    EXPECT_EQ(render->boardBase.picture(), "composer/base/3");
    EXPECT_EQ(render->boardDesign.picture(), "composer/design/2");
    EXPECT_EQ(render->boardMandela.picture(), "composer/mandala/1");
    EXPECT_EQ(render->boardHoles.picture(), "composer/holes");
    // A drag over the composer leaves the board list under it where it was.
    const float before = list->offset();
    // The list was left at its far end, so the drag goes towards larger y, the direction that
    // would lower the offset. Dragged the other way, the list could not move and the check would
    // prove nothing.
    engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerDown, 270, 600));
    engine->tick(menutest::kFrame);
    for (int i = 1; i <= 8; ++i) {
        engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerMove, 270, 600.0f + 30.0f * float(i)));
        engine->tick(menutest::kFrame);
    }
    engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, 270, 840));
    run(0.5f);
    EXPECT_EQ(list->offset(), before);
    for (int i = 0; i < 10; ++i) bm->prevIndex();
    EXPECT_EQ(bm->pageIndex, 0);
    EXPECT_EQ(bm->pageText->text, "1 / 6");
    // Nothing of it is stored.
    EXPECT_FALSE(Prefs::hasKey("boardEquipped"));
    EXPECT_FALSE(bm->prevButton->interactable);
    EXPECT_TRUE(bm->nextButton->interactable);
    // Closing the shop closes the composer inside it; the shop opens on its lists next time.
    tap("Home");
    hub()->showShopView(2);
    EXPECT_FALSE(on(hub()->shopManager->boardsManagerView));
}

// Works on a bare BoardsManager without the menu, so creating the index list and paging must cope
// with makers that are null.
TEST(BoardComposer, TheLastPageIsTheLastFullOne) {
    struct Case {
        int bases, designs, mandalas, makers, lastPage;
    };
    // The last page is boards / makers - 1, rounded down and never below 0. 3 x 3 x 3 = 27 boards
    // with 6 makers gives 4 - 1 = 3, and the three boards left over are not paged to. With 8, 1 or
    // 0 boards the answer is page 0.
    const Case cases[] = {{4, 3, 3, 6, 5}, {2, 2, 2, 6, 0}, {1, 1, 1, 6, 0}, {3, 3, 3, 6, 3}, {0, 3, 3, 6, 0}};
    for (const Case& c : cases) {
        BoardsManager bm;
        bm.boardBase.assign(size_t(c.bases), "b");
        bm.designs.assign(size_t(c.designs), "d");
        bm.mandelas.assign(size_t(c.mandalas), "m");
        bm.boardsMakerList.assign(size_t(c.makers), nullptr);
        bm.createBoardIndexList();
        EXPECT_EQ(bm.lastPage(), c.lastPage) << c.bases << "x" << c.designs << "x" << c.mandalas;
        // Twenty steps exceed the largest last page in the table, 5, so each case runs into its
        // stop.
        for (int i = 0; i < 20; ++i) bm.nextAction();
        EXPECT_EQ(bm.pageIndex, c.lastPage);
        // A page starting there still has a board for every maker, or it is the only page.
        EXPECT_TRUE(bm.startIndex + c.makers <= int(bm.boardIndexList.size()) || bm.pageIndex == 0);
    }
}
