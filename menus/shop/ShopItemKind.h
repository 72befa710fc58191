#pragma once
// The three kinds of the shop as plain data: where an item's lock and the item in use are kept,
// and what an item costs. Prices grow with the item's place in its list.
#include <string>

struct ShopItemKind {
    const char* what;                 // for debug lines: "striker", "puck set", "board"
    std::string (*lockKey)(int index);
    const std::string& equippedKey;
    int priceStep;                    // an item costs index x priceStep coins

    int price(int index) const { return index * priceStep; }

    static const ShopItemKind STRIKER;
    static const ShopItemKind PUCK;
    static const ShopItemKind BOARD;
};

// The lock state of a tier card: its key, what an absent key means, and whether the first tier
// is open whatever is stored.
struct ShopTierKind {
    const char* header;               // "STRIKER TIER - "
    std::string (*lockKey)(int tier);
    int lockedByDefault;              // the lock code read when the key is absent
    bool firstTierAlwaysOpen;

    bool isLocked(int tier) const;
    std::string headerFor(int tier) const { return header + std::to_string(tier); }

    static const ShopTierKind STRIKER;
    static const ShopTierKind PUCK;
    static const ShopTierKind BOARD;
};
