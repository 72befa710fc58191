/*
 * Passes the end of the wheel's animation on to the popup, if one is set.
 */
#include "menus/rewards/SpinWheel.h"

#include "menus/rewards/SpinWheelPopup.h"

void SpinWheel::OnSpinWheelAnimationFinished() {
    if (popup) popup->OnSpinWheelAnimationFinished();
}
