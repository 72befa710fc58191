#pragma once
// The computer's level on the menus: the level in force between an easier and a harder one, with
// its rating beside the player's. Every level can be chosen: Classic, Club and the ladder's rungs,
// easiest first, Champion last as a challenge. A tap stores the choice; until one is made the
// level is the rung nearest the player's rating.
#include <functional>
#include <vector>

#include "platform/UI.h"
#include "progress/ComputerLevel.h"

class ComputerLevelSwitch : public engine::Component {
public:
    engine::Text* levelName = nullptr;  // "Club Beginner"
    engine::Text* levelNote = nullptr;  // "Rating 1300 · you 1300"
    engine::Selectable* easier = nullptr;
    engine::Selectable* harder = nullptr;
    std::function<int()> playerRating;  // the player's rating, from its owner

    // Every level, easiest first.
    static const std::vector<AI_LEVEL>& levels();
    // The note under a level's name for a player of this rating.
    static std::string noteFor(AI_LEVEL level, int rating);

    void select(AI_LEVEL level);
    void step(int by);  // -1: the next easier level, +1: the next harder one
    void start() override;
    void update() override;
};
