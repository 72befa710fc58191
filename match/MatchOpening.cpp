/*
 * Prepares the screen for the mode and online flag held in LocalStorage. prepareMode first sets
 * the top bars and the online-only objects, then either finishes the online case and returns, or
 * settles the guest's name and avatar and branches by mode. Some branches end the opening by
 * clearing isGameStarting here; a local match leaves that to the answer to the seating question.
 */
#include "match/MatchOpening.h"

#include <algorithm>

#include "levels/ChallengeTopBar.h"
#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "menus/DataManager.h"
#include "menus/ToastController.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
LocalStorage& ls() { return LocalStorage::getInstance(); }
void setScale(GameObject* g, float s) {
    if (g) g->transform()->setLocalScale({s, s, s});
}
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

// Text that is not a number falls back to avatar 1. The clamp to 1..9 applies only without a data
// manager: "12" then gives avatars/9, while with one the number is passed on as it is.
std::string MatchOpening::avatarFor(const std::string& index) const {
    int i = 1;
    try {
        i = std::stoi(index);
    } catch (...) {
    }
    return gm_.dataManager ? gm_.dataManager->getAvatarImageForIndex(i) : "avatars/" + std::to_string(std::clamp(i, 1, 9));
}

void MatchOpening::prepareMode() {
    PlayerManager* pm = gm_.playerManager;
    // Shared by the branches that show player panels; each panel part may be absent. The first
    // avatar also needs the data manager, while the second is handed in because online play takes
    // it from the user list.
    auto setNames = [&](const std::string& avatar2) {
        if (!pm) return;
        if (pm->p1Name) pm->p1Name->text = gm_.playerName();
        if (pm->p2Name) pm->p2Name->text = gm_.guestName();
        if (pm->profileAvatar1 && gm_.dataManager) pm->profileAvatar1->sprite = avatarFor(gm_.dataManager->playerData.playerAvatar);
        if (pm->profileAvatar2) pm->profileAvatar2->sprite = avatar2;
    };
    bool online = ls().isOnlineMatch;
    GAME_MODE mode = ls().game_Mode;
    // The bars are hidden by scaling them to zero, so the objects stay active. Practice shows
    // neither bar, and an online match can never show the challenge bar.
    setScale(gm_.topBarLocal, mode == GAME_MODE::PRACTICE || mode == GAME_MODE::CHALLENGE ? 0.0f : 1.0f);
    setScale(gm_.topBarChallenges, !online && mode == GAME_MODE::CHALLENGE ? 1.0f : 0.0f);
    show(gm_.rewardPile, online);
    show(gm_.chatObject, online);
    float guestScale = online ? 1.35f : 1.0f;
    if (pm && pm->profileAvatar2) pm->profileAvatar2->transform()->setLocalScale({guestScale, guestScale, guestScale});
    if (online) {
        if (auto* s = gm_.striker(2)) s->isControllerAI = true;
        if (gm_.dataManager) gm_.dataManager->playerData.guestName = gm_.dataManager->onlinePlayerName;
        std::string pic;
        // The index is checked against both ends of the list, so a negative or outdated one leaves
        // the picture text empty instead of reading outside usersList.
        if (gm_.dataManager && gm_.dataManager->foundPlayerIndex >= 0 && size_t(gm_.dataManager->foundPlayerIndex) < gm_.dataManager->usersList.size())
            pic = gm_.dataManager->usersList[size_t(gm_.dataManager->foundPlayerIndex)];
        setNames(pic);
        if (gm_.gameInfoBanner) gm_.gameInfoBanner->showInfoBannerWithText(gm_.playerName() + " will start the game");
        gm_.isGameStarting = false;
        if (gm_.rewardPileValue && ls().roomSelected) Tweens::countUp(gm_.rewardPileValue, 0, ls().roomSelected->roomPrize, 2.0f, true);
        return;
    }
    // A match started without the menu still names its second player.
    if (gm_.dataManager && gm_.dataManager->playerData.guestName.empty())
        gm_.dataManager->playerData.guestName = mode == GAME_MODE::CPU ? "CPU" : "Player 2";
    // The opponent never wears the player's face, however the match was started.
    if (gm_.dataManager) {
        auto& pd = gm_.dataManager->playerData;
        // The resolved pictures are compared, not the stored texts, because different texts can
        // name the same face: "1" and any unreadable text both resolve to 1.
        if (pd.guestAvatar.empty() || avatarFor(pd.guestAvatar) == avatarFor(pd.playerAvatar)) pd.GetGuestAvatar();
    }
    std::string guestPic = avatarFor(gm_.dataManager ? gm_.dataManager->playerData.guestAvatar : "2");
    switch (mode) {
        case GAME_MODE::CHALLENGE:
            // The bar is looked up before the coins are set, so challengeTopBar is already filled
            // in when the level set-up runs.
            if (gm_.topBarChallenges) gm_.challengeTopBar = gm_.topBarChallenges->getComponent<ChallengeTopBar>();
            if (ls().levelFrom == LEVEL_FROM::SKILL_SHOT)
                gm_.setCoinsForSkillShot();
            else
                gm_.setCoinsForChallege();
            break;
        case GAME_MODE::PRACTICE:
            setNames(guestPic);
            if (gm_.toastController) gm_.toastController->showToastWithText(gm_.playerName() + " will start the game", TOAST_TYPE::TURN_CHANGE);
            break;
        case GAME_MODE::CPU:
            if (auto* s = gm_.striker(2)) s->isControllerAI = true;
            setNames(guestPic);
            if (gm_.gameInfoBanner) gm_.gameInfoBanner->showInfoBannerWithText(gm_.playerName() + " will start the game");
            gm_.isGameStarting = false;
            break;
        case GAME_MODE::LOCAL:
            // The opening stays in force until a side is chosen: hideWhichSide then clears the
            // pause, ends the opening and announces the first player.
            gm_.showWhichSide();
            setNames(guestPic);
            break;
        case GAME_MODE::MULTIPLAYER: break;
    }
}

