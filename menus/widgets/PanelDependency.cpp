/*
 * Switches the other panels on and off with this one, skipping null entries and, when switching
 * off, destroyed ones.
 */
#include "menus/widgets/PanelDependency.h"

using namespace engine;

void PanelDependency::onEnable() {
    for (GameObject* g : otherPanels)
        if (g) g->setActive(true);
}

void PanelDependency::onDisable() {
    for (GameObject* g : otherPanels)
        if (g && !g->isDestroyed()) g->setActive(false);
}
