/*
 * Shows the computer's level in force and lets the player move it up or down. A step stores its
 * choice through ComputerLevel, and update reads the level back from there, so the switch keeps no
 * copy that could go stale.
 */
#include "menus/home/ComputerLevelSwitch.h"

#include <algorithm>

#include "platform/Debug.h"

const std::vector<AI_LEVEL>& ComputerLevelSwitch::levels() {
    static const std::vector<AI_LEVEL> all = [] {
        std::vector<AI_LEVEL> v = {AI_LEVEL::CLASSIC, AI_LEVEL::CLUB};
        for (const ComputerRung& r : ComputerLevel::ladder()) v.push_back(r.level);
        // The perfect planner stays last whatever its figure.
        std::stable_sort(v.begin(), v.end() - 1,
                         [](AI_LEVEL a, AI_LEVEL b) { return ComputerLevel::ratingOf(a) < ComputerLevel::ratingOf(b); });
        return v;
    }();
    return all;
}

std::string ComputerLevelSwitch::noteFor(AI_LEVEL level, int rating) {
    if (level == AI_LEVEL::CHAMPION) return "A challenge: it plans every shot perfectly";
    return "Rating " + std::to_string(ComputerLevel::ratingOf(level)) + " - yours " + std::to_string(rating);
}

void ComputerLevelSwitch::select(AI_LEVEL level) { ComputerLevel::store(level); }

void ComputerLevelSwitch::step(int by) {
    const std::vector<AI_LEVEL>& all = levels();
    auto at = std::find(all.begin(), all.end(), ComputerLevel::forComputer());
    // A level missing from the list is treated as the first one.
    const long i = at == all.end() ? 0 : long(at - all.begin());
    // At an end the clamp gives the same index back: a step of -1 from 0 stays 0. Nothing is then
    // stored, so a level that merely follows the rating does not become a fixed choice.
    const long next = std::clamp(i + by, 0L, long(all.size()) - 1);
    if (next != i) select(all[std::size_t(next)]);
}

void ComputerLevelSwitch::start() { engine::Debug::require(levelName && levelNote && playerRating, "a level switch without its wiring"); }

void ComputerLevelSwitch::update() {
    const AI_LEVEL level = ComputerLevel::forComputer();
    levelName->text = ComputerLevel::nameOf(level);
    levelNote->text = noteFor(level, playerRating());
    // No step past either end: that arrow fades.
    auto offer = [](engine::Selectable* arrow, bool can) {
        if (!arrow) return;
        arrow->interactable = can;
        if (auto* img = arrow->gameObject()->getComponent<engine::Image>()) img->color.a = can ? 1.0f : 0.35f;
    };
    offer(easier, level != levels().front());
    offer(harder, level != levels().back());
}
