// The data hub's part in the profile: the player's picture and name on the top bar, the profile
// view and the profile popup.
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

int indexOf(const std::string& s, int fallback) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        return used == s.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

size_t characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void setSprite(Image* img, const std::string& picture) {
    if (img) img->sprite = picture;
}

// The picture that stands for the social photo once it has arrived.
const std::string kSocialPhoto = "avatars/fbProfile";

}  // namespace

bool DataManager::isSocialLoggedIn() const { return !LocalStorage::getInstance().AccessToken.empty(); }

std::string DataManager::getAvatarImageForIndex(int index) const {
    if (index == 0 && isSocialLoggedIn()) {
        if (LocalStorage::getInstance().fbProfile) return kSocialPhoto;
        return avatarsSpriteList.empty() ? "avatars/social" : avatarsSpriteList.back();
    }
    if (index == 0) return avatarsSpriteList.empty() ? "avatars/social" : avatarsSpriteList.front();
    // The drawn avatars are 1 to 9; anything else folds into that range.
    if (index < 0) index = 1;
    index = (index - 1) % 9 + 1;
    if (size_t(index) + 1 < avatarsSpriteList.size()) return avatarsSpriteList[size_t(index)];
    return "avatars/" + std::to_string(index);
}

void DataManager::setPlayerUI() {
    if (global_Topbar && global_Topbar->txt_CoinValue) global_Topbar->txt_CoinValue->text = coinText(ProgressService::instance().coins());
    if (global_Topbar && global_Topbar->txt_Name) {
        global_Topbar->txt_Name->text = playerData.playerName;
        fitText(global_Topbar->txt_Name, 52);
    }
    if (profilePopupName) profilePopupName->setText(playerData.playerName);
    if (profileManager && profileManager->row_1.txt_Name) {
        profileManager->row_1.txt_Name->text = playerData.playerName;
        fitText(profileManager->row_1.txt_Name, 56);
    }
    updateProfileAvatarWithIndex(indexOf(playerData.playerAvatar, 1));
    updateProfileDisplay();
}

void DataManager::updateProfileDisplay() {
    if (global_Topbar && global_Topbar->txt_levelOn) global_Topbar->txt_levelOn->text = std::to_string(playerData.playerLevel);
    std::string picture;
    if (isSocialLoggedIn() && playerData.playerAvatar == Constants::FBAvatarIndex)
        picture = getAvatarImageForIndex(0);
    else
        picture = getAvatarImageForIndex(indexOf(playerData.playerAvatar, 1));
    setSprite(global_Topbar ? global_Topbar->avatarProfile : nullptr, picture);
    setSprite(profilePopupMainImg, picture);
    setSprite(profileManager ? profileManager->row_1.profileImage : nullptr, picture);
}

void DataManager::updateProfileAvatarWithIndex(int avIndex) {
    // Index 0 would start the social login, which this build does not offer yet.
    const std::string picture = getAvatarImageForIndex(avIndex);
    setSprite(global_Topbar ? global_Topbar->avatarProfile : nullptr, picture);
    setSprite(profilePopupMainImg, picture);
    setSprite(profileManager ? profileManager->row_1.profileImage : nullptr, picture);
    for (size_t i = 0; i < avatarBtnsList.size(); ++i) {
        GameObject* b = avatarBtnsList[i];
        Transform* tick = b ? b->transform()->find("Tick") : nullptr;
        if (tick) tick->gameObject()->setActive(int(i) == avIndex);
    }
}

void DataManager::setAvatarTemp(int avatarIndex) {
    avatarTempIndex = avatarIndex;
    updateProfileAvatarWithIndex(avatarIndex);
    playOneShotAudio(buttonClickClip2, 1.0f);
}

void DataManager::saveProfileAction() {
    // An index below 0 (left by a social login) has no picture: the previous avatar stays.
    if (avatarTempIndex >= 0) playerData.SetPlayerAvatar(std::to_string(avatarTempIndex));
    if (profilePopupName && characters(profilePopupName->text()) > 3) playerData.SetPlayerName(profilePopupName->text());
    playerData.GetPlayerAvatar();
    playerData.GetPlayerName();
    hideProfilePopup();
}

void DataManager::showProfilePopup() {
    // Start from the avatar in use, so saving without a pick keeps it.
    avatarTempIndex = indexOf(playerData.playerAvatar, avatarTempIndex);
    popups->animatePopupTowardsScreen(profilePopup);
    setPlayerUI();
}

void DataManager::hideProfilePopup() {
    popups->animatePopupAwayFromScreen(profilePopup);
    setPlayerUI();
}

void DataManager::showProfileView() {
    playOneShotAudio(buttonClickClip, 1.0f);
    hideALL();
    if (global_Topbar) global_Topbar->showTitledForm("Profile");
    if (profileView) profileView->setActive(true);
    ProfileManager* pm = profileManager;
    if (pm && pm->row_1.txt_Name) pm->row_1.txt_Name->text = playerData.playerName;
    setPlayerUI();
    if (pm) {
        const int striker = Prefs::getInt(Constants::ITEM_STRIKER_EQUIPED_KEY, 0);
        if (pm->row_2A.strikerImage && striker >= 0 && size_t(striker) < strikerSpriteList.size())
            pm->row_2A.strikerImage->sprite = strikerSpriteList[size_t(striker)];
        if (pm->row_2A.txt_Striker) pm->row_2A.txt_Striker->text.clear();
        if (pm->row_2A.txt_StrikerType) pm->row_2A.txt_StrikerType->text.clear();
        const int puck = Prefs::getInt(Constants::ITEM_PUCK_EQUIPED_KEY, 0);
        if (puck >= 0 && size_t(puck) < puckSpriteList.size() && puckSpriteList[size_t(puck)].size() >= 3) {
            const auto& set = puckSpriteList[size_t(puck)];
            // Queen first, then black and white by turns.
            for (size_t i = 0; i < pm->row_2B.coinsImageList.size() && i < 7; ++i)
                if (Image* img = pm->row_2B.coinsImageList[i]) img->sprite = i == 0 ? set[0] : (i % 2 == 1 ? set[1] : set[2]);
        }
        if (pm->row_2B.coinsColorName) pm->row_2B.coinsColorName->text.clear();
        pm->setProfileUI();
    }
    prevScreen_type = screen_type;
    screen_type = SCREEN_TYPE::PROFILE;
    if (bottomUI) bottomUI->Click_ButtonForIndex(1);
}
