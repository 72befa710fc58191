// The data hub's part in the profile: the avatars' pictures and the profile view's opening.
#include "menus/BottomUI.h"
#include "menus/Global_Topbar.h"
#include "menus/PopupManager.h"
#include "menus/ProfileManager.h"
#include "menus/TextFit.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "menus/DataManager.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"

using namespace engine;

namespace {

// The picture that stands for the social photo once it has arrived.
const std::string kSocialPhoto = "avatars/fbProfile";

}  // namespace

bool DataManager::isSocialLoggedIn() const { return !LocalStorage::getInstance().AccessToken.empty(); }

// Index 0 has three outcomes: the arrived photo while logged in, the list's last entry while
// logged in without a photo, and the list's first entry while logged out.
std::string DataManager::getAvatarImageForIndex(int index) const {
    if (index == 0 && isSocialLoggedIn()) {
        if (LocalStorage::getInstance().fbProfile) return kSocialPhoto;
        return avatarsSpriteList.empty() ? "avatars/social" : avatarsSpriteList.back();
    }
    if (index == 0) return avatarsSpriteList.empty() ? "avatars/social" : avatarsSpriteList.front();
    // The drawn avatars are 1 to 9; anything else folds into that range.
    if (index < 0) index = 1;
    // The fold is cyclic, so 9 stays 9, 10 becomes 1 and 12 becomes 3.
    index = (index - 1) % 9 + 1;
    // The + 1 keeps the list's last entry, the placeholder, from being handed out as a drawn
    // avatar. With 10 entries, index 9 fails the test and falls through to the path "avatars/9".
    if (size_t(index) + 1 < avatarsSpriteList.size()) return avatarsSpriteList[size_t(index)];
    return "avatars/" + std::to_string(index);
}

void DataManager::setPlayerUI() {
    // A hub without menus (a match started from the command line) shows the player nowhere.
    if (profileManager) profileManager->setPlayerUI();
}

void DataManager::showProfileView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    if (global_Topbar) global_Topbar->showTitledForm("Profile");
    if (profileView) profileView->setActive(true);
    profileManager->showProfile();
    prevScreen_type = screen_type;
    screen_type = SCREEN_TYPE::PROFILE;
    if (bottomUI) bottomUI->Click_ButtonForIndex(1);
}
