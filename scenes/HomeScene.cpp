// The home scene "Home2" and the long-lived menu it brings: data hub, UI_Manager and canvases.
#include "menus/home/ActiveSceneSetter.h"
#include "menus/popups/ExitManager.h"
#include "menus/widgets/FullViewAnimator.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/ProfileManager.h"
#include "menus/home/UI_Manager.h"
#include "menus/home/DataManager.h"
#include "progress/LocalStorage.h"
#include "scenes/Account.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"
#include "scenes/Services.h"

using namespace engine;

namespace scenes {

// Returns the existing hub untouched, in which case recordNow has no effect. A new hub gets its
// account wired before its record is loaded; ensureMenus passes false and so leaves the loading to
// others.
DataManager* ensureHub(Scene& s, bool recordNow) {
    if (DataManager* hub = DataManager::instance) return hub;
    // It becomes the one hub when the scene stands, and stays.
    DataManager* hub = s.createObject("DataManager")->addComponent<DataManager>();
    wireAccount(hub, ensureAccount());
    if (recordNow) hub->loadRecord();
    return hub;
}

namespace menu {

MenuHandles ensureMenus(Scene& s, bool inHome) {
    ensureServices(s);
    DataManager* dm = ensureHub(s, false);
    // A menu that already stands is returned as it is, so inHome matters only on the call that
    // builds it.
    if (UI_Manager* ui = UI_Manager::instance) return {dm, ui, ui->popups};

    Menu m;
    m.dm = dm;
    GameObject* uiObj = s.createObject("UI_Manager");
    m.ui = uiObj->addComponent<UI_Manager>();
    m.ui->dataManager = dm;
    m.ui->music = ensureMusic(s);
    m.mainCanvas = makeCanvas(s, "MainCanvas", 10);
    m.topCanvas = makeCanvas(s, "TopBarCanvas", 20);
    m.overlay = makeCanvas(s, "OverlayCanvas", 100);
    m.ui->mainCanvas = m.mainCanvas;
    m.ui->menuCanvases = {m.mainCanvas, m.topCanvas, m.overlay};
    m.popups = m.overlay->addComponent<PopupManager>();
    m.ui->popups = m.popups;
    dm->popups = m.popups;
    m.mainCanvas->addComponent<FullViewAnimator>();

    // The builders read the canvases, popups and managers set above, and some leave pieces in m
    // for later ones: the rewards button on the home view must exist before buildRewards wires it.
    // Keep this order when adding a part.
    buildMainMenu(s, m);
    buildViews(s, m);
    buildShop(s, m);
    buildBottomBar(s, m);
    buildTopBar(s, m);
    buildPopups(s, m);
    buildRewards(s, m);
    buildTutorial(s, m);
    buildHowToPages(s, m);
    buildLevelViews(s, m);
    buildOnline(s, m);
    buildConnectionWatch(s, m);

    // What the hub's navigation asks of the menu's launchers.
    UI_Manager* ui = m.ui;
    // These callbacks outlive this call, so they capture the hub and UI_Manager pointers by value
    // and not m, which is a local.
    dm->actions.home = [] { UI_Manager::showHomeScreen(); };
    dm->actions.localPlayers = [ui, dm] {
        if (ui->input_p1) ui->input_p1->setText(dm->playerData.playerName);
    };
    dm->actions.computerMatch = [ui] { ui->startAiMatch(); };

    // The profile shows the hub's record wherever the player appears.
    ProfileManager* profile = dm->profileManager;
    // A pointer, not a copy: the profile follows later changes to the hub's record, and the hub
    // must outlive it.
    profile->record = &dm->playerData;
    profile->global_Topbar = dm->global_Topbar;
    profile->popups = m.popups;
    profile->avatarPicture = [dm](int index) { return dm->getAvatarImageForIndex(index); };
    profile->socialLoggedIn = [dm] { return dm->isSocialLoggedIn(); };
    profile->pickSound = [dm] { dm->playOneShotAudio(dm->buttonClickClip2, 1.0f); };
    profile->startSocialLogin = [dm] { dm->initiateFbLogin(); };
    m.ui->profile = profile;

    if (!inHome) {
        // Outside the home scene the menu waits hidden, as it does during a match.
        m.mainCanvas->setActive(false);
        // The state is set along with hiding the main canvas; the top bar and overlay canvases are
        // not switched off here.
        m.ui->game_state = GAME_STATE::PLAYING;
    }
    return {dm, m.ui, m.popups};
}

}  // namespace menu

void buildHome(Scene& s) {
    menu::background(s);
    auto* setter = s.createObject("ActiveSceneSetter")->addComponent<ActiveSceneSetter>();
    setter->thisScene = SCENE_ON::HOME;
    DataManager* hub = menu::ensureMenus(s, true).hub;
    setter->tell = [hub](SCENE_ON scene) {
        hub->currentActiveScene = scene;
        // Each flag is cleared before its screen opens, so one request is served once. A waiting
        // online result goes first; if both flags are set, the rooms stay pending until tell is
        // called again.
        if (hub->onlineResultWaiting) {
            hub->onlineResultWaiting = false;
            hub->showMultiplayerGameOver();
        } else if (hub->roomsAfterResults) {
            hub->roomsAfterResults = false;
            // Set before the search screen opens, so that the screen starts with freestyle already
            // chosen.
            LocalStorage::getInstance().isFreeStyle = true;
            hub->showFindingOpponent(0);
        }
    };
}

}  // namespace scenes
