/*
 * Mirrors the progress service's message onto a panel every frame; an empty text hides it.
 */
#include "services/SavingNotice.h"

#include <cassert>

#include "progress/ProgressService.h"

void SavingNotice::start() {
    assert(panel && message && "the notice is built with its panel and its text");
    refresh();
}

void SavingNotice::lateUpdate() { refresh(); }

void SavingNotice::refresh() {
    const std::string text = ProgressService::instance().notSavedText();
    // Text and panel are touched only when they differ, since this runs each frame.
    if (message->text != text) message->text = text;
    if (panel->activeSelf() != !text.empty()) panel->setActive(!text.empty());
}
