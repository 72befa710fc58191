#pragma once
// A person's hand on a striker: the touch on it, the slingshot pull that turns it and sets the
// power, and the release that shoots. It lives beside its StrikerController and takes the
// pointer's events on the striker.
#include <functional>

#include "platform/Components.h"
#include "platform/Object.h"

class StrikerController;

class StrikerTouch : public engine::Component {
public:
    StrikerController* striker = nullptr;
    engine::Camera* mainCameraRef = nullptr;
    std::function<void()> shotByPerson;  // told of a person's shot (the tutorial's tips listen)
    std::function<bool()> computerAims;  // the computer holds the striker: no pull is read

    bool isMouseDown = false;
    engine::Vec3 mouseDownPos{};

    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;
    // A pull in progress is dropped.
    void cancel();

private:
    void dragFrame();
    // The pull as the pointer at `pointer` (screen pixels) sets it: power, facing and rings.
    void readPull(engine::Vec2 pointer);
};
