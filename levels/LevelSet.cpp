/*
 * Keeps one static set of layouts per family and fills it from its text resource when get first
 * asks for it. Later calls return the same object.
 */
#include "levels/LevelSet.h"

#include "levels/LevelFileLoader.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

LevelSet& LevelSet::slot(LEVEL_FROM family) {
    static LevelSet challenge, skillShots;
    return family == LEVEL_FROM::SKILL_SHOT ? skillShots : challenge;
}

const std::string& LevelSet::resourceName(LEVEL_FROM family) {
    return family == LEVEL_FROM::SKILL_SHOT ? SKILL_SHOT_RESOURCE : CHALLENGE_RESOURCE;
}

const LevelSet& LevelSet::get(LEVEL_FROM family) {
    LevelSet& s = slot(family);
    if (!s.loaded_) s.load(family);
    return s;
}

void LevelSet::reload(LEVEL_FROM family) { slot(family).load(family); }

void LevelSet::load(LEVEL_FROM family) {
    // Set before the read, so a missing or empty resource is not tried again on every get.
    loaded_ = true;
    // The old layouts are destroyed here, so a pointer taken from level() does not outlive a
    // reload.
    layouts_.clear();
    error_.clear();
    const std::string& name = resourceName(family);
    std::optional<std::string> text = engine::Resources::instance().loadText(name);
    if (!text || text->empty()) return;
    LevelFileResult r = LevelFileLoader::load(*text, family, name);
    layouts_ = std::move(r.levels);
    error_ = r.error;
    if (!error_.empty()) engine::Debug::log("Levels: " + error_ + "; the lines before it are kept");
}
