#pragma once
// Keeps a piece's shadow and lacquer gloss where the light puts them: the shadow a little below
// and to the right of the piece on screen, the gloss at its top left, however the piece spins and
// whichever way the view is turned. Near a pocket the piece darkens and its shadow fades: it is
// dropping into the hole.
#include "platform/Components.h"

class PieceLight : public engine::Component {
public:
    engine::GameObject* shadow = nullptr;
    engine::GameObject* gloss = nullptr;
    float radius = 0.13f;  // the piece's radius, world units

    // How far the shadow falls, as a part of the radius, toward the screen's lower right.
    static constexpr float kShadowReach = 0.28f;
    // Within this distance of a pocket's centre the piece is going down.
    static constexpr float kDropDistance = 0.32f;

    void start() override;
    void lateUpdate() override;
    bool drawsOnly() const override { return true; }

private:
    engine::SpriteRenderer* picture_ = nullptr;
    engine::Color own_{1, 1, 1, 1};
    float shadowAlpha_ = 1.0f;
    // What the light was last laid for: a piece at rest under a still view costs nothing.
    engine::Vec3 lastAt_{1e9f, 0, 0};
    float lastScale_ = -1, lastHeading_ = 1e9f, lastAlpha_ = -1, lastTurn_ = 1e9f;
};
