/*
 * Runs the menu as one object that outlives scene changes, and moves the program between the home,
 * game and results scenes. awake settles which instance stays, and the static scene switches work
 * through it. A launcher resets LocalStorage, writes the game mode and then calls showGameScreen,
 * in that order. game_state decides whether the menu's music may play, so it is set before
 * playMenuMusic is called. Esc and Enter go to whatever is open, tested in a fixed order.
 */
#include "menus/home/UI_Manager.h"

#include <chrono>

#include "menus/popups/CoinsPopup.h"
#include "services/AppController.h"

#include "menus/popups/ExitManager.h"
#include "menus/popups/HowToPages.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/ProfileManager.h"
#include "menus/popups/TutorialManager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/OsServices.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progress/Constants.h"
#include "menus/home/DataManager.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"
#include "progress/SoundSettings.h"

using namespace engine;

namespace {
const char* const kHome = "Home2";
const char* const kGame = "Game2";
const char* const kOver = "SceneOver";

bool activeSceneIs(const char* name) {
    Scene* s = Engine::current().activeScene();
    return s && s->name() == name;
}
bool shown(GameObject* g) { return g && g->activeSelf(); }
bool shown(Component* c) { return c && c->gameObject()->activeSelf(); }
DataManager* hubOf(UI_Manager* ui) { return ui && ui->dataManager ? ui->dataManager : DataManager::instance; }
}  // namespace

// The first menu to wake keeps the place. A later one destroys its own canvases along with itself,
// since they are separate objects that would otherwise stay beside the surviving menu's.
void UI_Manager::awake() {
    if (instance && instance != this) {
        for (GameObject* g : menuCanvases) GameObject::destroy(g);
        GameObject::destroy(gameObject());
        return;
    }
    instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
    for (GameObject* g : menuCanvases) GameObject::dontDestroyOnLoad(g);
}

// A duplicate is destroyed too, and must not clear the pointer to the menu that stays.
void UI_Manager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Manager::start() {
    if (instance != this) return;
    Debug::require(popups, "the menu without its popups");
    Debug::require(music, "the menu without the music");
    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    menuMusic = r.loadClip("Sounds/music_background");
    buttonClickClip = r.loadClip("Sounds/" + Constants::AUDIO_BUTTONCLICK);
    playMenuMusic();
    if (!dataManager) dataManager = DataManager::instance;
    if (dataManager) {
        if (input_p1) input_p1->setText(dataManager->playerData.playerName);
        if (input_p2) input_p2->setText(dataManager->playerData.guestName);
        // The hub may have started in an earlier scene, before this menu existed.
        dataManager->setPlayerUI();
    }
    cancelInvoke("checkShowTutorial");
    invoke("checkShowTutorial", 0.5f, [this] { checkShowTutorial(); });
    if (game_state == GAME_STATE::HOME) playIntro();
}

void UI_Manager::update() {
    if (instance != this) return;
    // The menus' own frame time: they keep moving while a match is paused.
    Constants::deltaTimeCustom = Time::unscaledDeltaTime;
    handleKeys();
}

// Keeps the focus for the next frame's handleKeys. When Enter ends the typing of a name, the field
// may have lost its focus before the key is read; the flag still tells that it was being edited.
void UI_Manager::lateUpdate() {
    fieldWasFocused_ = (input_p1 && input_p1->isFocused()) || (input_p2 && input_p2->isFocused()) ||
                       (profile && profile->profilePopupName && profile->profilePopupName->isFocused());
}

// ---- music and scenes ----

void UI_Manager::playMenuMusic() {
    // A match and the results play loops of their own on the same player, faded in over this one.
    if (!music || game_state != GAME_STATE::HOME) return;
    if (SoundSettings::musicOn())
        music->play(menuMusic, kMenuMusicVolume);
    else
        music->stop(0.3f);
}

// Hides the menu, loads the match and puts up the loading cover. Both checks come before any
// change, so a refused call leaves the menu as it was.
void UI_Manager::showGameScreen() {
    Engine& e = Engine::current();
    if (activeSceneIs(kGame)) return;
    // Without a match scene in this build the menu stays where it is.
    if (!e.hasScene(kGame)) return;
    UI_Manager* ui = instance;
    if (ui) ui->hideMainCanvas();
    if (DataManager* dm = hubOf(ui)) dm->hideBottomBar();
    e.loadScene(kGame);
    if (ui) ui->popups->showLoading();
    if (ui) {
        ui->game_state = GAME_STATE::PLAYING;
        // With the state now PLAYING this returns at once and leaves the music player to the
        // match.
        ui->playMenuMusic();
    }
}

// The online flag is cleared even when home is already active; the rest runs only on a real change
// of scene.
void UI_Manager::showHomeScreen() {
    LocalStorage::getInstance().isOnlineMatch = false;
    if (activeSceneIs(kHome)) return;
    Engine::current().loadScene(kHome);
    UI_Manager* ui = instance;
    if (!ui) return;  // the home scene builds the menu as it loads
    ui->showMainCanvas();
    DataManager* dm = hubOf(ui);
    if (dm) dm->showBottomBar();
    if (ui->mainCanvas)
        if (ui->mainMenu) ui->mainMenu->setActive(true);
    ui->cancelInvoke("rateUsCheck");
    ui->invoke("rateUsCheck", 1.2f, [ui] { ui->rateUsCheck(); });
    // Must come before playMenuMusic, which does nothing in any other state.
    ui->game_state = GAME_STATE::HOME;
    ui->playMenuMusic();
    if (dm && dm->chatObject) dm->chatObject->setActive(false);
    // A first match left before its last tip is the tutorial's end all the same: its pages
    // close, and the offer is not made again.
    if (LocalStorage::getInstance().isTutorialShowing && dm && dm->tutorialManager) dm->tutorialManager->skipTutorial();
    ui->playIntro();
}

// SceneOverController::start takes this cover off once its figures are in place.
void UI_Manager::showGameOverScreen() {
    if (UI_Manager* ui = instance) ui->popups->showLoading();
    Engine::current().loadScene(kOver);
}

void UI_Manager::hideMainCanvas() {
    if (mainCanvas) mainCanvas->setActive(false);
}

void UI_Manager::showMainCanvas() {
    if (mainCanvas) mainCanvas->setActive(true);
}

void UI_Manager::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

// ---- launchers ----

void UI_Manager::beginLaunch() {
    // Comes first in each launcher: the mode is written after the reset, so the reset can't undo
    // it.
    LocalStorage::getInstance().resetLocalStorage();
    if (DataManager* dm = hubOf(this)) dm->backButtonAction();
}

void UI_Manager::startQuickMatch() {
    beginLaunch();
    LocalStorage::getInstance().game_Mode = GAME_MODE::LOCAL;
    showGameScreen();
}

void UI_Manager::startPracticeMatch() {
    beginLaunch();
    LocalStorage::getInstance().game_Mode = GAME_MODE::PRACTICE;
    showGameScreen();
}

void UI_Manager::startAiMatch() {
    beginLaunch();
    LocalStorage::getInstance().game_Mode = GAME_MODE::CPU;
    showGameScreen();
    // The results read the opponent's name from guestName, so this is what they print.
    if (DataManager* dm = hubOf(this)) dm->playerData.guestName = "CPU";
}

void UI_Manager::startLocalMultiplayer() {
    beginLaunch();
    LocalStorage::getInstance().game_Mode = GAME_MODE::LOCAL;
    showGameScreen();
    // An empty field is filled in and then read back, so the default shows in the menu as well as
    // in the match.
    if (input_p1 && input_p1->text().empty()) input_p1->setText("Player 1");
    if (input_p2 && input_p2->text().empty()) input_p2->setText("Player 2");
    // The typed names hold for this match only: the player's own name stays as stored.
    LocalStorage::getInstance().localPlayerName = input_p1 ? input_p1->text() : "Player 1";
    if (DataManager* dm = hubOf(this)) dm->playerData.guestName = input_p2 ? input_p2->text() : "Player 2";
}

// These three methods set both style flags together: free style is true and false, black-and-white
// false and false, international false and true. Setting one alone could leave an earlier style
// mixed in.
void UI_Manager::freeStyleSelected() {
    LocalStorage::getInstance().isFreeStyle = true;
    LocalStorage::getInstance().isInternational = false;
}
void UI_Manager::blackWhiteSelected() {
    LocalStorage::getInstance().isFreeStyle = false;
    LocalStorage::getInstance().isInternational = false;
}
void UI_Manager::internationalSelected() {
    LocalStorage::getInstance().isFreeStyle = false;
    LocalStorage::getInstance().isInternational = true;
}

// ---- checks ----

void UI_Manager::checkShowTutorial() {
    DataManager* dm = hubOf(this);
    // Only the home menu teaches; a scene started directly from the command line does not.
    if (!activeSceneIs(kHome)) return;
    // An absent entry reads as not shown, so a first run gets the tutorial. The update check is
    // left to a run where the entry says otherwise.
    if (Prefs::getString(PrefKeys::TUTORIAL_SHOWN, Constants::FALSE_INT) == Constants::FALSE_INT) {
        if (dm && dm->tutorialManager) {
            dm->tutorialManager->showHowToPlay();
            dm->tutorialManager->startTutorial();
        }
        LocalStorage::getInstance().isFirstGame = true;
    } else {
        cancelInvoke("checkUpdates");
        invoke("checkUpdates", 1.0f, [this] { checkUpdates(); });
    }
}

// Asks again every 0.25 seconds until the remote configuration is done, then passes to the hub. If
// it hasn't come 10 seconds after the first check, or there is no AppController, the hub is asked
// anyway.
void UI_Manager::checkUpdates() {
    // The newest version comes with the remote configuration, which may still be on its way: an
    // answer over the network takes real time, whatever pace the game's clock keeps.
    constexpr auto kLongestWait = std::chrono::seconds(10);
    const auto now = std::chrono::steady_clock::now();
    // Zero marks the first call; later polls keep its time, so the limit runs from there and isn't
    // pushed on by each poll.
    if (updateChecksWaited_ == 0) firstUpdateCheck_ = now;
    ++updateChecksWaited_;
    const AppController* app = AppController::Instance;
    if (app && !app->remoteConfigDone() && now - firstUpdateCheck_ < kLongestWait) {
        invoke("checkUpdates", 0.25f, [this] { checkUpdates(); });
        return;
    }
    if (DataManager* dm = hubOf(this)) dm->checkUpdateAvailable();
}

void UI_Manager::rateUsCheck() {
    LocalStorage& ls = LocalStorage::getInstance();
    // Totals of 5, 10 or 15 pass, and so does 0; isRatePending has to agree as well.
    if (ls.isRatePending() && ls.getTotalGamesPlayed() % 5 == 0)
        popups->showRateUs();
}

void UI_Manager::rateUsAction() {
    popups->hideRateUs();
    LocalStorage::getInstance().setRated();
    OsServices::current().openUrl(Constants::DEFAULT_URL);
}

void UI_Manager::hideRateUs() {
    popups->hideRateUs();
}

// Runs both values from 1 to 0. The kill stops an intro still running, which would write to the
// same values. OutBack carries the name a little below 0 before it settles.
void UI_Manager::playIntro() {
    Constants::bAnimateGui = true;
    Constants::btnAnimValue = 1.0f;
    Constants::gameNamePos = 1.0f;
    Tweens::kill(gameObject());
    auto buttons = Tweens::value(1.0f, 0.0f, 0.45f, [](float v) { Constants::btnAnimValue = v; });
    buttons->setEase(Ease::OutCubic);
    buttons->setUnscaled();
    buttons->setTarget(gameObject()->id());
    auto name = Tweens::value(1.0f, 0.0f, 0.7f, [](float v) { Constants::gameNamePos = v; });
    name->setEase(Ease::OutBack);
    name->setUnscaled();
    name->setTarget(gameObject()->id());
}

// ---- keys: Esc goes back, Enter confirms ----

void UI_Manager::handleKeys() {
    if (!activeSceneIs(kHome) && !activeSceneIs(kOver)) return;  // the match has its own keys
    Input& in = Engine::current().input();
    const bool back = in.keyDown("escape");
    const bool ok = in.keyDown("return") || in.keyDown("keypad enter");
    if (!back && !ok) return;
    if (fieldWasFocused_) return;  // the key only ended the editing of a name
    if (back)
        onBack();
    else
        onConfirm();
}

// Closes one thing per press and returns true when it did. The order of the tests is the priority:
// dialogs and popups, then the tutorial, then the open view, and at home with nothing left the
// exit question.
bool UI_Manager::onBack() {
    DataManager* dm = hubOf(this);
    PopupManager* p = popups;
    if (exitManager && exitManager->isShown()) {
        exitManager->Hide();
        return true;
    }
    // While the loading cover is up the key is dropped, so nothing under it closes.
    if (p && shown(p->loadingPop)) return false;
    if (HowToPages* h = howToPages; h && h->isShowing()) return h->close(), true;
    // These steps come before the profile and the popups; the first to return true has used the
    // key, and empty entries are passed over.
    for (auto& step : backSteps)
        if (step && step()) return true;
    if (profile && shown(profile->profilePopup)) {
        profile->hideProfilePopup();
        return true;
    }
    if (p) {
        if (shown(p->rateUsPop)) return p->hideRateUs(), true;
        if (shown(p->messagePopup)) return p->hideMessagePopup(), true;
        if (p->coinsPopup && p->coinsPopup->isShown()) return p->coinsPopup->hide(), true;
        if (shown(p->updateAvailable)) return p->hideUpdateAvailable(), true;
    }
    if (dm && dm->tutorialManager && shown(dm->tutorialManager)) {
        TutorialManager* t = dm->tutorialManager;
        for (GameObject* page : {t->tutorialStartPage, t->tutorialPage1, t->tutorialPage2})
            if (shown(page)) return t->skipTutorial(), true;
    }
    if (dm && dm->screen_type != SCREEN_TYPE::HOME) {
        dm->backButtonAction();
        return true;
    }
    if (activeSceneIs(kHome) && exitManager) {
        exitManager->Show();
        return true;
    }
    return false;
}

// Presses the main button of what is open. Enter accepts the rating and update popups that Esc
// would dismiss, while the message and coins popups close on either key. With nothing open it
// returns false.
bool UI_Manager::onConfirm() {
    DataManager* dm = hubOf(this);
    PopupManager* p = popups;
    if (exitManager && exitManager->isShown()) return exitManager->Click_Okay(), true;
    if (HowToPages* h = howToPages; h && h->isShowing()) return h->next(), true;
    if (profile && shown(profile->profilePopup)) return profile->saveProfileAction(), true;
    if (p) {
        if (shown(p->rateUsPop)) return rateUsAction(), true;
        if (shown(p->messagePopup)) return p->hideMessagePopup(), true;
        if (p->coinsPopup && p->coinsPopup->isShown()) return p->coinsPopup->hide(), true;
        if (shown(p->updateAvailable)) return p->updateApplicationAction(), true;
    }
    if (dm && dm->tutorialManager && shown(dm->tutorialManager)) {
        TutorialManager* t = dm->tutorialManager;
        if (shown(t->tutorialStartPage)) return t->startPageNextAction(), true;
        if (shown(t->tutorialPage1)) return t->page1ButtonAction(), true;
        if (shown(t->tutorialPage2)) return t->page2ButtonAction(), true;
    }
    return false;
}
