#pragma once
// A headless game with the real menu scenes and a stand-in match scene, stepped on the game clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "menus/widgets/Global_Topbar.h"
#include "menus/popups/PopupManager.h"
#include "menus/home/UI_Manager.h"
#include "platform/Engine.h"
#include "platform/OsServices.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "menus/home/DataManager.h"
#include "progress/LocalStorage.h"
#include "progress/MatchSummary.h"
#include "scenes/Scenes.h"

namespace menutest {

constexpr float kFrame = 1.0f / 60.0f;

// What the stand-in match saw of the match settings when it started.
struct MatchSeen {
    int starts = 0;
    GAME_MODE mode = GAME_MODE::LOCAL;
    bool freeStyle = true;
    bool international = false;  // as the match is launched
    int selectedLevel = 0;
    std::string playerName, guestName;
};

// Starts like the match does: counts the match, reads the settings, lifts the loading cover.
struct StandInMatch : engine::Component {
    MatchSeen* seen = nullptr;
    void start() override {
        LocalStorage& ls = LocalStorage::getInstance();
        ls.incrementTotalGamesPlayed();
        ++seen->starts;
        seen->mode = ls.game_Mode;
        seen->freeStyle = ls.isFreeStyle;
        seen->international = ls.matchLaunch().international;
        seen->selectedLevel = ls.selectedLevel;
        if (DataManager* dm = DataManager::instance) {
            seen->playerName = dm->playerData.matchPlayerName();
            seen->guestName = dm->playerData.guestName;
        }
        if (UI_Manager* ui = UI_Manager::instance) ui->popups->hideLoading();
    }
};

// Registers a clip of 441 zero samples under the given name, built only when the callback is
// called, so a sound can be played and logged without real audio data.
inline void silentClip(const std::string& name) {
    engine::Resources::instance().addClip(name, [] {
        engine::AudioClip c;
        c.samples.assign(441, 0);
        return c;
    });
}

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The store and the services go in first, because the scenes and LocalStorage reach them
        // through global access points. store() is virtual, so a derived fixture can put another
        // store here.
        engine::Prefs::install(store());
        engine::OsServices::install(&os);
        LocalStorage::resetForTests();
        engine::Random::seed(11);
        assets::registerAll(engine::Resources::instance());
        for (const char* c : {"Sounds/music_background", "Sounds/sfx2_buttonClick", "Sounds/sfx_WinMusic",
                              "Sounds/sfx_loseRain", "Sounds/sfx_starEarned1", "Sounds/sfx_starEarned2",
                              "Sounds/sfx_starEarned3", "Sounds/sfx_cardplace"})
            silentClip(c);
        makeEngine();
    }
    void makeEngine() {
        engine = std::make_unique<engine::Engine>();
        scenes::registerAll(*engine);
        // The callback keeps `this` and later hands out the address of `seen`, so the engine must
        // not outlive the fixture; TearDown destroys it while the fixture still stands.
        engine->registerScene("Game2", [this](engine::Scene& s) {
            // The match scene brings its own hub, as the real one does; the first hub stays.
            s.createObject("DataManager")->addComponent<DataManager>();
            // ... and its own popups with a loading cover that is up until the match starts.
            engine::GameObject* canvas = scenes::makeCanvas(s, "GameCanvas");
            auto* pm = canvas->addComponent<PopupManager>();
            pm->loadingPop = scenes::makePanel(s, "LoadingCover", canvas->transform(), {0, 0, 0, 1});
            s.createObject("GameManager")->addComponent<StandInMatch>()->seen = &seen;
        });
    }
    // Quits and starts the game again over the same store.
    void restartGame() {
        // The old engine is destroyed before LocalStorage is reset and a new engine built.
        // `memory`, `os` and `seen` are left alone, so preferences, opened links and the match
        // count carry over.
        engine.reset();
        LocalStorage::resetForTests();
        makeEngine();
    }
    void TearDown() override {
        // The engine goes first, so that nothing running during its destruction finds the store or
        // the services already removed.
        engine.reset();
        engine::Prefs::install(nullptr);
        engine::OsServices::install(nullptr);
        LocalStorage::resetForTests();
    }
    virtual engine::PreferenceStore* store() { return &memory; }

    void start(const std::string& scene = "Home2") {
        engine->loadScene(scene);
        engine->tick(kFrame);
    }
    void run(float seconds) {
        // Rounds to the nearest frame, so 0.2 s gives 12 frames even if the float division lands
        // just under 12, where a plain cast would give 11.
        int frames = int(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine->tick(kFrame);
    }
    std::string sceneName() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }

    // Shown in the running scenes.
    engine::GameObject* find(const std::string& name) const { return engine->findObject(name); }
    bool shown(const std::string& name) const { return find(name) != nullptr; }
    // Takes null as not shown, and also counts an object as hidden when a parent is inactive.
    bool shown(engine::GameObject* g) const { return g && g->activeInHierarchy(); }

    // The object's own Text wins, even when empty. Otherwise the first active direct child with a
    // non-empty text is used; deeper descendants are not searched.
    static std::string textOf(engine::GameObject* g) {
        if (auto* t = g->getComponent<engine::Text>()) return t->text;
        for (auto* c : g->transform()->children())
            if (auto* t = c->gameObject()->getComponent<engine::Text>(); t && c->gameObject()->activeInHierarchy() && !t->text.empty())
                return t->text;
        return "";
    }
    // The shown, interactable control that reads `text`, as a player would find it.
    engine::GameObject* control(const std::string& text) const {
        // The first match in the engine's order wins when several controls read the same; null
        // means none can be used.
        for (engine::GameObject* g : engine->allObjects()) {
            if (!g->activeInHierarchy() || !g->rect()) continue;
            auto* sel = g->getComponent<engine::Selectable>();
            if (sel && sel->isInteractable() && textOf(g) == text) return g;
        }
        return nullptr;
    }
    // The events carry only the centre point and not the object, so the engine itself decides what
    // is hit there. Press and release get a frame each.
    void tapAt(engine::GameObject* g) {
        ASSERT_NE(g, nullptr);
        engine::Vec2 p = g->rect()->screenRect().center();
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerDown, p.x, p.y));
        engine->tick(kFrame);
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerUp, p.x, p.y));
        engine->tick(kFrame);
    }
    void tap(const std::string& text) {
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        engine::GameObject* g = control(text);
        ASSERT_NE(g, nullptr) << "no control \"" << text << "\"";
        tapAt(g);
    }
    void key(const std::string& name) {
        engine->handleEvent(engine::InputEvent::keyDown(name));
        engine->tick(kFrame);
    }
    // Home with the tutorial already done, settled after its intro.
    void startHome() {
        // Written before the scene loads, so that the home scene finds the tutorial done when it
        // starts.
        engine::Prefs::setString("tutorialShown", "1");
        start("Home2");
        run(1.0f);
    }

    // A match from the home menu ends the way the match end brings the results up, and they settle.
    void showResults(GAME_MODE mode, TURN winner, int reward = 0, int level = 0, int stars = 0,
                     std::optional<MatchSummary> summary = std::nullopt) {
        ui()->startQuickMatch();
        run(0.2f);
        ls().setGameoverParams(mode, winner, 0, 0, 0, reward, level, stars);
        if (mode == GAME_MODE::CHALLENGE && winner == TURN::PLAYER_1) ls().lastGameInfo->nextLevel = level + 1;
        ls().lastMatchSummary = summary;
        UI_Manager::showGameOverScreen();
        run(5.0f);
    }

    // The four result screens, each with the figures a real match would leave.
    struct ResultCase {
        const char* name;
        GAME_MODE mode;
        TURN winner;
        int reward, level, stars;
        std::optional<MatchSummary> summary;
    };
    static std::vector<ResultCase> resultCases() {
        MatchSummary figures;
        figures.p1.blacks = 4;
        figures.p1.whites = 5;
        figures.p1.queen = true;
        figures.p1.fouls = 1;
        figures.p1.shots = 12;
        figures.p2.blacks = 3;
        figures.p2.whites = 2;
        figures.p2.fouls = 2;
        figures.p2.shots = 11;
        return {{"a win against the computer", GAME_MODE::CPU, TURN::PLAYER_1, 50, 0, 0, figures},
                {"a loss against the computer", GAME_MODE::CPU, TURN::PLAYER_2, 0, 0, 0, figures},
                {"a level cleared", GAME_MODE::CHALLENGE, TURN::PLAYER_1, 100, 3, 3, std::nullopt},
                {"a level failed", GAME_MODE::CHALLENGE, TURN::PLAYER_2, 0, 3, 0, std::nullopt}};
    }
    void showResults(const ResultCase& r) { showResults(r.mode, r.winner, r.reward, r.level, r.stars, r.summary); }

    // Looked up at each call, so it stays right after restartGame() has replaced the objects.
    UI_Manager* ui() const { return UI_Manager::instance; }
    DataManager* hub() const { return DataManager::instance; }
    LocalStorage& ls() const { return LocalStorage::getInstance(); }
    engine::Text* text(const std::string& name) const {
        engine::GameObject* g = find(name);
        return g ? g->getComponent<engine::Text>() : nullptr;
    }

    // Declared ahead of the engine, as is `os`, so that members are destroyed in an order where
    // both outlive it.
    engine::MemoryPreferenceStore memory;
    engine::RecordingOsServices os;
    std::unique_ptr<engine::Engine> engine;
    MatchSeen seen;
};

}  // namespace menutest
