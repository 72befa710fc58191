#pragma once
#include <chrono>
// Scenes and music of the menus, the match launchers, and the checks that run when the menu comes
// up (tutorial, update, rate-us). One per run: a second copy removes itself.
#include <functional>
#include <vector>

#include "menus/widgets/MenuTypes.h"
#include "platform/Components.h"
#include "platform/MusicPlayer.h"
#include "platform/UI.h"

class DataManager;
class ExitManager;
class HowToPages;
class PopupManager;
class ProfileManager;

class UI_Manager : public engine::Component {
public:
    static inline UI_Manager* instance = nullptr;

    engine::GameObject* mainCanvas = nullptr;  // the menu canvas
    engine::GameObject* mainMenu = nullptr;    // the home view on it
    DataManager* dataManager = nullptr;
    engine::GameObject* loadingView = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::MusicPlayer* music = nullptr;  // the run's music, handed in by the scene
    static constexpr float kMenuMusicVolume = 0.2f;
    engine::ClipPtr menuMusic;
    engine::ClipPtr buttonClickClip;
    GAME_STATE game_state = GAME_STATE::HOME;
    engine::Image* localP1Img = nullptr;
    engine::Image* localP2Img = nullptr;
    engine::InputField* input_p1 = nullptr;
    engine::InputField* input_p2 = nullptr;
    ExitManager* exitManager = nullptr;
    PopupManager* popups = nullptr;    // the menu's popups, over every scene
    HowToPages* howToPages = nullptr;  // the how-to-play pages
    ProfileManager* profile = nullptr;  // the profile popup takes the keys while it shows
    // Canvases that live as long as the menu does.
    std::vector<engine::GameObject*> menuCanvases;
    // Steps tried first by the back key: each closes what it shows and says so.
    std::vector<std::function<bool()>> backSteps;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    bool animates() const override { return false; }  // keys and fields: in frames input brings
    void onDestroy() override;

    void playMenuMusic();
    // Scene changes; they work without a menu too (a scene started from the command line).
    static void showGameScreen();
    static void showHomeScreen();
    static void showGameOverScreen();
    void hideMainCanvas();
    void showMainCanvas();
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);

    // Match launchers.
    void startQuickMatch();
    void startPracticeMatch();
    void startAiMatch();
    void startLocalMultiplayer();
    void freeStyleSelected();
    void blackWhiteSelected();
    void internationalSelected();  // a game of boards to 25 points

    // Checks when the menu comes up.
    void checkShowTutorial();
    void checkUpdates();
    void rateUsCheck();
    void rateUsAction();
    void hideRateUs();

    // The home view's elements come in (drives Constants::btnAnimValue and gameNamePos).
    void playIntro();

private:
    int updateChecksWaited_ = 0;  // the update check waits a little for the remote configuration
    std::chrono::steady_clock::time_point firstUpdateCheck_{};
    void beginLaunch();
    void handleKeys();
    bool onBack();
    bool onConfirm();
    bool fieldWasFocused_ = false;
};
