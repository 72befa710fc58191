#pragma once
// A pocketed man on its way to its owner's tray is drawn on the screen's own layer, so it flies
// over the panels into the tray instead of vanishing under them. The man itself still makes the
// flight on the board (the match follows it there); only its picture moves up a layer.
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"

class CoinController;

namespace scenes {

class TrayFlights : public engine::Component {
public:
    std::vector<CoinController*> men;
    float trayIconSize = 76.0f;  // canvas units: the tally's picture the man lands on

    void start() override;
    void lateUpdate() override;
    bool drawsOnly() const override { return true; }

private:
    struct Flyer {
        CoinController* man = nullptr;
        engine::Image* image = nullptr;
        engine::SpriteRenderer* picture = nullptr;
        float ownAlpha = 1.0f;
        bool flying = false;
        engine::Vec2 from{};
    };
    std::vector<Flyer> flyers_;
};

}  // namespace scenes
