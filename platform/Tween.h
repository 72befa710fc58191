#pragma once
// Tweens and tween sequences on the game clock (or the unscaled clock when asked).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

class Transform;
class GameObject;
class Text;
class Image;
class CanvasGroup;
class RectTransform;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
    Flash, InFlash, OutFlash, InOutFlash,
};
// 0 -> 0 and 1 -> 1 for every curve.
float evaluateEase(Ease ease, float t);

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween& setEase(Ease e) { ease_ = e; return *this; }
    Tween& setDelay(float d) { delay_ = d; return *this; }
    // -1: forever; a yoyo loop runs back on every second pass.
    Tween& setLoops(int loops, bool yoyo = false) { loops_ = loops; yoyo_ = yoyo; return *this; }
    Tween& setUnscaled(bool u = true) { unscaled_ = u; return *this; }
    Tween& onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    Tween& setTarget(std::uint64_t objectId) { target_ = objectId; return *this; }

    float duration() const { return duration_; }
    bool isActive() const { return active_; }
    bool isComplete() const { return complete_; }
    std::uint64_t target() const { return target_; }
    // Stops it where it stands; with `complete`, jumps to the end first (callbacks included).
    void kill(bool complete = false);

    // Advances by dt; returns the time left over once finished (for sequences).
    float advance(float dt);
    bool unscaled() const { return unscaled_; }

protected:
    friend class Sequence;
    friend class TweenManager;
    virtual void begin() {}          // captures start values on first step
    virtual void apply(float) {}     // eased 0..1
    virtual float rawDuration() const { return duration_; }
    virtual void advanceInner(float elapsed);  // sets state for elapsed seconds into one loop
    float duration_ = 0.0f;
    Ease ease_ = Ease::OutCubic;
    float delay_ = 0.0f;
    int loops_ = 1;
    bool unscaled_ = false;
    std::function<void()> onComplete_;
    std::uint64_t target_ = 0;
    float elapsed_ = 0.0f;
    int loopIndex_ = 0;
    bool begun_ = false;
    bool active_ = true;
    bool complete_ = false;
    bool yoyo_ = false;
    bool nested_ = false;  // run by its sequence, not by the manager
};
using TweenPtr = std::shared_ptr<Tween>;

// A value tween between a start read on the first step and an end value.
template <class V> class ValueTween : public Tween {
public:
    ValueTween(std::function<V()> get, std::function<void(const V&)> set, V to, float duration)
        : get_(std::move(get)), set_(std::move(set)), to_(to) { duration_ = duration; }
    ValueTween& from(V f) { from_ = f; hasFrom_ = true; return *this; }

protected:
    void begin() override {
        if (!hasFrom_) from_ = get_();
    }
    void apply(float t) override { set_(from_ + (to_ - from_) * t); }

private:
    std::function<V()> get_;
    std::function<void(const V&)> set_;
    V from_{};
    V to_;
    bool hasFrom_ = false;
};

class Sequence : public Tween {
public:
    Sequence& append(TweenPtr t);
    Sequence& join(TweenPtr t);  // starts with the previously appended one
    Sequence& insert(float at, TweenPtr t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);

protected:
    void advanceInner(float elapsed) override;
    void begin() override {}

private:
    struct Item {
        float start;
        TweenPtr tween;            // or a callback
        std::function<void()> callback;
        bool fired = false;
        float fed = 0.0f;
    };
    std::vector<Item> items_;
    float lastStart_ = 0.0f;
};
using SequencePtr = std::shared_ptr<Sequence>;

class TweenManager {
public:
    void add(const TweenPtr& t);
    void update(float scaledDt, float unscaledDt);
    // Kills every tween whose target is the object.
    void killTarget(std::uint64_t objectId, bool complete = false);
    void killAll();
    size_t count() const { return tweens_.size(); }

private:
    std::vector<TweenPtr> tweens_;
    std::uint64_t clears_ = 0;
};

// Shorthands; each one is registered and runs from the next frame on.
namespace Tweens {
TweenPtr move(Transform* t, Vec3 to, float duration);
TweenPtr moveX(Transform* t, float x, float duration);
TweenPtr moveLocal(Transform* t, Vec3 to, float duration);
TweenPtr scale(Transform* t, Vec3 to, float duration);
TweenPtr rotate(Transform* t, Vec3 eulerTo, float duration);
TweenPtr anchorPos(RectTransform* r, Vec2 to, float duration);
TweenPtr fade(CanvasGroup* g, float to, float duration);
TweenPtr fadeImage(Image* img, float to, float duration);
TweenPtr fadeText(Text* text, float to, float duration);
TweenPtr fill(Image* img, float to, float duration);
TweenPtr value(float from, float to, float duration, std::function<void(float)> set);
// Counts a number up in a text; with `scramble`, the digits not yet settled show random numerals.
TweenPtr countUp(Text* text, int from, int to, float duration, bool scramble = false,
                 std::string prefix = "", std::string suffix = "");
// Counts a number up in a text written by `format` (coins with their thousands marks).
TweenPtr countUpWith(Text* text, std::int64_t from, std::int64_t to, float duration,
                 std::function<std::string(std::int64_t)> format);
SequencePtr sequence();
TweenPtr delay(float seconds, std::function<void()> fn);
void kill(GameObject* target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
