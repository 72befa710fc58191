#pragma once
// What the shop sells, as plain data: how many tier cards of each kind, how many items a card
// holds, and the picture names of every item. The match dresses itself from the same lists, so an
// equipped index picks the same striker, puck set or board in the shop and on the board.
// Prices, lock keys and names follow from an item's index and live with the shop's items.
#include <string>
#include <vector>

namespace catalog {

// ---- Strikers: five tiers ("STANDARD" to "DRAGON"), four strikers a tier ----------------------
constexpr int kStrikerTiers = 5;
constexpr int kStrikersPerTier = 4;
constexpr int kStrikers = kStrikerTiers * kStrikersPerTier;

// ---- Puck sets and boards: a card holds six items ---------------------------------------------
constexpr int kItemsPerCard = 6;
constexpr int kPuckTiers = 2;
constexpr int kPuckSets = kPuckTiers * kItemsPerCard;
constexpr int kBoardTiers = 2;
constexpr int kBoards = kBoardTiers * kItemsPerCard;

static_assert(kStrikersPerTier >= 4, "every striker tier offers a real choice");
static_assert(kPuckTiers >= 2 && kBoardTiers >= 2, "a second tier gives players something to aim for");

// ---- The board composer: boards made of layers ------------------------------------------------
constexpr int kComposerBases = 4;
constexpr int kComposerDesigns = 3;
constexpr int kComposerMandalas = 3;
constexpr int kComposerMakers = 6;  // boards shown at once
static_assert(kComposerBases * kComposerDesigns * kComposerMandalas % kComposerMakers == 0,
              "every page of the composer is full");

// ---- Dressing of the match --------------------------------------------------------------------
constexpr int kSliderBackings = 4;

enum class Piece { QUEEN, BLACK, WHITE };

inline std::string strikerPicture(int index) { return "shop/striker/" + std::to_string(index); }
inline std::string puckPicture(int index, Piece p) {
    const char* part = p == Piece::QUEEN ? "queen" : p == Piece::BLACK ? "black" : "white";
    return "shop/pucks/" + std::to_string(index) + "/" + part;
}
// Full size, for the match.
inline std::string boardPicture(int index) { return "shop/board/" + std::to_string(index); }
// Small, for the shop's cards.
inline std::string boardThumbnail(int index) { return "shop/board/" + std::to_string(index) + "/thumb"; }
inline std::string sliderBacking(int index) { return "match/sliderBg/" + std::to_string(index); }
inline std::string composerBase(int index) { return "composer/base/" + std::to_string(index); }
inline std::string composerDesign(int index) { return "composer/design/" + std::to_string(index); }
inline std::string composerMandala(int index) { return "composer/mandala/" + std::to_string(index); }
inline const std::string kComposerHoles = "composer/holes";

// ---- Names shown in the shop, kept beside the art they describe ------------------------------
// Strikers by index: a tier's rim (silver, blue silver, bronze, gold, red gold) round a face.
inline const std::vector<std::string>& strikerNames() {
    static const std::vector<std::string> n = {
        "Classic Star", "Crimson",    "Emerald",      "Onyx Compass",  // STANDARD
        "Crescent Moon", "Full Moon", "Eclipse",      "Moonstone",     // MOON
        "Globe",         "Terracotta", "Jade Leaf",   "Marble Ring",   // EARTH
        "Sunburst",      "Solar Flare", "Aztec Sun",  "Dawn",          // SUN
        "Dragon Scales", "Dragon Eye", "Fire Dragon", "Frost Dragon"};  // DRAGON
    return n;
}
// Puck sets by index: the dark men, the light men and the queen of one set.
inline const std::vector<std::string>& puckNames() {
    static const std::vector<std::string> n = {"Classic", "Walnut & Maple", "Navy & Sand", "Jade",
                                               "Marble",  "Royal",          "Neon",        "Ember & Ice",
                                               "Bronze & Silver", "Ocean",  "Candy",       "Galaxy"};
    return n;
}
// Boards by index: the wood or stone of the surface.
inline const std::vector<std::string>& boardNames() {
    static const std::vector<std::string> n = {"Classic Maple", "Walnut", "Cherry",  "Teal Lacquer", "Bamboo", "Rosewood",
                                               "White Marble",        "Slate Felt", "Royal Lavender", "Sandstone", "Forest Felt", "Ice"};
    return n;
}

template <class F> std::vector<std::string> names(int count, F name) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(name(i));
    return out;
}
inline std::vector<std::string> strikerPictures() { return names(kStrikers, strikerPicture); }
inline std::vector<std::string> puckPictures(Piece p) {
    return names(kPuckSets, [p](int i) { return puckPicture(i, p); });
}
inline std::vector<std::string> boardPictures() { return names(kBoards, boardPicture); }
inline std::vector<std::string> boardThumbnails() { return names(kBoards, boardThumbnail); }
inline std::vector<std::string> sliderBackings() { return names(kSliderBackings, sliderBacking); }

}  // namespace catalog
