#pragma once
// The menus' decorations: the tips' ticker, the bobbing coin, a pulsing button. They move slowly,
// so thirty frames a second show them as well as the screen's rate would; and after a minute
// without a touch nobody is watching: they rest, the window sleeps, and the next input (a touch,
// a key, the mouse over the window) sets them going again where they stopped.
#include "platform/Object.h"

inline constexpr float kDecorationRate = 30.0f;
inline constexpr double kDecorationRestAfter = 60.0;  // seconds without input

class Decoration : public engine::Component {
public:
    bool animates() const override { return !resting(); }
    float animationRate() const override { return kDecorationRate; }

protected:
    // No input for kDecorationRestAfter seconds of the wall clock.
    bool resting() const;
};
