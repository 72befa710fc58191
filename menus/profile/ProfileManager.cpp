/*
 * Draws the player's record on the profile view, the profile popup and the top bar, and edits
 * avatar and name through the popup. A picked avatar is held in avatarTempIndex and only
 * previewed; saving writes it to the record. Opening and closing the popup both redraw from the
 * record, so an unsaved pick or name disappears. Level and statistics are read from
 * ProgressService at each redraw, not kept here.
 */
#include "menus/profile/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "menus/widgets/Global_Topbar.h"
#include "menus/popups/PopupManager.h"
#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/PlayerData.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"

using namespace engine;

namespace {
void set(Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Accepts a string only if the whole of it is a number: "12" gives 12, but "12a" parses two of its
// three characters and gives the fallback. Text that is no number, or one too large for int,
// throws in stoi and also ends in the fallback.
int indexOf(const std::string& s, int fallback) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        return used == s.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

// Counts the UTF-8 bytes that begin a character and skips the continuation bytes, whose top bits
// are 10. "José" is five bytes but four characters.
size_t characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void setSprite(Image* img, const std::string& picture) {
    if (img) img->sprite = picture;
}
}  // namespace

void ProfileManager::start() {
    Debug::require(record && global_Topbar && popups && avatarPicture && socialLoggedIn, "a profile without its record or views");
}

std::string ProfileManager::plainDecimal(float v) {
    // NaN and infinity have no decimal form and read as zero.
    if (!std::isfinite(v)) return "0";
    char buf[64];
    // %g turns to exponent form below 0.0001, so such values are printed with nine fixed decimals:
    // 0.00005 becomes "0.000050000", and the trimming below makes it "0.00005".
    if (v != 0 && std::fabs(v) < 1e-4f)
        std::snprintf(buf, sizeof buf, "%.9f", double(v));
    else
        std::snprintf(buf, sizeof buf, "%.7g", double(v));
    std::string s = buf;
    // Zeros are cut only after a decimal point, or "100" would become "1". Exponent text is left
    // alone, since "1.5e+10" would lose the last digit of its exponent.
    if (s.find('.') != std::string::npos && s.find('e') == std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// The win rate is worked out here from the record: 3 won of 8 played gives 37.5 and shows as
// "37.5%".
void ProfileManager::setProfileUI() {
    set(row_1.uid, "");
    // The player's level grows with every match; its owner keeps it with the record.
    const PlayerLevel level = ProgressService::instance().playerLevel();
    set(row_1.txt_levelOn, std::to_string(level.level));
    set(row_1.txt_currentXp, std::to_string(level.exp) + "/" + std::to_string(level.target));
    // A target of zero gives an empty bar instead of a division by zero; 30 of 120 fills a
    // quarter.
    if (row_1.progressMain) row_1.progressMain->fillAmount = level.target > 0 ? float(level.exp) / float(level.target) : 0.0f;
    // The figures of the record, from its one owner.
    const Statistics record = ProgressService::instance().statistics();
    set(row_3.txt_totalWinnings, coinText(record.winnings));
    set(row_4.txt_gamesWon, std::to_string(record.won) + " out of " + std::to_string(record.played));
    set(row_4.txt_bestStreak, std::to_string(record.bestStreak));
    set(row_4.txt_winStreak, std::to_string(record.streaks));
    set(row_4.txt_rating, std::to_string(ProgressService::instance().rating()));
    // Before the first match there is no rate to divide out; it reads as nothing won yet.
    float rate = record.played > 0 ? float(record.won) / float(record.played) * 100.0f : 0.0f;
    set(row_4.txt_winRate, plainDecimal(rate) + "%");
}

// ---- the view ----

void ProfileManager::showProfile() {
    if (row_1.txt_Name) row_1.txt_Name->text = record->playerName;
    setPlayerUI();
    const int striker = Prefs::getInt(Constants::ITEM_STRIKER_EQUIPED_KEY, 0);
    // An index outside the list, such as one stored for a longer list, leaves the picture as it
    // is.
    if (row_2A.strikerImage && striker >= 0 && size_t(striker) < strikerSpriteList.size())
        row_2A.strikerImage->sprite = strikerSpriteList[size_t(striker)];
    if (row_2A.txt_Striker) row_2A.txt_Striker->text.clear();
    if (row_2A.txt_StrikerType) row_2A.txt_StrikerType->text.clear();
    const int puck = Prefs::getInt(Constants::ITEM_PUCK_EQUIPED_KEY, 0);
    // The set must hold three pictures, because indexes 0 to 2 are read below. At most seven coins
    // are filled: the queen at 0, black at 1, 3 and 5, white at 2, 4 and 6.
    if (puck >= 0 && size_t(puck) < puckSpriteList.size() && puckSpriteList[size_t(puck)].size() >= 3) {
        const auto& set = puckSpriteList[size_t(puck)];
        // Queen first, then black and white by turns.
        for (size_t i = 0; i < row_2B.coinsImageList.size() && i < 7; ++i)
            if (Image* img = row_2B.coinsImageList[i]) img->sprite = i == 0 ? set[0] : (i % 2 == 1 ? set[1] : set[2]);
    }
    if (row_2B.coinsColorName) row_2B.coinsColorName->text.clear();
    setProfileUI();
}

// ---- the player's picture and name ----

void ProfileManager::setPlayerUI() {
    // The names are fitted from fixed sizes, 52 here and 56 on the profile view, so repeated
    // redraws do not shrink them further.
    if (global_Topbar && global_Topbar->txt_Name) {
        global_Topbar->txt_Name->text = record->playerName;
        fitText(global_Topbar->txt_Name, 52);
    }
    if (profilePopupName) profilePopupName->setText(record->playerName);
    if (row_1.txt_Name) {
        row_1.txt_Name->text = record->playerName;
        fitText(row_1.txt_Name, 56);
    }
    // This call sets the ticks and a first picture. updateProfileDisplay() must follow, as it
    // alone recognises the social avatar and its picture has to be the one that stays.
    updateProfileAvatarWithIndex(indexOf(record->playerAvatar, 1));
    updateProfileDisplay();
}

void ProfileManager::updateProfileDisplay() {
    if (global_Topbar && global_Topbar->txt_levelOn)
        global_Topbar->txt_levelOn->text = std::to_string(ProgressService::instance().playerLevel().level);
    std::string picture;
    // Index 0 stands for the social photo, used only while logged in. Otherwise the stored avatar
    // is read as a number, with avatar 1 for text that is not one.
    if (socialLoggedIn() && record->playerAvatar == Constants::FBAvatarIndex)
        picture = avatarPicture(0);
    else
        picture = avatarPicture(indexOf(record->playerAvatar, 1));
    setSprite(global_Topbar ? global_Topbar->avatarProfile : nullptr, picture);
    setSprite(profilePopupMainImg, picture);
    setSprite(row_1.profileImage, picture);
}

void ProfileManager::updateProfileAvatarWithIndex(int avIndex) {
    const std::string picture = avatarPicture(avIndex);
    setSprite(global_Topbar ? global_Topbar->avatarProfile : nullptr, picture);
    setSprite(profilePopupMainImg, picture);
    setSprite(row_1.profileImage, picture);
    // At most one tick is on; an index that matches no button turns them all off.
    for (size_t i = 0; i < avatarTicks.size(); ++i)
        if (GameObject* tick = avatarTicks[i]) tick->setActive(int(i) == avIndex);
    // The social photo's button shows the photo once there is one.
    if (!avatarBtnsList.empty() && avatarBtnsList[0]) setSprite(avatarBtnsList[0]->getComponent<Image>(), avatarPicture(0));
}

// Previews a pick without touching the record; saveProfileAction() makes it lasting.
void ProfileManager::setAvatarTemp(int avatarIndex) {
    // The social photo is a login until there is one.
    if (avatarIndex == 0 && !socialLoggedIn()) {
        if (pickSound) pickSound();
        if (startSocialLogin) startSocialLogin();
        // Leaves before avatarTempIndex changes, so the earlier pick still stands while the login
        // runs.
        return;
    }
    avatarTempIndex = avatarIndex;
    updateProfileAvatarWithIndex(avatarIndex);
    if (pickSound) pickSound();
}

void ProfileManager::saveProfileAction() {
    // An index below 0 (left by a social login) has no picture: the previous avatar stays.
    if (avatarTempIndex >= 0) record->SetPlayerAvatar(std::to_string(avatarTempIndex));
    // A name needs at least four characters, counted as characters and not bytes. "Ana" is not
    // stored and the previous name returns when the popup closes.
    if (profilePopupName && characters(profilePopupName->text()) > 3) record->SetPlayerName(profilePopupName->text());
    record->GetPlayerAvatar();
    record->GetPlayerName();
    // Comes last because hiding redraws the views from the record, which must hold the new values
    // by then.
    hideProfilePopup();
}

// If the stored avatar is not a number, the index from before is kept. setPlayerUI() refills the
// name field, so text left from an earlier visit is replaced.
void ProfileManager::showProfilePopup() {
    // Start from the avatar in use, so saving without a pick keeps it.
    avatarTempIndex = indexOf(record->playerAvatar, avatarTempIndex);
    popups->animatePopupTowardsScreen(profilePopup);
    setPlayerUI();
}

void ProfileManager::hideProfilePopup() {
    popups->animatePopupAwayFromScreen(profilePopup);
    // Takes back an unsaved preview by drawing the record's avatar and name again.
    setPlayerUI();
}
