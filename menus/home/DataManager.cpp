/*
 * Keeps the player's record and the state of the menus in one hub that outlives scene changes. Its
 * start loads the sounds and the record, and update then moves server values waiting in
 * LocalStorage into the preferences, the progress service and the statistics. The menu views share
 * one path: the others are hidden, the chosen one is shown and its screen recorded, which the back
 * button later reads to find its way home. Matches, rooms and the home scene are reached through
 * the callbacks in actions, which have to be wired from outside.
 */
#include "menus/home/DataManager.h"


#include "account/AuthDbManager.h"
#include "account/FbController.h"
#include "menus/home/MenuMarkers.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/ProfileManager.h"
#include "menus/shop/ShopManager.h"
#include "menus/widgets/BottomUI.h"
#include "menus/widgets/Global_Topbar.h"
#include "menus/widgets/TextFit.h"
#include "platform/Engine.h"
#include "platform/OsServices.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/SoundSettings.h"

using namespace engine;

void DataManager::awake() {
    // A scene that brings its own hub meets the one already running. The newcomer removes itself,
    // so the first hub's record and screen state survive.
    if (instance && instance != this) {
        GameObject::destroy(gameObject());
        return;
    }
    instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
}

void DataManager::onDestroy() {
    // A duplicate passes through here too when it is destroyed; without the test it would clear
    // the pointer to the hub still in use.
    if (instance == this) instance = nullptr;
}

void DataManager::start() {
    // A duplicate marked for destruction must not load sounds or a second record; update holds to
    // the same rule.
    if (instance != this) return;
    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    buttonClickClip = r.loadClip("Sounds/" + Constants::AUDIO_BUTTONCLICK);
    levelStartClip = r.loadClip("Sounds/sfx2_levelstart");
    buttonClickClip2 = r.loadClip("Sounds/sfx2_button2");
    // A record loaded before start is kept, since reading it again would replace the playerData
    // already in use.
    if (!playerStats) loadRecord();
}

void DataManager::loadRecord() {
    LoadPlayerData();
    playerStats = std::make_unique<PlayerStats>();
    playerStats->authDbManager = authDbManager;
}

void DataManager::playOneShotAudio(const ClipPtr& clip, float volume) {
    // audioSource is made in start, so a sound asked for earlier is silently dropped, as it is
    // when effects are off or the clip is missing.
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void DataManager::playLevelStartClip() { playOneShotAudio(levelStartClip, 0.5f); }

void DataManager::LoadPlayerData() {
    std::string stored = Prefs::getString("PlayerData", "");
    if (!stored.empty() && PlayerData::fromJson(stored, playerData)) return;
    // Starting from a fresh object clears whatever a failed parse may have left half filled.
    playerData = PlayerData{};
    playerData.GetUserCoin();
    playerData.GetPlayerName();
    playerData.GetPlayerAvatar();
    setPlayerUI();
}

void DataManager::SavePlayerData() {
    // The stored form carries the level as its owner keeps it.
    PlayerData stored = playerData;
    // Only the copy takes these figures; the level fields of playerData in memory stay as they
    // are.
    const PlayerLevel level = ProgressService::instance().playerLevel();
    stored.playerLevel = level.level;
    stored.playerCurrentExp = float(level.exp);
    stored.targetExp = float(level.target);
    Prefs::setString("PlayerData", stored.toJson());
}

// Runs on every frame. A value above 0 means that something has arrived, and the levels, the
// rating and the statistics are set back to 0 once taken, so that the next frame does not apply
// them again over newer progress.
void DataManager::applyServerValues() {
    LocalStorage& ls = LocalStorage::getInstance();
    if (ls.serverCoins > 0) {
        playerData.OverRideCoins();
        setPlayerUI();
    }
    if (ls.serverLevelOn > 0) {
        Prefs::setInt(Constants::LEVEL_ON_KEY, ls.serverLevelOn);
        ls.serverLevelOn = 0;
    }
    if (ls.serverLevelOn2 > 0) {
        Prefs::setInt(Constants::SK_LEVEL_ON_KEY, ls.serverLevelOn2);
        ls.serverLevelOn2 = 0;
    }
    if (ls.serverRating > 0) {
        ProgressService::instance().restoreRating(ls.serverRating);
        ls.serverRating = 0;
    }
    Statistics cloud;
    // Moves one figure into the set and clears its source: 12 arrives as 12, while a negative
    // figure arrives as 0.
    auto take = [](int& v, int& into) {
        into = v > 0 ? v : 0;
        v = 0;
    };
    take(ls.serverPlayed, cloud.played);
    take(ls.serverWon, cloud.won);
    take(ls.serverLost, cloud.lost);
    take(ls.serverStreak, cloud.streaks);
    take(ls.serverWinnings, cloud.winnings);
    take(ls.serverBestStreak, cloud.bestStreak);
    // On a usual frame all six are 0 and nothing is restored. Otherwise they go over as one set:
    // if only won arrived, as 5, the other five are passed as 0.
    if (cloud.played || cloud.won || cloud.lost || cloud.streaks || cloud.winnings || cloud.bestStreak) {
        if (playerStats)
            playerStats->restore(cloud);
        else
            ProgressService::instance().restore(cloud);
    }
}

void DataManager::update() {
    if (instance != this) return;
    applyServerValues();
}

// ---- the avatars' pictures and the profile view ----

namespace {

// The picture that stands for the social photo once it has arrived.
const std::string kSocialPhoto = FbController::PHOTO;

}  // namespace

bool DataManager::isSocialLoggedIn() const { return fbController && fbController->isLoggedIn; }

const std::vector<std::string>& DataManager::failedFbMessages() {
    static const std::vector<std::string> m = {"Something went wrong", "Login Failed", "TimeOut, Please try later",
                                               "Unable to connect", "Service Unavailable"};
    return m;
}

void DataManager::failedFb() {
    if (popups) popups->hideLoading();
    const auto& m = failedFbMessages();
    // The index is valid only if the integer range leaves out its upper bound: five messages need
    // 0 to 4.
    if (showAlert) showAlert(m[size_t(Random::range(0, int(m.size())))]);
}

// Gives the player the social avatar and name. It does not refresh the display, so callers follow
// it with setPlayerUI.
void DataManager::takeSocialProfile() {
    const std::string& name = LocalStorage::getInstance().fbName;
    playerData.SetPlayerAvatar(Constants::FBAvatarIndex);
    playerData.SetPlayerName(name.empty() ? "You" : name);
    playerData.GetPlayerAvatar();
    playerData.GetPlayerName();
}

void DataManager::initiateFbLogin() {
    if (fbController && fbController->isLoggedIn) {
        // Logged in already: the social photo and name are the player's again.
        if (profileManager) profileManager->avatarTempIndex = -1;
        takeSocialProfile();
        setPlayerUI();
        return;
    }
    if (fbController) {
        fbController->loginWithFacebook();
        return;
    }
    if (popups) popups->showLoading();
    invoke("failedFb", Random::range(0.5f, 3.0f), [this] { failedFb(); });
}

// Works in stages: each call asks for the first piece still missing, the photo and then the name,
// and returns. It has to be called again after each arrival to get further.
void DataManager::loginCompletionTasks() {
    if (!fbController) return;
    LocalStorage& ls = LocalStorage::getInstance();
    if (!ls.fbProfile) {
        fbController->getProfilePhoto();
        return;
    }
    if (!fbController->hasProfileInfo()) {
        fbController->getNameEmail();
        return;
    }
    // Applies the profile once per login. A login that was not made in this session only refreshes
    // the display, and loginApplied keeps later calls from overwriting an avatar or name chosen
    // since.
    if (fbController->hasLoggedInThisSession && !fbController->loginApplied) {
        fbController->loginApplied = true;
        takeSocialProfile();
        if (profileManager && profileManager->profilePopup && profileManager->profilePopup->activeSelf())
            profileManager->hideProfilePopup();
        if (authDbManager) authDbManager->loginWithFacebook();
    }
    setPlayerUI();
}

std::string DataManager::getAvatarImageForIndex(int index) const {
    if (index == 0 && isSocialLoggedIn()) {
        if (LocalStorage::getInstance().fbProfile) return kSocialPhoto;
        // Until the photo arrives, the last entry of the list stands in for it; a guest with index
        // 0 gets the first entry instead.
        return avatarsSpriteList.empty() ? "avatars/social" : avatarsSpriteList.back();
    }
    if (index == 0) return avatarsSpriteList.empty() ? "avatars/social" : avatarsSpriteList.front();
    // The drawn avatars are 1 to 9; anything else folds into that range.
    if (index < 0) index = 1;
    // 9 stays 9, 10 becomes 1 and 12 becomes 3; a negative index was set to 1 above.
    index = (index - 1) % 9 + 1;
    if (size_t(index) + 1 < avatarsSpriteList.size()) return avatarsSpriteList[size_t(index)];
    return "avatars/" + std::to_string(index);
}

void DataManager::setPlayerUI() {
    // A hub without menus (a match started from the command line) shows the player nowhere.
    if (profileManager) profileManager->setPlayerUI();
    if (txt_SignedIn) {
        const std::string& name = LocalStorage::getInstance().fbName;
        txt_SignedIn->text = !isSocialLoggedIn() ? "Playing as a guest"
                             : name.empty()      ? "Signed in"
                                                 : "Signed in as " + name;
        // Runs after the text is set, because the size depends on it: a long name shrinks from 38
        // towards the default minimum of 28.
        fitText(txt_SignedIn, 38);
    }
    if (txt_SignInButton) txt_SignInButton->text = isSocialLoggedIn() ? "Use Social Profile" : "Sign In";
}

void DataManager::showProfileView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    if (global_Topbar) global_Topbar->showTitledForm("Profile");
    if (profileView) profileView->setActive(true);
    profileManager->showProfile();
    // The same steps as setScreen, which is defined further down; 1 is the profile's tab in
    // tabFor.
    prevScreen_type = screen_type;
    screen_type = SCREEN_TYPE::PROFILE;
    if (bottomUI) bottomUI->Click_ButtonForIndex(1);
}

// ---- the menu views, the two forms of the top bar, the back button and the update check ----

namespace {

// Views are optional: a null one is passed over.
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

// The tab of the bottom bar that belongs to a screen; -1 for screens without one.
int tabFor(SCREEN_TYPE t) {
    switch (t) {
        case SCREEN_TYPE::HOME: return 0;
        case SCREEN_TYPE::PROFILE: return 1;
        case SCREEN_TYPE::SETTING: return 2;
        default: return -1;
    }
}

// Saves the old screen before overwriting it, then moves the bottom bar's mark. Since -1 is sent
// for screens without a tab, the bar must accept that value.
void setScreen(DataManager& dm, SCREEN_TYPE t) {
    dm.prevScreen_type = dm.screen_type;
    dm.screen_type = t;
    if (dm.bottomUI) dm.bottomUI->Click_ButtonForIndex(tabFor(t));
}

void titled(DataManager& dm, const std::string& title) {
    if (dm.global_Topbar) dm.global_Topbar->showTitledForm(title);
}

// The avatar is kept as text. Text that holds no number, or one too large for an int, gives 1, so
// the caller has a drawn avatar to show in any case.
int avatarNumber(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 1;
    }
}

}  // namespace

void DataManager::hideALL() {
    for (GameObject* v : {profileView, shopView, settingsView, challengeLevelsView, skillShotLevelsView, localView,
                          cpuView, onlineRoomsView, findingOpponentView})
        show(v, false);
}

void DataManager::showShopView(int tap) {
    // Leaving GAMEOVER for SHOP would make the back button close the shop without calling
    // actions.home, so the shop stays shut while the results are up.
    if (screen_type == SCREEN_TYPE::GAMEOVER) return;
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Shop");
    show(shopView, true);
    shopManager->hideBoardManager();  // the shop opens on its lists, not on the composer left open inside it
    // Set up before a list is chosen below; a tap other than 0, 1 or 2 leaves the choice to this
    // call.
    shopManager->setUpShop();
    if (tap == 0) shopManager->showStrikers();
    if (tap == 1) shopManager->showPucks();
    if (tap == 2) shopManager->showBoards();
    setScreen(*this, SCREEN_TYPE::SHOP);
}

void DataManager::showSettingsView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Settings");
    show(settingsView, true);
    setScreen(*this, SCREEN_TYPE::SETTING);
}

void DataManager::showLevelView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Levels");
    show(challengeLevelsView, true);
    setScreen(*this, SCREEN_TYPE::CHALLENGE);
}

void DataManager::showSkillShotView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "New Levels");
    show(skillShotLevelsView, true);
    // Shared with showLevelView: the back button treats both level lists alike.
    setScreen(*this, SCREEN_TYPE::CHALLENGE);
}

void DataManager::showLocalView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Local");
    show(localView, true);
    // Comes before guestAvatar is read for the second picture, here and in showCpuView.
    playerData.GetGuestAvatar();
    if (auto* view = localView ? localView->getComponent<LocalScript>() : nullptr) {
        if (view->p1Img) view->p1Img->sprite = getAvatarImageForIndex(avatarNumber(playerData.playerAvatar));
        if (view->p2Img) view->p2Img->sprite = getAvatarImageForIndex(avatarNumber(playerData.guestAvatar));
    }
    // Must be wired before this view opens, as calling an empty std::function throws.
    actions.localPlayers();
    setScreen(*this, SCREEN_TYPE::LOCAL);
}

void DataManager::showCpuView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "CPU");
    show(cpuView, true);
    playerData.GetGuestAvatar();
    if (auto* view = cpuView ? cpuView->getComponent<CpuScript>() : nullptr) {
        if (view->p1Img) view->p1Img->sprite = getAvatarImageForIndex(avatarNumber(playerData.playerAvatar));
        if (view->p2Img) view->p2Img->sprite = getAvatarImageForIndex(avatarNumber(playerData.guestAvatar));
        if (view->p1Name) {
            view->p1Name->text = playerData.playerName;
            fitText(view->p1Name, 48);
        }
    }
    setScreen(*this, SCREEN_TYPE::CPU);
}

void DataManager::showMultiplayerView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Online");
    // Runs while the view is still inactive, so what it prepares is in place when the rooms
    // appear.
    if (actions.roomsShown) actions.roomsShown();
    show(onlineRoomsView, true);
    setScreen(*this, SCREEN_TYPE::MULTIPLAYER);
}

// Only passes the choice on; the screen does not change until showFindingOpponentView is called.
void DataManager::showFindingOpponent(int index) {
    if (actions.chooseRoom) actions.chooseRoom(index);
}

void DataManager::showFindingOpponentView() {
    hideALL();
    playOneShotAudio(buttonClickClip, 1.0f);
    // Recorded before findOpponent runs, so the callback already finds FINDINGOPPONENT as the
    // current screen.
    setScreen(*this, SCREEN_TYPE::FINDINGOPPONENT);
    show(findingOpponentView, true);
    if (actions.findOpponent) actions.findOpponent();
    hideBottomBar();
}

// The result of an online match reuses the view of the opponent search. The two differ in the
// recorded screen, by which the back button knows whether to call actions.home, and in the
// callback that runs once the view is active.
void DataManager::showMultiplayerGameOver() {
    hideALL();
    setScreen(*this, SCREEN_TYPE::GAMEOVER_MULTIPLAYER);
    show(findingOpponentView, true);
    if (actions.onlineResult) actions.onlineResult();
    hideBottomBar();
}

void DataManager::showGameoverTop() {
    hideALL();
    // The results screen says what it is; its back arrow and "Home" button lead home.
    titled(*this, "Results");
    showBottomBar();
    setScreen(*this, SCREEN_TYPE::GAMEOVER);
}

// Leaves the views alone: only the bar's form, the recorded screen and the marked tab change.
void DataManager::resetTopBar() {
    if (global_Topbar) global_Topbar->showHomeForm();
    setScreen(*this, SCREEN_TYPE::HOME);
}

// Switches the object of global_Topbar on or off together with showBottomBar; bottomUI stays as it
// is.
void DataManager::hideBottomBar() {
    if (global_Topbar) global_Topbar->gameObject()->setActive(false);
}

void DataManager::showBottomBar() {
    if (global_Topbar) global_Topbar->gameObject()->setActive(true);
}

void DataManager::backButtonAction() {
    playOneShotAudio(buttonClickClip, 1.0f);
    if (global_Topbar) global_Topbar->showHomeForm();
    switch (screen_type) {
        case SCREEN_TYPE::FINDINGOPPONENT:
            show(findingOpponentView, false);
            setScreen(*this, SCREEN_TYPE::HOME);
            // Undoes the hideBottomBar of showFindingOpponentView; without it the home view would
            // have no top bar.
            showBottomBar();
            break;
        case SCREEN_TYPE::GAMEOVER:
            // HOME is recorded before the callback, so whatever it starts no longer sees the
            // results as the current screen.
            setScreen(*this, SCREEN_TYPE::HOME);
            actions.home();
            break;
        default: {
            // Has to be taken before setScreen replaces screen_type. Both the shop and the online
            // result come through this branch, but only the latter needs the bar back and the home
            // action.
            const bool fromOnlineResult = screen_type == SCREEN_TYPE::GAMEOVER_MULTIPLAYER;
            hideALL();
            setScreen(*this, SCREEN_TYPE::HOME);
            if (fromOnlineResult) {
                showBottomBar();
                actions.home();
            }
            break;
        }
    }
    // The chat is not among the views of hideALL, so it is closed here for all branches.
    show(chatObject, false);
}

void DataManager::checkUpdateAvailable() {
    LocalStorage& ls = LocalStorage::getInstance();
    // Without a reported version the button keeps its present state.
    if (ls.versionAvailable.empty()) return;
    GameObject* button = global_Topbar ? global_Topbar->downloadUpdate : nullptr;
    // Any difference in the text counts, whichever version is the newer one.
    if (ls.versionAvailable != OsServices::appVersion()) {
        popups->showUpdateAvailableAuto();
        show(button, true);
    } else {
        show(button, false);
    }
}

// Sets screen_type directly instead of through setScreen, so prevScreen_type and the marked tab
// stay as they were.
void DataManager::startOnlineMatchF() {
    hideALL();
    // A re-match leaves the result screen for the match, not for home.
    screen_type = SCREEN_TYPE::HOME;
    // The flag is up before computerMatch runs, so the match can tell from its first step that it
    // counts as online.
    LocalStorage::getInstance().isOnlineMatch = true;
    actions.computerMatch();
}
