#pragma once
// A real game scene, headless, on the engine's own clock.
#include <gtest/gtest.h>

#include <string>

#include "app/Backends.h"
#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "menus/popups/ToastController.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "progress/LocalStorage.h"
#include "scenes/GameSceneOptions.h"
#include "scenes/Scenes.h"
#include "assets/Assets.h"
#include "levels/LevelSet.h"
#include "striker/ComputerStriker.h"
#include "striker/StrikerController.h"
#include "striker/StrikerTouch.h"

namespace testing_game {

constexpr float kFrame = 1.0f / 60.0f;

struct MatchSetup {
    GAME_MODE mode = GAME_MODE::LOCAL;
    bool freestyle = true;
    bool international = false;  // with freestyle false: a game of boards
    std::optional<std::vector<scenes::LayoutEntry>> layout;
    int width = 540, height = 960;
    bool tuning = false;  // the testers' physics panel, as --tuning gives it
    int level = 0;        // a CHALLENGE match plays this level of its family
    LEVEL_FROM levelFrom = LEVEL_FROM::ORIGINAL;
    std::string scene = "Game2";  // the scene the game starts in
    std::string physics;          // the backend, as --physics names it; empty: the default
    std::optional<OnlineRoomInfo> onlineRoom;  // an online match in this room
    static MatchSetup ofLevel(int level, LEVEL_FROM family = LEVEL_FROM::ORIGINAL) {
        MatchSetup m = of(GAME_MODE::CHALLENGE);
        m.level = level;
        m.levelFrom = family;
        return m;
    }
    static MatchSetup of(GAME_MODE mode, bool freestyle = true) {
        MatchSetup m;
        m.mode = mode;
        m.freestyle = freestyle;
        return m;
    }
};

class GameFixture : public ::testing::Test {
protected:
    engine::MemoryPreferenceStore prefs;
    std::unique_ptr<engine::Engine> engine;
    GameManager* gm = nullptr;

    void TearDown() override {
        engine.reset();
        if (levelsReplaced_) useLevels("", "");  // other tests see no levels, as in a build without them
        engine::Time::reset();
        engine::Resources::instance().setClipSamplesNeeded(true);
        scenes::gameSceneOptions() = {};
        engine::Prefs::install(nullptr);
    }

    // The record the game plays on: in memory, unless a test puts it on a disk.
    virtual engine::PreferenceStore* store() { return &prefs; }

    void startMatch(const MatchSetup& m) {
        engine::Prefs::install(store());
        LocalStorage::resetForTests();
        LocalStorage& ls = LocalStorage::getInstance();
        ls.resetLocalStorage();
        ls.game_Mode = m.mode;
        ls.isFreeStyle = m.freestyle;
        ls.isInternational = m.international;
        ls.selectedLevel = m.level;
        ls.levelFrom = m.levelFrom;
        ls.isOnlineMatch = m.onlineRoom.has_value();
        ls.roomSelected = m.onlineRoom;
        scenes::gameSceneOptions() = {};
        scenes::gameSceneOptions().layout = m.layout;
        scenes::gameSceneOptions().tuning = m.tuning;
        engine::Random::seed(1234);
        static bool assetsReady = false;
        if (!assetsReady) {
            assets::registerAll(engine::Resources::instance());
            assetsReady = true;
        }
        engine::Resources::instance().setClipSamplesNeeded(false);
        engine = std::make_unique<engine::Engine>(engine::Engine::Config{m.width, m.height});
        engine->setPhysicsFactory(app::physicsFactory(m.physics));
        scenes::configureEngine(*engine);
        scenes::registerAll(*engine);
        engine->loadScene(m.scene);
        gm = m.scene == "Game2" ? engine->findObject("GameManager")->getComponent<GameManager>() : nullptr;
        frames(1);
    }
    // The match scene of now, after a menu or a results screen loaded it.
    GameManager* matchController() {
        engine::GameObject* g = engine->findObject("GameManager");
        gm = g ? g->getComponent<GameManager>() : nullptr;
        return gm;
    }

    // The level files the game reads, one level per line (the first line is never played).
    void useLevels(const std::string& challenge, const std::string& skillShots) {
        engine::Resources::instance().addText(LevelSet::CHALLENGE_RESOURCE, challenge);
        engine::Resources::instance().addText(LevelSet::SKILL_SHOT_RESOURCE, skillShots);
        LevelSet::reload(LEVEL_FROM::ORIGINAL);
        LevelSet::reload(LEVEL_FROM::SKILL_SHOT);
        levelsReplaced_ = true;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->tick(kFrame);
    }
    void run(double seconds) { frames(int(std::lround(seconds / kFrame))); }

    CoinController* man(int index) { return gm->coinList().at(size_t(index))->getComponent<CoinController>(); }
    // A man's index in the match: its place among the men in play.
    int indexOf(const CoinController* c) {
        const auto& men = gm->coinList();
        auto it = std::find(men.begin(), men.end(), c->gameObject());
        return it == men.end() ? -1 : int(it - men.begin());
    }
    CoinController* firstOfType(int type, int skip = 0) {
        for (auto* g : gm->coinList())
            if (auto* c = g->getComponent<CoinController>(); c && c->coinType == type && c->isCoinActive && skip-- == 0) return c;
        return nullptr;
    }
    // A man drops into a pocket, as the pocket trigger would tell it.
    void pocket(CoinController* c, const std::string& pocketName = "PT3") {
        engine::GameObject* p = engine->findObject(pocketName);
        engine::ColliderHit hit{p, p ? p->getComponent<engine::Collider>() : nullptr, "PocketTrigger", pocketName, {}};
        c->onTriggerEnter(hit);
    }
    StrikerController* striker(int player) { return gm->striker(player); }
    // Who plays a striker: the computer's turn with it, a person's hand on it.
    static ComputerStriker* computerOf(StrikerController* s) { return s->getComponent<ComputerStriker>(); }
    static StrikerTouch* touchOf(StrikerController* s) { return s->getComponent<StrikerTouch>(); }
    // A shot of the player on turn ends: released (if it was not yet) and, once everything is still,
    // reported by the striker.
    void endShot() {
        // Before the turn is handed out and while the striker glides onto its baseline nobody can
        // shoot: wait for it, as a player would.
        auto waiting = [&] {
            auto p = gm->match().phase;
            return p == rules::TurnPhase::NotStarted || p == rules::TurnPhase::HandedOut || p == rules::TurnPhase::Passed;
        };
        for (int i = 0; i < 240 && waiting(); ++i) frames(1);
        TURN t = gm->currentPlayerTurn();
        if (gm->match().phase == rules::TurnPhase::Aiming) gm->strikerReleased(t, false);
        striker(t == TURN::PLAYER_2 ? 2 : 1)->changePlayerTurn();
    }
    // The game screen's parts, by the names the scene gives them, shown or not.
    engine::GameObject* object(const std::string& name) {
        for (engine::GameObject* g : engine->allObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
    template <class T> T* view(const std::string& name) {
        engine::GameObject* g = object(name);
        return g ? g->getComponent<T>() : nullptr;
    }
    GameInfoBanner* banner(const std::string& name) { return view<GameInfoBanner>(name); }
    ToastController* toaster() { return view<ToastController>("Toast"); }
    CheersManager* cheers() { return view<CheersManager>("Cheers"); }
    std::string turnBanner() { return shownText(banner("GameInfoBanner")); }
    std::string errorBanner() { return shownText(banner("ErrorInfoBanner")); }
    std::string toast() { return toaster()->bgImg->activeSelf() ? toaster()->textValue->text : ""; }
    PlayerManager* players() { return view<PlayerManager>("PlayerManager"); }
    // The opening: the seating popup of a local match is answered and the first turn handed out.
    void openLocalMatch() {
        gm->setOppositeNoRotation();
        run(2.0);
    }

private:
    static std::string shownText(GameInfoBanner* b) { return b->isBannerShown ? b->msgText->text : ""; }
    bool levelsReplaced_ = false;
};

inline std::vector<scenes::LayoutEntry> layoutOf(std::initializer_list<std::tuple<float, float, int>> men) {
    std::vector<scenes::LayoutEntry> out;
    for (auto& [x, z, t] : men) out.push_back({{x, 0.25f, z}, t});
    return out;
}

}  // namespace testing_game
