#pragma once
// A real match on a phone (or the desktop) whose ads SDK is the phone stand-in, stepped on the
// engine's clock.
#include "tests/game/GameFixture.h"

#include "platform/AdsSdk.h"
#include "platform/PhoneAdsSdk.h"
#include "platform/Platform.h"
#include "services/AdsController.h"
#include "services/AdsOverlay.h"
#include "services/AppController.h"

namespace adstest {

class AdsFixture : public testing_game::GameFixture {
protected:
    engine::PhoneAdsSdk phone;

    void TearDown() override {
        GameFixture::TearDown();
        engine::AdsSdk::install(nullptr);
        engine::Platform::set(engine::RuntimePlatform::Desktop);
    }
    void as(engine::RuntimePlatform p) {
        engine::Platform::set(p);
        engine::AdsSdk::install(&phone);
    }
    AdsController& ads() { return AdsController::Instance(); }
    AppController& app() { return *AppController::Instance; }
    int& counter() { return LocalStorage::getInstance().showAdInGameCounter; }
    int interstitialsShown() { return phone.showsAsked(engine::AdFormat::Interstitial); }
    bool presenting(engine::AdFormat f) {
        auto p = phone.presenting();
        return p && p->format == f;
    }
    // The player taps the close button of the full-screen ad.
    void closeAd() {
        AdsOverlay* overlay = engine->findObject("AdsCanvas")->getComponent<AdsOverlay>();
        overlay->closeFullScreenAd();
        frames(1);
    }
    // The shot ends and the person's next turn is handed out.
    void nextTurn() {
        endShot();
        run(1.6);
    }
    // A new match with the same settings, as "play again" starts one.
    void newMatch() {
        engine->loadScene("Game2");
        frames(1);
        gm = engine->findObject("GameManager")->getComponent<GameManager>();
        run(2.0);
    }
};

}  // namespace adstest
