/*
 * Fills the room cards from the fixed table and admits the player to a room whose fee the balance
 * covers. Each card first shows a drawn players-online figure, which the service's count replaces
 * if one arrives. The chosen variant and room are left in LocalStorage.
 */
#include "online/OnlineRooms.h"

#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "progress/LocalStorage.h"

using namespace engine;

// The first draw is the floor and the second the ceiling of the third: a = 500 and b = 8000 give
// 500 to 7999.
int drawPlayersOnline() {
    const int a = Random::range(1, 3000);
    const int b = Random::range(a, 20000);
    return Random::range(a, b);
}

// Copies the fields to the views, so it must run after any of them changes. Views left unset are
// skipped, and an empty roomImage keeps the picture already there.
void MultiplayerCard::updateCardInfo() {
    if (txtRoomId) txtRoomId->text = roomName;
    if (txtEntryFee) txtEntryFee->text = "Entry: " + coinText(entryFree);
    if (txtRewardAmount) txtRewardAmount->text = "Winning: " + coinText(rewardAmount);
    if (txtPlayerActive) txtPlayerActive->text = "Players Online: " + coinText(playersActive);
    if (imgRoom && !roomImage.empty()) imgRoom->sprite = roomImage;
    if (locked) locked->setActive(isLocked);
    gameObject()->setActive(!isHidden);
}

void MultiplayerScript::start() {
    Debug::require(host.balance && host.showLocked && host.openSearch,
                   "the rooms without their menu");
    setRoomsData();
}

void MultiplayerScript::setRoomsData() {
    for (size_t i = 0; i < kOnlineRooms.size(); ++i)
        if (MultiplayerCard* card = multiplayerCardList[i])
            setRoomCard(*card, int(i), kOnlineRooms[i].name, kOnlineRooms[i].fee, kOnlineRooms[i].prize);
    if (!host.playersOnline) return;
    // Replacing the token expires the one held by an earlier request, so a late answer cannot
    // overwrite the figures of this visit.
    visit_ = std::make_shared<int>(0);
    std::weak_ptr<int> visit = visit_;
    host.playersOnline([this, visit](const std::vector<int>& counts) {
        if (visit.expired()) return;
        // Bounded by both lengths: two counts update the first two cards, and an empty answer
        // leaves the drawn figures.
        for (size_t i = 0; i < counts.size() && i < multiplayerCardList.size(); ++i)
            if (MultiplayerCard* card = multiplayerCardList[i]) {
                card->playersActive = counts[i];
                card->updateCardInfo();
            }
    });
}

void MultiplayerScript::setRoomCard(MultiplayerCard& card, int index, const std::string& roomName, int entryFee,
                                    int rewardAmt) {
    card.playersActive = drawPlayersOnline();
    card.index = index;
    card.roomName = roomName;
    card.entryFree = entryFee;
    card.rewardAmount = rewardAmt;
    card.updateCardInfo();
}

void MultiplayerScript::freeStyleAction() {
    LocalStorage::getInstance().isFreeStyle = true;
    setGameModeMenu();
}

void MultiplayerScript::blackwhiteAction() {
    LocalStorage::getInstance().isFreeStyle = false;
    setGameModeMenu();
}

void MultiplayerScript::setGameModeMenu() {
    const bool free = LocalStorage::getInstance().isFreeStyle;
    if (freeStyleSelected) freeStyleSelected->setActive(free);
    if (blackwhiteSelected) blackwhiteSelected->setActive(!free);
}

bool MultiplayerScript::chooseRoom(int index) {
    if (index < 0 || size_t(index) >= kOnlineRooms.size()) return false;
    // A balance equal to the fee is enough: 1000 coins enter MOSCOW, 999 do not.
    const OnlineRoom& room = kOnlineRooms[size_t(index)];
    // The fee is compared with the balance, not taken: that happens once an opponent is found.
    if (host.balance() < room.fee) {
        host.showLocked();
        return false;
    }
    // Stored before the search opens, so the room is already in place when that screen takes over.
    LocalStorage::getInstance().roomSelected = OnlineRoomInfo{index, room.fee, room.prize, 0};
    host.openSearch();
    return true;
}
