#pragma once
// The real home menu with its rewards view, on a clock the test moves.
#include "tests/menus/MenuTestSupport.h"

#include "match/GameInfoBanner.h"
#include "menus/rewards/CoinFlyer.h"
#include "menus/rewards/RewardManager.h"
#include "menus/rewards/TimerMasterController.h"
#include "platform/AdsSdk.h"
#include "platform/PhoneAdsSdk.h"
#include "platform/Platform.h"
#include "platform/WallClock.h"
#include "progress/DateTimeCode.h"
#include "progress/ProgressService.h"

namespace rewardtest {

inline engine::WallClock::TimePoint at(int day, int hour, int minute = 0, int second = 0) {
    return *DateTimeCode::fromLocal({2026, 3, day, hour, minute, second, 0});
}

class RewardsFixture : public menutest::MenuFixture {
protected:
    engine::ManualWallClock clock{at(1, 10)};

    void SetUp() override {
        MenuFixture::SetUp();
        engine::WallClock::install(&clock);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        engine::WallClock::install(nullptr);
        engine::AdsSdk::install(nullptr);
        engine::Platform::set(engine::RuntimePlatform::Desktop);
    }
    // Plays as an Android phone whose ads load in a second and a half.
    void asAndroid() {
        engine::Platform::set(engine::RuntimePlatform::Android);
        engine::AdsSdk::install(&phone);
    }

    // Long waits on the menu in whole-second frames (the cooldown counts game time).
    void idle(float seconds) {
        for (int i = 0; i < int(seconds); ++i) engine->tick(1.0f);
    }

    RewardManager* rewards() const {
        engine::GameObject* g = engine->findObject("Rewards");
        return g ? g->getComponent<RewardManager>() : nullptr;
    }
    TimerMasterController* timer() const { return rewards()->timerMasterController; }
    RewardItem& cardAt(int i) const { return rewards()->rewardItemsList.at(size_t(i)); }
    // The card's take button shows and takes a tap.
    bool takeable(int i) const {
        const RewardItem& c = cardAt(i);
        return c.collectBtn->gameObject()->activeInHierarchy() && c.collectBtn->isInteractable();
    }
    bool takenMark(int i) const { return cardAt(i).collectedBtn->activeInHierarchy(); }
    void openRewards() {
        if (rewards()->isShown()) rewards()->hideRewardsView();
        run(0.4f);
        tap("Rewards");
        run(0.6f);
        ASSERT_TRUE(rewards()->isShown());
    }
    void take(int i) {
        ASSERT_TRUE(takeable(i)) << "card " << i + 1;
        tapAt(cardAt(i).collectBtn->gameObject());
    }
    // The close button of the video on screen, as a player taps it.
    void closeVideo() {
        engine::GameObject* video = find("RewardedVideoAd");
        ASSERT_NE(video, nullptr);
        tapAt(video->transform()->find("AdCloseButton")->gameObject());
    }
    std::string alert() const {
        GameInfoBanner* b = hub()->alertBanner;
        return b && b->isBannerShown ? b->msgText->text : "";
    }
    void clearAlert() {
        if (GameInfoBanner* b = hub()->alertBanner) b->hideInfoBanner();
    }
    float coins() const { return ProgressService::instance().coins(); }
    int flyingCoins() const {
        int n = 0;
        for (engine::GameObject* g : engine->allObjects())
            if (g->getComponent<CoinFlyer>()) ++n;
        return n;
    }

    engine::PhoneAdsSdk phone;
};

}  // namespace rewardtest
