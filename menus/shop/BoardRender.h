#pragma once
// A board drawn as four layers (base, design, mandala, holes): on the board of a match as sprites,
// or on a screen as images. The composer dresses it with the board the player picks.
#include <string>

#include "platform/Components.h"
#include "platform/UI.h"

class BoardRender : public engine::Component {
public:
    struct Layer {
        engine::SpriteRenderer* sprite = nullptr;  // on the board
        engine::Image* image = nullptr;            // on a screen
        void show(const std::string& picture);
        std::string picture() const;
    };
    Layer boardBase;
    Layer boardDesign;
    Layer boardMandela;
    Layer boardHoles;
};
