#include "menus/widgets/SyncMark.h"

#include "platform/Debug.h"

void SyncMark::start() {
    engine::Debug::require(mark && unsynced, "the sync mark is wired to its picture and to the account");
    update();
}

void SyncMark::update() {
    const bool show = unsynced();
    if (mark->activeSelf() != show) mark->setActive(show);
}
