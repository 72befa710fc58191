/*
 * Switches the bar between its two forms by activating one group and deactivating the other; parts
 * that are not wired are skipped.
 */
#include "menus/widgets/Global_Topbar.h"

using namespace engine;

void Global_Topbar::showHomeForm() {
    if (homeOnly) homeOnly->setActive(true);
    if (noHomeTextObj) noHomeTextObj->setActive(false);
}

void Global_Topbar::showTitledForm(const std::string& title) {
    if (homeOnly) homeOnly->setActive(false);
    if (noHomeTextObj) noHomeTextObj->setActive(true);
    if (noHomeText) noHomeText->text = title;
}

// The title's active flag is the only record of the form; without a title it counts as home.
bool Global_Topbar::isHomeForm() const { return !noHomeTextObj || !noHomeTextObj->activeSelf(); }
