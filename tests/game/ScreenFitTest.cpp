// The screen-fit checker on small frames: a bar drawn over a scrolled list hides what slides
// under it, and only what is drawn after a thing can hide it.
#include <gtest/gtest.h>

#include <array>

#include "tests/game/ScreenFit.h"

namespace {

nlohmann::ordered_json element(const std::string& path, std::array<float, 4> rect, int order, bool control, bool picture) {
    nlohmann::ordered_json o;
    o["path"] = path;
    o["active"] = true;
    o["rect"] = {rect[0], rect[1], rect[2], rect[3]};
    o["order"] = order;
    if (control) o["interactable"] = true;
    if (picture) o["fill"] = 1.0;
    return o;
}

}  // namespace

TEST(ScreenFit, WhatABarCoversIsOutOfSightAndWhatItDoesNotLeavesTheScreen) {
    // A 100 x 100 screen; a bar over its foot from y 80 on, past the screen's edge.
    const struct {
        const char* what;
        std::array<float, 4> item;
        int barOrder;  // the bar is drawn before (0) or after (2) the item
        bool fault;
    } cases[] = {{"an item wholly under the bar", {10, 120, 20, 20}, 2, false},
                 {"an item half under the bar, its sight on the screen", {10, 70, 20, 40}, 2, false},
                 {"an item past the screen, the bar drawn first", {10, 120, 20, 20}, 0, true},
                 {"an item past the screen's side, beside the bar", {90, 70, 20, 40}, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::ordered_json frame;
        frame["objects"] = nlohmann::ordered_json::array();
        frame["objects"].push_back(element("List/Item", c.item, 1, true, false));
        frame["objects"].push_back(element("Bar", {0, 80, 100, 200}, c.barOrder, false, true));
        const auto found = screenfit::faults(frame, 100, 100, 0);
        EXPECT_EQ(!found.empty(), c.fault) << (found.empty() ? "" : found.front());
    }
}
