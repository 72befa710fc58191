// The two wheels: the reward wheel always stops exactly on the prize it drew, whatever angle it
// started from; the colour wheel gives one free spin per opening and counts it in the store.
#include "tests/rewards/RewardsFixture.h"

#include <cmath>

#include "menus/rewards/SpinWheelPopup.h"
#include "menus/rewards/SpinWheelWidget.h"
#include "menus/rewards/WheelAnimator.h"
#include "menus/rewards/WheelMenuController.h"
#include "platform/Random.h"

using namespace engine;
using namespace rewardtest;

namespace {
// Opens the two wheel popups from the rewards view by tapping, advances game time in steps with
// run, and compares the controller's own account of a spin with what is on screen or stored. The
// drawn prize is read straight after the tap, so later checks can hold the final angle, the icon
// under the pointer and the prize popup against it. The colour wheel is followed through its
// stored spin count and date and its animator's triggers. The last test closes the layers one by
// one with the escape key.
struct Wheels : RewardsFixture {
    WheelMenuController* wheel() {
        // Closed wheels must be found too: the back-key test asks this one for its active state
        // after it has shut.
        for (GameObject* g : engine->allObjects())
            if (auto* w = g->getComponent<WheelMenuController>()) return w;
        return nullptr;
    }
    // The prize whose picture is nearest the pointer above the wheel.
    int prizeUnderPointer(WheelMenuController* w) {
        // Works from screen positions alone, without itemNumber or the angle, so icons laid out in
        // the wrong order would show up even when the angle is right.
        Vec2 pointer = w->_imgFocusLine->gameObject()->rect()->screenRect().center();
        int best = -1;
        float bestD = 1e30f;
        for (size_t k = 0; k < w->_imgRewards.size(); ++k) {
            Vec2 c = w->_imgRewards[k]->gameObject()->rect()->screenRect().center();
            float d = std::hypot(c.x - pointer.x, c.y - pointer.y);
            if (d < bestD) bestD = d, best = int(k);
        }
        return best;
    }
};
}  // namespace

TEST_F(Wheels, EverySpinStopsExactlyOnTheDrawnPrizeAndShowsIt) {
    startHome();
    openRewards();
    tap("Lucky Wheel");
    run(0.5f);
    WheelMenuController* w = wheel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->anglePerItem, 45.0f);
    int seen = 0;
    for (int spin = 0; spin < 8; ++spin) {
        // Hides the popup left by the previous spin; otherwise the checks below that it is still
        // hidden would fail from the second round on.
        w->_goRewardPopup->setActive(false);
        const float before = w->wheelAngle();
        tap("Spin");
        EXPECT_TRUE(w->spinning);
        const int prize = w->itemNumber;
        // One bit per prize: prize 3 sets bit 3, value 8, and drawing it again changes nothing.
        seen |= 1 << prize;
        // A second tap while it turns changes nothing.
        w->TurnWheel();
        EXPECT_EQ(w->itemNumber, prize);
        run(1.5f);
        EXPECT_NE(w->wheelAngle(), before);
        EXPECT_FALSE(w->_goRewardPopup->activeSelf());
        EXPECT_FALSE(w->_btnTapToClose->isInteractable()) << "no closing mid-spin";
        // 3.1 s after the tap the wheel has stopped, but the popup's 0.4 s delay is still running.
        run(1.6f);
        EXPECT_FALSE(w->spinning);
        // The angle is absolute, five full turns plus the prize's own: prize 3 gives 135 + 1800 =
        // 1935 from any start. Multiples of 45 are exact in a float, so plain equality holds.
        EXPECT_EQ(w->wheelAngle(), 45.0f * float(prize) + 1800.0f) << "spin " << spin;
        EXPECT_EQ(prizeUnderPointer(w), prize);
        EXPECT_FALSE(w->_goRewardPopup->activeSelf()) << "the prize shows 0.4 s after the stop";
        run(0.5f);
        EXPECT_TRUE(w->_goRewardPopup->activeSelf());
        EXPECT_EQ(w->_imgRewardIcon->sprite, w->_imgRewards[size_t(prize)]->sprite);
        EXPECT_TRUE(w->TurnButton->isInteractable());
    }
    EXPECT_GT(__builtin_popcount(seen), 2) << "the draws spread over the prizes";
    // Nothing was paid.
    EXPECT_EQ(coins(), 2000.0f);
}

TEST_F(Wheels, TheColourWheelGivesOneFreeSpinPerOpeningAndCountsIt) {
    startHome();
    // A leftover count of 6 shows that opening the popup resets it to 0. The default of -1 below
    // tells a missing key from a stored zero.
    Prefs::setInt(SpinWheelPopup::numSpinsKey, 6);
    openRewards();
    tap("Colour Wheel");
    run(0.5f);
    GameObject* popup = find("ColourWheelPopup");
    ASSERT_NE(popup, nullptr);
    auto* p = popup->getComponent<SpinWheelPopup>();
    EXPECT_TRUE(p->isFreeSpin);
    EXPECT_EQ(Prefs::getInt(SpinWheelPopup::numSpinsKey, -1), 0);
    EXPECT_FALSE(p->costText->gameObject()->activeSelf());
    EXPECT_EQ(p->blueDarkItem->amountText->text, "100");
    EXPECT_EQ(p->blueLightItem->amountText->text, "2,000");

    // Set before the tap, because the spin stores this time, month first.
    clock.set(at(1, 14, 5, 9));
    tap("Spin");
    EXPECT_TRUE(p->isSpinning);
    EXPECT_EQ(Prefs::getInt(SpinWheelPopup::numSpinsKey, -1), 1);
    EXPECT_EQ(Prefs::getString(SpinWheelPopup::dateLastSpinKey, ""), "03/01/2026 14:05:09");
    auto* anim = popup->transform()->find("Bg/Wheel")->gameObject()->getComponent<WheelAnimator>();
    ASSERT_EQ(anim->triggered.size(), 1u);
    EXPECT_EQ(anim->triggered[0], SpinWheelPopup::triggerOf(p->selectedItem));
    run(4.5f);
    const float angle = anim->transform()->localEulerAngles().z;
    // Whole turns are dropped before comparing: item 3 must rest at 135 degrees.
    EXPECT_NEAR(std::fmod(angle, 360.0f), 45.0f * float(p->selectedItem), 0.01f);
    // One spin per opening, and nothing paid.
    tap("Spin");
    EXPECT_EQ(Prefs::getInt(SpinWheelPopup::numSpinsKey, -1), 1);
    EXPECT_EQ(anim->triggered.size(), 1u);
    EXPECT_EQ(coins(), 2000.0f);

    // Closed and opened again: a new free spin.
    tapAt(popup->transform()->find("Bg/CloseButton")->gameObject());
    run(1.0f);
    EXPECT_FALSE(shown("ColourWheelPopup"));
    tap("Colour Wheel");
    run(0.5f);
    ASSERT_TRUE(shown("ColourWheelPopup"));
    EXPECT_EQ(Prefs::getInt(SpinWheelPopup::numSpinsKey, -1), 0);
    tap("Spin");
    EXPECT_EQ(Prefs::getInt(SpinWheelPopup::numSpinsKey, -1), 1);
}

TEST_F(Wheels, BackClosesTheWheelsThenTheViewBeforeAskingToQuit) {
    startHome();
    openRewards();
    tap("Lucky Wheel");
    run(0.5f);
    ASSERT_TRUE(wheel()->gameObject()->activeInHierarchy());
    key("escape");
    run(0.5f);
    EXPECT_FALSE(wheel()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(rewards()->isShown());
    key("escape");
    run(0.5f);
    EXPECT_FALSE(rewards()->isShown());
    // Each press was used up by the layer it closed, so neither reached the quit prompt.
    EXPECT_FALSE(shown("ExitPopup"));
}
