#pragma once
// A label that shows the app's version, "Version: 0.1.0", once its object starts.
#include "platform/Object.h"
#include "platform/UI.h"

class Txt_VersionSync : public engine::Component {
public:
    engine::Text* label = nullptr;
    void start() override;
};
