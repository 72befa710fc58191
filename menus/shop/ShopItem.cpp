/*
 * Decides from the preference store and the coin balance what a shop item shows, and carries out
 * its tap. The subclass supplies the keys, index, price and price label, so these must be set
 * before checkAndUnlock() runs. A tap goes through buyLockedItem(), which either commits a
 * purchase or hands an owned item to putInUse(); buying does not also equip.
 */
#include "menus/shop/ShopItem.h"

#include "menus/widgets/TextFit.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/ProgressService.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

void dim(GameObject* g, bool dimmed) {
    if (!g) return;
    CanvasGroup* group = g->getComponent<CanvasGroup>();
    // The group is added on first use, and later calls find it again and only change its alpha.
    if (!group) group = g->addComponent<CanvasGroup>();
    group->alpha = dimmed ? ShopItem::kDimmed : 1.0f;
}
}  // namespace

void ShopItem::start() { checkAndUnlock(); }

bool ShopItem::isLocked() const {
    // The first item of each kind costs nothing: every player owns it.
    if (itemPrice() <= 0) return false;
    // An absent key reads as locked, so a priced item stays for sale until a purchase writes its
    // unlock.
    return Prefs::getInt(kind().lockKey(itemIndex()), Constants::ITEM_LOCKED) == Constants::ITEM_LOCKED;
}

// With nothing stored, item 0 counts as the one in use.
bool ShopItem::isInUse() const { return Prefs::getInt(kind().equippedKey, 0) == itemIndex(); }

void ShopItem::checkAndUnlock() {
    // The item in use is the one played with: it shows as in use, never with a price.
    const bool forSale = isLocked() && !isInUse();
    show(buy, forSale);
    show(price, forSale);
    const bool affordable = ProgressService::instance().coins() >= itemPrice();
    dim(buy, forSale && !affordable);
    dim(price, forSale && !affordable);
    updateEquipStatus();
    if (Text* t = priceText()) {
        // Taken once, before the first fit: read again later, it could be a size already shrunk
        // for a longer price.
        if (priceSize_ == 0) priceSize_ = t->fontSize;
        t->text = coinText(itemPrice());
        fitText(t, priceSize_, 24.0f);
    }
}

void ShopItem::showName(Text* label, const std::string& name) {
    if (!label) return;
    if (nameSize_ == 0) nameSize_ = label->fontSize;
    label->text = name;
    fitText(label, nameSize_, 22.0f);
}

void ShopItem::updateEquipStatus() {
    const bool inUse = isInUse();
    show(equipped, inUse);
    show(tapToUse, !inUse && !isLocked());
}

bool ShopItem::putInUse() {
    if (isLocked()) {
        checkAndUnlock();
        // Nothing was written, so there is no failed save to report.
        return true;
    }
    const bool stored = Prefs::setInt(kind().equippedKey, itemIndex());
    // What shows is what the store holds.
    checkAndUnlock();
    return stored;
}

ShopTap ShopItem::buyLockedItem() {
    if (!isLocked()) return {putInUse() ? ShopTap::Outcome::PUT_IN_USE : ShopTap::Outcome::NOT_SAVED};
    const int cost = itemPrice();
    ProgressService& record = ProgressService::instance();
    const std::int64_t balance = record.coins();
    // With a price of 300 and 120 coins, missing is 180.
    if (balance < cost) return {ShopTap::Outcome::SHORT_OF_COINS, cost - balance};
    ProgressChange c;
    c.what = std::string("the purchase of a ") + kind().what;
    c.spend = cost;
    // The unlock travels in the same change as the spend, so the two are committed together.
    c.writes.emplace_back(kind().lockKey(itemIndex()), PrefValue::ofInt(Constants::ITEM_UNLOCKED));
    const CommitResult r = record.commit(c);
    checkAndUnlock();
    if (r) return {ShopTap::Outcome::BOUGHT};
    return {r.notSaved() ? ShopTap::Outcome::NOT_SAVED : ShopTap::Outcome::REFUSED};
}
