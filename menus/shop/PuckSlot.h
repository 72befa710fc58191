#pragma once
// The shop's picture of a puck set: the queen in the middle, black and white men round it.
#include <string>
#include <vector>

#include "platform/UI.h"

class PuckSlot : public engine::Component {
public:
    engine::Image* queenImage = nullptr;
    std::vector<engine::Image*> blackImageList;
    std::vector<engine::Image*> whiteImageList;

    void setQueen(const std::string& picture);
    void setBlacks(const std::string& picture);
    void setWhites(const std::string& picture);
};
