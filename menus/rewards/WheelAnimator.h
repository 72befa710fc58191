#pragma once
// The animation controller of a wheel's screen elements: a trigger plays the clip the scene gave
// it. Triggers are identified by the hash of their name, as animation triggers are.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Object.h"

class WheelAnimator : public engine::Component {
public:
    static int StringToHash(const std::string& name);

    // What each trigger plays (scene data).
    std::map<int, std::function<void()>> clips;
    // Every trigger set, in order.
    std::vector<int> triggered;

    void SetTrigger(int id);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
};
