/*
 * Asks unsynced() every frame and shows or hides the mark to match; the note can open only while
 * the mark is up, and closes with it.
 */
#include "menus/widgets/SyncMark.h"

#include "platform/Debug.h"

void SyncMark::start() {
    engine::Debug::require(mark && note && unsynced, "the sync mark is wired to its picture, its words and the account");
    note->setActive(false);
    // Sets the mark at once, without waiting for the first frame.
    update();
}

void SyncMark::update() {
    const bool show = unsynced();
    if (mark->activeSelf() != show) mark->setActive(show);
    if (!show && note->activeSelf()) note->setActive(false);
}

void SyncMark::showNote() {
    if (!mark->activeSelf()) return;
    note->setActive(true);
    invoke("hideSyncNote", NOTE_SECONDS, [this] { note->setActive(false); });
}
