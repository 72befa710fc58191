#include "menus/shop/ShopItem.h"

#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/ProgressService.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

void ShopItem::start() { checkAndUnlock(); }

bool ShopItem::isLocked() const {
    return Prefs::getInt(kind().lockKey(itemIndex()), Constants::ITEM_LOCKED) == Constants::ITEM_LOCKED;
}

void ShopItem::checkAndUnlock() {
    const bool locked = isLocked();
    show(buy, locked);
    show(price, locked);
    updateEquipStatus();
    if (Text* t = priceText()) t->text = std::to_string(itemPrice());
}

void ShopItem::updateEquipStatus() { show(equipped, Prefs::getInt(kind().equippedKey, 0) == itemIndex()); }

void ShopItem::putInUse() {
    if (isLocked()) {
        show(buy, true);
        show(price, true);
        return;
    }
    Prefs::setInt(kind().equippedKey, itemIndex());
    show(buy, false);
    show(price, false);
    updateEquipStatus();
}

void ShopItem::buyLockedItem() {
    if (!isLocked()) {
        putInUse();
        return;
    }
    const int cost = itemPrice();
    ProgressService& record = ProgressService::instance();
    if (record.coins() < cost) return;
    ProgressChange c;
    c.what = std::string("the purchase of a ") + kind().what;
    c.spend = cost;
    c.writes.emplace_back(kind().lockKey(itemIndex()), PrefValue::ofInt(Constants::ITEM_UNLOCKED));
    record.commit(c);
    checkAndUnlock();
}
