#pragma once
// The layouts of one level family, read from its text resource once per run: "D11AUG2019_CARROM"
// for the challenge levels, "OBS_LIST" for the skill shots. Level n (1-based, as the player sees
// it) uses layout n; layout 0 is never played, so a file of N layouts holds N - 1 levels.
#include <string>
#include <vector>

#include "rules/GameTypes.h"
#include "rules/LevelLayout.h"

class LevelSet {
public:
    static inline const std::string CHALLENGE_RESOURCE = "D11AUG2019_CARROM";
    static inline const std::string SKILL_SHOT_RESOURCE = "OBS_LIST";

    // Loaded on first use. A missing resource gives no levels; a malformed one the lines before
    // the fault, with one debug line naming the line and the entry.
    static const LevelSet& get(LEVEL_FROM family);
    // Reads the resource again (tests that replace it).
    static void reload(LEVEL_FROM family);
    static const std::string& resourceName(LEVEL_FROM family);

    const std::vector<LevelLayout>& layouts() const { return layouts_; }
    // Levels that can be played: every layout but the first.
    int levelCount() const { return layouts_.empty() ? 0 : int(layouts_.size()) - 1; }
    // The layout of level n, or nullptr when there is none.
    const LevelLayout* level(int n) const {
        return n >= 1 && n <= levelCount() ? &layouts_[size_t(n)] : nullptr;
    }
    const std::string& error() const { return error_; }

private:
    static LevelSet& slot(LEVEL_FROM family);
    void load(LEVEL_FROM family);
    std::vector<LevelLayout> layouts_;
    std::string error_;
    bool loaded_ = false;
};
