// The data hub's part in the menus: which view is up, the two forms of the top bar, the back
// button, and the update check.
#include "menus/BottomUI.h"
#include "menus/Global_Topbar.h"
#include "menus/MenuMarkers.h"
#include "menus/PopupManager.h"
#include "menus/ShopManager.h"
#include "menus/TextFit.h"
#include "menus/UI_Manager.h"
#include "platform/OsServices.h"
#include "menus/DataManager.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {

// Null is accepted, so a hub whose scene lacks a view can still run every switch between views.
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

// The screen being left goes into prevScreen_type before screen_type is overwritten; the other
// order would lose it. Going from HOME to SHOP leaves HOME as the previous screen, and the bottom
// bar receives -1 because the shop has no tab.
void setScreen(DataManager& dm, SCREEN_TYPE t) {
    dm.prevScreen_type = dm.screen_type;
    dm.screen_type = t;
    if (dm.bottomUI) dm.bottomUI->Click_ButtonForIndex(tabFor(t));
}

void titled(DataManager& dm, const std::string& title) {
    if (dm.global_Topbar) dm.global_Topbar->showTitledForm(title);
}

// std::stoi reads the leading number and throws on text without one or out of range; both failures
// end as avatar 1. "7" gives 7, and "" gives 1.
int avatarNumber(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 1;
    }
}

}  // namespace

void DataManager::hideALL() {
    // chatObject is not among these views; backButtonAction hides it separately.
    for (GameObject* v : {profileView, shopView, settingsView, challengeLevelsView, skillShotLevelsView, localView,
                          cpuView, onlineRoomsView, findingOpponentView})
        show(v, false);
}

void DataManager::showShopView(int tap) {
    // The request is dropped before any sound or change while the results are up, so screen_type
    // stays GAMEOVER and the back button still takes its route to the home scene.
    if (screen_type == SCREEN_TYPE::GAMEOVER) return;
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Shop");
    show(shopView, true);
    shopManager->hideBoardManager();  // the shop opens on its lists, not on the composer left open inside it
    shopManager->setUpShop();
    // The list is picked after setUpShop has run. A tap outside 0 to 2 picks none here.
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
    // The skill shot view records CHALLENGE as well, so screen_type alone cannot tell the two
    // level lists apart.
    setScreen(*this, SCREEN_TYPE::CHALLENGE);
}

void DataManager::showSkillShotView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "New Levels");
    show(skillShotLevelsView, true);
    setScreen(*this, SCREEN_TYPE::CHALLENGE);
}

void DataManager::showLocalView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Local");
    show(localView, true);
    // Keep this ahead of the read of guestAvatar below, so the picture shown follows what this
    // call leaves there.
    playerData.GetGuestAvatar();
    const std::string p1 = getAvatarImageForIndex(avatarNumber(playerData.playerAvatar));
    const std::string p2 = getAvatarImageForIndex(avatarNumber(playerData.guestAvatar));
    if (UI_Manager* ui = UI_Manager::instance) {
        if (ui->localP1Img) ui->localP1Img->sprite = p1;
        if (ui->localP2Img) ui->localP2Img->sprite = p2;
        if (ui->input_p1) ui->input_p1->setText(playerData.playerName);
    }
    setScreen(*this, SCREEN_TYPE::LOCAL);
}

void DataManager::showCpuView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "CPU");
    show(cpuView, true);
    playerData.GetGuestAvatar();
    // Without a view or its CpuScript the whole block is skipped, yet the screen still becomes
    // CPU.
    if (auto* view = cpuView ? cpuView->getComponent<CpuScript>() : nullptr) {
        if (view->p1Img) view->p1Img->sprite = getAvatarImageForIndex(avatarNumber(playerData.playerAvatar));
        if (view->p2Img) view->p2Img->sprite = getAvatarImageForIndex(avatarNumber(playerData.guestAvatar));
        if (view->p1Name) {
            view->p1Name->text = playerData.playerName;
            // 48 is the largest size tried; a long name shrinks, but not below the default minimum
            // of 28.
            fitText(view->p1Name, 48);
        }
    }
    setScreen(*this, SCREEN_TYPE::CPU);
}

void DataManager::showMultiplayerView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    titled(*this, "Online");
    show(onlineRoomsView, true);
    setScreen(*this, SCREEN_TYPE::MULTIPLAYER);
}

void DataManager::showGameoverTop() {
    hideALL();
    // The results screen says what it is; its back arrow and "Home" button lead home.
    titled(*this, "Results");
    // The bar's object may still be inactive from hideBottomBar, and the "Results" title needs it
    // active to be seen.
    showBottomBar();
    setScreen(*this, SCREEN_TYPE::GAMEOVER);
}

// Changes only the bar's form and the recorded screen; an open view stays open, so callers that
// need it closed must use hideALL.
void DataManager::resetTopBar() {
    if (global_Topbar) global_Topbar->showHomeForm();
    setScreen(*this, SCREEN_TYPE::HOME);
}

// Goes by global_Topbar, whatever the name says: bottomUI is not touched here or in showBottomBar.
void DataManager::hideBottomBar() {
    if (global_Topbar) global_Topbar->gameObject()->setActive(false);
}

void DataManager::showBottomBar() {
    if (global_Topbar) global_Topbar->gameObject()->setActive(true);
}

// Every branch ends with HOME recorded, but only the two results screens load the home scene;
// elsewhere the menu is already there and closing the view is enough.
void DataManager::backButtonAction() {
    playOneShotAudio(buttonClickClip, 1.0f);
    if (global_Topbar) global_Topbar->showHomeForm();
    switch (screen_type) {
        case SCREEN_TYPE::FINDINGOPPONENT:
            show(findingOpponentView, false);
            setScreen(*this, SCREEN_TYPE::HOME);
            showBottomBar();
            break;
        case SCREEN_TYPE::GAMEOVER:
            setScreen(*this, SCREEN_TYPE::HOME);
            UI_Manager::showHomeScreen();
            break;
        default: {
            // Read before setScreen below, which turns screen_type into HOME and would make this
            // test false.
            const bool fromOnlineResult = screen_type == SCREEN_TYPE::GAMEOVER_MULTIPLAYER;
            hideALL();
            setScreen(*this, SCREEN_TYPE::HOME);
            if (fromOnlineResult) {
                showBottomBar();
                UI_Manager::showHomeScreen();
            }
            break;
        }
    }
    show(chatObject, false);
}

void DataManager::checkUpdateAvailable() {
    LocalStorage& ls = LocalStorage::getInstance();
    // An empty version text means there is nothing to compare, so both the popup and the button
    // are left as they are.
    if (ls.versionAvailable.empty()) return;
    GameObject* button = global_Topbar ? global_Topbar->downloadUpdate : nullptr;
    // The texts are compared for equality, not order: any difference from the app's own version
    // counts as an update.
    if (ls.versionAvailable != OsServices::appVersion()) {
        popups->showUpdateAvailableAuto();
        show(button, true);
    } else {
        show(button, false);
    }
}

void DataManager::startOnlineMatchF() {
    hideALL();
    // Raised before the match is launched; UI_Manager::showHomeScreen lowers it again.
    LocalStorage::getInstance().isOnlineMatch = true;
    if (UI_Manager* ui = UI_Manager::instance) ui->startAiMatch();
}
