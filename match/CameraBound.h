#pragma once
#include "platform/Components.h"

// Fits a box around the board into any window shape.
class CameraBound : public engine::Component {
public:
    engine::Vec3 targetCenter{};
    engine::Vec3 targetSize{6.6f, 1.0f, 6.6f};  // x across, z up the screen
    void lateUpdate() override;
};
