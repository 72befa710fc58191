#pragma once
// The menus' decorations: the tips' ticker, the bobbing coin, a pulsing button.

// Their frames a second: movement this slow looks the same at half the screen's rate, and the
// window sleeps in between.
inline constexpr float kDecorationRate = 30.0f;
