#pragma once
// A list that the finger drags up and down inside its own rectangle, and that glides on a little
// after a flick. A press becomes a drag once it has moved a few units; from then on the buttons
// of the list are switched off, so the one under the finger does not fire when it lifts.
#include "platform/UI.h"

class ScrollList : public engine::Component {
public:
    engine::RectTransform* content = nullptr;   // anchored at the top; its height is the list's
    engine::CanvasGroup* contentGroup = nullptr;
    float dragThreshold = 18.0f;  // canvas units

    void update() override;
    void onDisable() override;
    float offset() const { return offset_; }
    float maxOffset() const;
    void scrollTo(float offset);
    bool isDragging() const { return dragging_; }

private:
    void release();
    // The press landed on this list (or something in it), not on something drawn over it.
    bool ownsPress(engine::Vec2 at) const;

    bool wasHeld_ = false;
    bool tracking_ = false;
    bool dragging_ = false;
    float pressY_ = 0;        // pixels
    float pressOffset_ = 0;
    float lastY_ = 0;
    float velocity_ = 0;      // units a second
    float offset_ = 0;        // units scrolled down from the top
};
