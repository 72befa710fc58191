/*
 * Passes thisScene to tell at start, so tell must be wired earlier.
 */
#include "menus/home/ActiveSceneSetter.h"

#include "platform/Debug.h"

void ActiveSceneSetter::start() {
    engine::Debug::require(bool(tell), "a scene that tells nobody it runs");
    tell(thisScene);
}
