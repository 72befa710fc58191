#pragma once
// A light particle effect: bursts of small tinted pictures that fly, fade and fall. On a screen
// element it draws on the canvas (pixels); otherwise on the board (world units, seen from above).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/UI.h"

namespace engine {

class ParticleSystem : public Graphic {
public:
    ParticleSystem() { raycastTarget = false; }
    std::string picture = "ui/disc";
    Color startColor{1, 1, 1, 1};
    bool randomHues = false;   // confetti
    int burst = 24;            // particles per play
    float lifetime = 1.0f;     // seconds
    float speed = 1.0f;        // world units (or canvas units x 100 on a canvas) per second
    float size = 0.06f;        // world units (or canvas units x 100)
    float gravity = 0.0f;      // pull toward screen-down
    bool loop = false;         // emit a new burst whenever the last one has faded

    void play();
    void pause() { paused_ = true; }
    void stop() { particles_.clear(); playing_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    size_t aliveCount() const { return particles_.size(); }

    void update() override;
    void draw(DrawList& out) const override;       // canvas form
    void drawWorld(DrawList& out) const;           // board form

private:
    struct P {
        Vec2 pos, vel;
        float age;
        Color color;
        float spin, angle;
    };
    void emit();
    void emitDraw(DrawList& out, Vec2 centre, float unitPx, float alpha) const;
    std::vector<P> particles_;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
