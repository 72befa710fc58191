#pragma once
// The aim guide: while a person pulls the striker back, a dotted line to what the striker will
// meet first, a ghost striker where it touches, and a short arrow of where the struck man (or the
// striker, off a cushion) goes. The line is the physics world's own sphere cast from the striker
// along its facing, so it shows exactly what the shot meets first. Offered in practice and against
// the computer, behind the "Aim guide" switch.
#include <vector>

#include "platform/Components.h"
#include "platform/physics/PhysicsWorld.h"

class StrikerController;
class StrikerTouch;

// What a shot from `from` along `dir` meets first, for a striker of `radius`.
struct ShotPreview {
    enum class Meets { Nothing, Man, Cushion, Pocket, Other };
    Meets meets = Meets::Nothing;
    engine::BodyId body = engine::kNoBody;
    engine::Vec3 ghost{};     // the striker's centre at the first touch
    engine::Vec3 contact{};   // the touching point
    engine::Vec3 onward{};    // man: the way it is driven; cushion: the striker's rebound
    engine::Vec3 onwardFrom{};
    float distance = 0.0f;    // travel of the striker's centre to the touch
};

// Solid colliders stop the cast; triggers are passed through, except a pocket, which takes the
// striker. `maxDistance` bounds the search.
ShotPreview previewShot(const engine::PhysicsWorld& world, engine::Vec3 from, float radius, engine::Vec3 dir,
                        float maxDistance = 20.0f);

class AimGuide : public engine::Component {
public:
    std::vector<StrikerTouch*> hands;  // the striker being pulled is guided
    std::vector<engine::GameObject*> dots;  // a pool, laid from the striker toward the touch
    engine::GameObject* ghost = nullptr;
    engine::GameObject* arrow = nullptr;
    static constexpr float kDotSpacing = 0.17f;
    static constexpr float kArrowLength = 0.62f;

    // Whether this match offers the guide (the scene says: practice and computer matches).
    bool offered = false;
    // The settings switch, on unless turned off.
    static bool switchedOn();

    void start() override;
    void lateUpdate() override;
    bool isShowing() const { return showing_; }
    const ShotPreview& preview() const { return preview_; }

private:
    void hide();
    bool wasDragging_ = false;
    bool wanted_ = false;  // read from the switch when a drag begins
    bool showing_ = false;
    ShotPreview preview_;
};
