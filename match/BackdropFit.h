#pragma once
// Keeps the match's backdrop just covering what the camera shows, whatever the window's shape and
// however the view is turned: a picture far larger than the view costs drawing time and memory
// for nothing.
#include "platform/Components.h"

class BackdropFit : public engine::Component {
public:
    float margin = 0.5f;  // world units beyond every edge of the view

    void lateUpdate() override;
};
