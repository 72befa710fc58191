#pragma once
// Keeps a one-line name inside its box: long generated or typed names get a smaller font.
#include "platform/UI.h"

// Sets the largest font size up to `maxSize` at which the text fits its element's width, but
// never less than `minSize`.
void fitText(engine::Text* text, float maxSize, float minSize = 28.0f);

// Keeps the typed text of a name field inside the field, frame by frame.
class NameFieldFit : public engine::Component {
public:
    float maxSize = 48.0f;
    void lateUpdate() override;
};
