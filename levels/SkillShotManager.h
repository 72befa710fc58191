#pragma once
// The skill shots' list ("New Levels"): the challenge list's screen over the skill-shot layouts and
// progress, with an explanation panel of its own.
#include "levels/LevelManager.h"

class SkillShotManager : public LevelManager {
public:
    engine::GameObject* infoView = nullptr;

    LEVEL_FROM levelFrom() const override { return LEVEL_FROM::SKILL_SHOT; }
    void onDisable() override;

    void showInfoView();
    void hideInfoView();
    // The preview's start: the level is a skill shot.
    void StartChallengeMatch() { whichTargetReadyAction(); }

    // The stored skill-shot progress.
    static int getCurrentLevelOn();
    static int getCurrentLevelOnUI();
    static void setCurrentLevelOn(int levelOn);
    static void incrementCurrentLevelOn();
    static int getStarsForLevel(int level);
    static void setStarsForLeve(int level, int starsEarned);
};
