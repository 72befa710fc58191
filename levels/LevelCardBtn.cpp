/*
 * Puts a level card into one of three looks and reads its number back from its label. Each of the
 * three setters sets the face, the lock, the stars and the button together, so a reused card keeps
 * nothing of its former state. Parts that are not set are passed over.
 */
#include "levels/LevelCardBtn.h"

#include <charconv>

namespace {
void show(engine::GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

int LevelCardBtn::number() const {
    if (!levelNumber) return 0;
    const std::string& t = levelNumber->text;
    int n = 0;
    // The parse must use up the whole text: "12" gives 12, while "12a" and an empty text give 0.
    auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() ? n : 0;
}

void LevelCardBtn::showStars(int n) {
    show(star1, n >= 1);
    show(star2, n >= 2);
    show(star3, n >= 3);
}

void LevelCardBtn::setFace(bool next) {
    if (background) background->color = next ? nextColor : idleColor;
    if (levelNumber) levelNumber->color = next ? nextTextColor : idleTextColor;
}

void LevelCardBtn::setLocked() {
    setFace(false);
    show(lockImage, true);
    showStars(0);
    if (button) button->interactable = false;
}

void LevelCardBtn::setNext() {
    setFace(true);
    show(lockImage, false);
    showStars(0);
    if (button) button->interactable = true;
}

void LevelCardBtn::setCleared(int stars) {
    setFace(false);
    show(lockImage, false);
    showStars(stars == 3 ? 3 : stars == 2 ? 2 : 1);
    if (button) button->interactable = true;
}
