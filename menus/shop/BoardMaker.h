#pragma once
// One board shown by the composer, as four stacked pictures.
#include "platform/UI.h"

class BoardMaker : public engine::Component {
public:
    engine::Image* boardBase = nullptr;
    engine::Image* boardDesign = nullptr;
    engine::Image* boardMandela = nullptr;
    engine::Image* boardHole = nullptr;
};
