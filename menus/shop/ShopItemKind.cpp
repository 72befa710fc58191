/*
 * Holds the per-kind data that shop items and tier cards read instead of branching on their kind.
 */
#include "menus/shop/ShopItemKind.h"

#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"

const ShopItemKind ShopItemKind::STRIKER{"striker", PrefKeys::itemStriker, Constants::ITEM_STRIKER_EQUIPED_KEY, 100};
const ShopItemKind ShopItemKind::PUCK{"puck set", PrefKeys::itemPuck, Constants::ITEM_PUCK_EQUIPED_KEY, 1500};
const ShopItemKind ShopItemKind::BOARD{"board", PrefKeys::itemBoard, Constants::ITEM_BOARD_EQUIPED_KEY, 3000};

// With no key stored, puck tiers from 2 up are shut, while striker and board tiers are open.
const ShopTierKind ShopTierKind::STRIKER{"STRIKER TIER - ", PrefKeys::strikerTier, Constants::ITEM_UNLOCKED, true};
const ShopTierKind ShopTierKind::PUCK{"PUCK TIER - ", PrefKeys::puckTier, Constants::ITEM_LOCKED, true};
const ShopTierKind ShopTierKind::BOARD{"BOARD TIER - ", PrefKeys::boardTier, Constants::ITEM_UNLOCKED, false};

bool ShopTierKind::isLocked(int tier) const {
    // Skips the store for tier 1 of strikers and pucks; board tier 1 follows its key.
    if (firstTierAlwaysOpen && tier == 1) return false;
    return engine::Prefs::getInt(lockKey(tier), lockedByDefault) == Constants::ITEM_LOCKED;
}
