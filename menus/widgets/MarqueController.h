#pragma once
// A text that scrolls to the left without end: a copy of it follows at its right end.
#include <string>

#include "menus/widgets/Decoration.h"
#include "platform/UI.h"

class MarqueController : public Decoration {
public:
    float scrollSpeed = 10.0f;  // x 20 canvas units per second

    void awake() override;
    void update() override;
    // Pauses the whole game's clock, or resumes it.
    void linkButtonAction();

    float width() const { return width_; }
    // Width of a line of text in canvas units, as DejaVu Sans sets it on average.
    static float preferredWidth(const std::string& text, float fontSize, bool bold);

private:
    engine::Text* text_ = nullptr;
    float width_ = 0.0f;
    float scroll_ = 0.0f;
};
