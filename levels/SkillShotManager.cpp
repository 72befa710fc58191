/*
 * Brings the skill-shot explanation panel in and out and keeps the stored skill-shot progress. The
 * progress helpers are static and hold nothing themselves: they pass through to LevelProgress
 * under the SKILL_SHOT family, so this count stays apart from that of other families.
 */
#include "levels/SkillShotManager.h"

#include "levels/LevelProgress.h"
#include "menus/popups/PopupManager.h"

using namespace engine;

void SkillShotManager::onDisable() {
    LevelManager::onDisable();
    // The panel goes off at once here, without the slide that hideInfoView uses.
    if (infoView) infoView->setActive(false);
}

void SkillShotManager::showInfoView() {
    if (!infoView) return;
    popups->animatePopupTowardsScreen(infoView);
}

void SkillShotManager::hideInfoView() {
    if (!infoView || !infoView->activeSelf()) return;
    popups->animatePopupAwayFromScreen(infoView);
}

int SkillShotManager::getCurrentLevelOn() { return LevelProgress::levelOn(LEVEL_FROM::SKILL_SHOT); }
// The stored level counts from 0 and players count from 1, so a stored 4 reads as 5.
int SkillShotManager::getCurrentLevelOnUI() { return getCurrentLevelOn() + 1; }
void SkillShotManager::setCurrentLevelOn(int levelOn) { LevelProgress::setLevelOn(LEVEL_FROM::SKILL_SHOT, levelOn); }
void SkillShotManager::incrementCurrentLevelOn() { setCurrentLevelOn(getCurrentLevelOn() + 1); }
int SkillShotManager::getStarsForLevel(int level) { return LevelProgress::stars(LEVEL_FROM::SKILL_SHOT, level); }
void SkillShotManager::setStarsForLeve(int level, int starsEarned) {
    LevelProgress::setStars(LEVEL_FROM::SKILL_SHOT, level, starsEarned);
}
