/*
 * Measures idleness on the unscaled clock, so a stopped game clock still counts.
 */
#include "menus/widgets/Decoration.h"

#include "platform/Engine.h"
#include "platform/Time.h"

bool Decoration::resting() const {
    return engine::Time::unscaledTime - engine::Engine::current().input().lastInputTime() >= kDecorationRestAfter;
}
