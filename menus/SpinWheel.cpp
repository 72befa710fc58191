/*
 * Hands the end of the wheel's animation to the popup, if one is set.
 */
#include "menus/SpinWheel.h"

#include "menus/SpinWheelPopup.h"

void SpinWheel::OnSpinWheelAnimationFinished() {
    if (popup) popup->OnSpinWheelAnimationFinished();
}
