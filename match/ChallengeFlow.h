#pragma once
// The match controller's share of a challenge level or a skill shot: the board laid out from the
// level's layout, the end of every strike as the level's rules decide it, the top bar and the star
// bar, the level's one result in the record when it is cleared, and the win path of its end.
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "rules/Challenge.h"

class GameManager;

class ChallengeFlow {
public:
    explicit ChallengeFlow(GameManager& gm) : gm_(gm) {}

    // The scene's obstacle of a type (3 to 8) standing at (x, z), made on demand.
    std::function<engine::GameObject*(int type, float x, float z)> makeObstacle;
    std::vector<engine::GameObject*> obstacles;  // those of this level, kind by kind
    // The clear of this level, once it is cleared.
    bool cleared = false;
    rules::LevelClear clear;

    void setCoinsForChallege();
    void setCoinsForSkillShot();
    // The end of a strike (or, `isLaunch`, the first strike of the level and a revive).
    void changePlayerTurn(bool isLaunch);
    // The level is cleared and its toast has shown: the play-online prompt after the player's very
    // first match, else the results.
    void showLevelWon();
    // Testers: the family's progress one on, the next level, the scene again.
    void loadNextLevelTest();

private:
    void setUpLevel(LEVEL_FROM family);
    void nextStrike();
    void showStrike(const rules::ChallengeTurn& t);
    void levelCleared(const rules::ChallengeTurn& t);
    void levelFailed();
    void showFigures();
    GameManager& gm_;
};
