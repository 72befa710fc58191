/*
 * Moves values over time along easing curves. TweenManager::update gives each top-level tween the
 * frame's scaled or unscaled time; Tween::advance spends it on the delay, then on the loops, and
 * advanceInner turns the elapsed time into an eased value to apply. A Sequence is itself a tween
 * whose advanceInner feeds time to its items, so those leave the manager's list. The shorthands at
 * the end build tweens and register them at once. Callbacks may add or kill tweens in the middle
 * of an update, which is why the manager's loops copy pointers and watch clears_.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/UI.h"

namespace engine {

namespace {
// Four parabolas of equal steepness that meet at height 1, where the ball hits the floor. At t = 1
// / 2.75 the first gives 7.5625 / 7.5625 = 1; the second then dips to 0.75 at t = 1.5 / 2.75 and
// is back at 1 at 2 / 2.75.
float outBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
    if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

// Maps progress 0..1 to a share of the way, starting at 0 and ending at 1. In between, the Back
// and Elastic curves leave that range: InBack falls to about -0.1 near t = 0.42, so setters must
// cope with values beyond both ends.
float evaluateEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Linear:
        case Ease::Flash: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::InElastic:
            // The formula misses one end slightly: at t = 0 it gives about -0.0005. Returning t
            // lets the value start and stop exactly in place; the other two elastic curves do the
            // same.
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        // A flash eases like a quick quadratic, without overshoot.
        case Ease::InFlash: return t * t;
        case Ease::OutFlash: return 1 - (1 - t) * (1 - t);
        case Ease::InOutFlash: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    }
    return t;
}

// ---- Tween ----

void Tween::kill(bool complete) {
    // A tween that has ended ignores further kills, so onComplete_ cannot run a second time.
    if (!active_) return;
    if (complete) {
        // A tween killed before its first step still needs begin() ahead of the first value
        // applied.
        if (!begun_) {
            begun_ = true;
            begin();
        }
        // Jumps to the end of the current loop, not through those left. In a returning yoyo loop
        // that end is the starting value.
        advanceInner(rawDuration());
        complete_ = true;
        // Cleared before the callback, so a kill from inside it returns at once.
        active_ = false;
        if (onComplete_) onComplete_();
        return;
    }
    active_ = false;
}

void Tween::advanceInner(float elapsed) {
    float d = rawDuration();
    // A tween without length counts as finished instead of dividing by zero.
    float t = d > 0 ? elapsed / d : 1.0f;
    // Odd yoyo loops run backwards along the same curve: with a duration of 2, an elapsed 0.5 in
    // loop 1 gives t = 0.75.
    if (yoyo_ && (loopIndex_ % 2 == 1)) t = 1 - t;
    apply(evaluateEase(ease_, t));
}

// Returns the time left over once the tween has ended, or 0 while it still runs. With a delay of
// 0.3, a duration of 1 and one loop, a first step of 1.5 leaves about 0.2.
float Tween::advance(float dt) {
    if (!active_) return dt;
    // A tween outlives nothing it moves: its object gone, it stops (also inside a sequence).
    if (target_ && !Engine::current().objectById(target_)) {
        active_ = false;
        return dt;
    }
    if (delay_ > 0) {
        if (dt < delay_) {
            delay_ -= dt;
            return 0;
        }
        dt -= delay_;
        delay_ = 0;
    }
    // begin() runs once, after the delay and before the first value is applied.
    if (!begun_) {
        begun_ = true;
        begin();
    }
    const float dur = rawDuration();
    // One long step may cross several loops, and each loop's end is applied on the way. With a
    // duration of 1 and endless loops, a step of 2.5 applies the end twice and then stops at 0.5.
    for (;;) {
        float remaining = dur - elapsed_;
        if (dt < remaining) {
            elapsed_ += dt;
            advanceInner(elapsed_);
            return 0;
        }
        dt -= remaining;
        elapsed_ = dur;
        advanceInner(dur);
        ++loopIndex_;
        // A negative loops_ repeats forever; 0 and 1 both play once.
        if (loops_ >= 0 && loopIndex_ >= loops_) {
            complete_ = true;
            active_ = false;
            if (onComplete_) onComplete_();
            return dt;
        }
        elapsed_ = 0;
        if (dur <= 0) return 0;  // an endless loop of nothing must not spin
    }
}

// ---- Sequence ----

Sequence& Sequence::append(TweenPtr t) {
    if (!t) return *this;
    if (!target_) target_ = t->target_;  // a sequence lives as long as what it moves
    // From here on only the sequence advances this tween; the manager skips it and drops it from
    // its list.
    t->nested_ = true;
    lastStart_ = duration_;
    items_.push_back({lastStart_, t, {}});
    // The length is worked out now, so delay and loops must be set before the tween is added. A
    // delay of 0.5 and two loops of 1 add 2.5; an endless tween counts as one loop.
    duration_ = std::max(duration_, lastStart_ + t->delay_ + t->duration_ * float(std::max(1, t->loops_)));
    return *this;
}

Sequence& Sequence::join(TweenPtr t) {
    if (!t) return *this;
    if (!target_) target_ = t->target_;  // a sequence lives as long as what it moves
    t->nested_ = true;
    // Starts together with the last thing appended; insert does not move that point.
    items_.push_back({lastStart_, t, {}});
    duration_ = std::max(duration_, lastStart_ + t->delay_ + t->duration_ * float(std::max(1, t->loops_)));
    return *this;
}

Sequence& Sequence::insert(float at, TweenPtr t) {
    if (!t) return *this;
    if (!target_) target_ = t->target_;  // a sequence lives as long as what it moves
    t->nested_ = true;
    items_.push_back({at, t, {}});
    // The sequence grows only if this tween ends after everything else.
    duration_ = std::max(duration_, at + t->delay_ + t->duration_ * float(std::max(1, t->loops_)));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // A join after this runs during the pause: with a length of 2 and a pause of 1, it starts at 2
    // and the next append at 3.
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    lastStart_ = duration_;
    // The null tween marks the item as a callback. It takes no time, so whatever is appended next
    // starts at the same moment.
    items_.push_back({duration_, nullptr, std::move(fn)});
    return *this;
}

void Sequence::advanceInner(float elapsed) {
    // Items run in order of their start; each is fed the time that passed since it started.
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        // The small tolerance keeps rounding in the summed times from holding back a callback that
        // is due. Items are visited in the order they were added.
        if (elapsed + 1e-6f < it.start) continue;
        if (!it.tween) {
            if (!it.fired) {
                it.fired = true;
                if (it.callback) it.callback();
            }
            continue;
        }
        float local = elapsed - it.start;
        // The child gets only the time it has not had yet and handles its own delay and loops.
        // With a start of 1, an elapsed 1.5 and 0.2 already fed, it gets 0.3.
        float feed = local - it.fed;
        // The second condition starts a child that is due exactly now, with a step of zero.
        if (feed > 0 || (!it.fired && local >= 0)) {
            it.fired = true;
            it.fed = local;
            it.tween->advance(std::max(0.0f, feed));
        }
    }
}

// ---- TweenManager ----

void TweenManager::add(const TweenPtr& t) {
    if (t) tweens_.push_back(t);
}

void TweenManager::update(float scaledDt, float unscaledDt) {
    if (tweens_.empty()) return;
    // Tweens added by callbacks wait for the next frame; after killAll the rest are all dead.
    const std::size_t n = tweens_.size();
    const std::uint64_t clears = clears_;
    // killAll empties the list, so going on after it would index past the end.
    for (std::size_t i = 0; i < n && clears == clears_; ++i) {
        Tween* t = tweens_[i].get();
        if (!t->active_ || t->nested_) continue;
        // Checked here as well as in advance, because a tween that gets no time during a pause
        // never reaches that check.
        if (t->target_ && !Engine::current().objectById(t->target_)) {
            t->active_ = false;
            continue;
        }
        float dt = t->unscaled_ ? unscaledDt : scaledDt;
        // A new tween gets its first step even when no time passes.
        if (dt > 0 || !t->begun_) {
            TweenPtr keep = tweens_[i];  // its callbacks may add tweens and move the list
            keep->advance(dt);
        }
    }
    // Removal waits until the loop is over so that the indexes stay valid.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_ || t->nested_; });
}

// A sequence is found by the target it took from its first item that has one. Killed tweens stay
// in the list, inactive, until the next update.
void TweenManager::killTarget(std::uint64_t objectId, bool complete) {
    const std::size_t n = tweens_.size();
    const std::uint64_t clears = clears_;
    for (std::size_t i = 0; i < n && clears == clears_; ++i) {
        if (tweens_[i]->target_ != objectId) continue;
        TweenPtr t = tweens_[i];
        t->kill(complete);
    }
}

void TweenManager::killAll() {
    // No onComplete_ runs. The flag matters because callers may still hold these tweens, and an
    // inactive one ignores advance and kill.
    for (auto& t : tweens_) t->active_ = false;
    tweens_.clear();
    ++clears_;
}

// ---- shorthands ----

namespace Tweens {
namespace {
template <class V>
TweenPtr make(GameObject* target, std::function<V()> get, std::function<void(const V&)> set, V to, float d) {
    auto t = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to, d);
    // The getters and setters below hold plain pointers. This id is what stops the tween before it
    // touches an object that is gone.
    if (target) t->setTarget(target->id());
    Engine::current().tweens().add(t);
    return t;
}
}  // namespace

TweenPtr move(Transform* t, Vec3 to, float d) {
    return make<Vec3>(t->gameObject(), [t] { return t->position(); }, [t](const Vec3& v) { t->setPosition(v); }, to, d);
}
TweenPtr moveX(Transform* t, float x, float d) {
    return make<float>(
        t->gameObject(), [t] { return t->position().x; },
        [t](const float& v) {
            // Reads the position afresh at each step and changes x alone, so something else can
            // move y and z meanwhile.
            Vec3 p = t->position();
            p.x = v;
            t->setPosition(p);
        },
        x, d);
}
TweenPtr moveLocal(Transform* t, Vec3 to, float d) {
    return make<Vec3>(t->gameObject(), [t] { return t->localPosition(); }, [t](const Vec3& v) { t->setLocalPosition(v); }, to, d);
}
TweenPtr scale(Transform* t, Vec3 to, float d) {
    return make<Vec3>(t->gameObject(), [t] { return t->localScale(); }, [t](const Vec3& v) { t->setLocalScale(v); }, to, d);
}
TweenPtr rotate(Transform* t, Vec3 to, float d) {
    return make<Vec3>(t->gameObject(), [t] { return t->localEulerAngles(); }, [t](const Vec3& v) { t->setLocalEulerAngles(v); }, to, d);
}
TweenPtr anchorPos(RectTransform* r, Vec2 to, float d) {
    return make<Vec2>(r->gameObject(), [r] { return r->anchoredPosition; }, [r](const Vec2& v) { r->anchoredPosition = v; }, to, d);
}
TweenPtr fade(CanvasGroup* g, float to, float d) {
    return make<float>(g->gameObject(), [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; }, to, d);
}
TweenPtr fadeImage(Image* img, float to, float d) {
    return make<float>(img->gameObject(), [img] { return img->color.a; }, [img](const float& v) { img->color.a = v; }, to, d);
}
TweenPtr fadeText(Text* text, float to, float d) {
    return make<float>(text->gameObject(), [text] { return text->color.a; }, [text](const float& v) { text->color.a = v; }, to, d);
}
TweenPtr fill(Image* img, float to, float d) {
    return make<float>(img->gameObject(), [img] { return img->fillAmount; }, [img](const float& v) { img->fillAmount = v; }, to, d);
}
TweenPtr value(float from, float to, float d, std::function<void(float)> set) {
    // No target is set, so nothing stops this tween when an object goes; whatever the setter uses
    // must outlive it.
    auto t = std::make_shared<ValueTween<float>>([from] { return from; }, [set](const float& v) { set(v); }, to, d);
    t->setEase(Ease::Linear);
    Engine::current().tweens().add(t);
    return t;
}

// Tweens the progress from 0 to 1 and works out the number in double, since a float cannot hold
// every large int. At progress 1 the text shows exactly the final number.
TweenPtr countUp(Text* text, int from, int to, float d, bool scramble, std::string prefix, std::string suffix) {
    auto show = [text, from, to, scramble, prefix, suffix](const float& t) {
        int v = int(std::lround(from + (to - from) * double(t)));
        std::string digits = std::to_string(v);
        // Halfway through, a four-digit number shows its first two digits and random numerals for
        // the rest. A minus sign takes up a place but is never replaced.
        if (scramble && t < 1.0f) {
            // The digits not yet settled show random numerals, settling from the left.
            size_t settled = size_t(std::floor(t * digits.size()));
            for (size_t i = settled; i < digits.size(); ++i)
                if (digits[i] >= '0' && digits[i] <= '9') digits[i] = char('0' + Random::range(0, 10));
        }
        text->text = prefix + digits + suffix;
    };
    auto tw = std::make_shared<ValueTween<float>>([] { return 0.0f; }, show, 1.0f, d);
    tw->setEase(Ease::Linear);
    tw->setTarget(text->gameObject()->id());
    Engine::current().tweens().add(tw);
    return tw;
}

// Like countUp for 64-bit numbers, with the whole text left to format. The end is exact while the
// difference fits a double, up to 2^53.
TweenPtr countUpWith(Text* text, std::int64_t from, std::int64_t to, float d, std::function<std::string(std::int64_t)> format) {
    auto show = [text, from, to, format = std::move(format)](const float& t) {
        text->text = format(from + std::int64_t(std::llround(double(to - from) * double(t))));
    };
    auto tw = std::make_shared<ValueTween<float>>([] { return 0.0f; }, show, 1.0f, d);
    tw->setEase(Ease::Linear);
    tw->setTarget(text->gameObject()->id());
    Engine::current().tweens().add(tw);
    return tw;
}

SequencePtr sequence() {
    auto s = std::make_shared<Sequence>();
    s->setEase(Ease::Linear);
    // Registered while still empty, so it must be filled before the next update; without any
    // length it would finish there.
    Engine::current().tweens().add(s);
    return s;
}

// Killing the returned tween cancels the call, while killing it with complete makes the call at
// once. It has no target, so the call comes whatever happens to the objects it uses.
TweenPtr delay(float seconds, std::function<void()> fn) {
    auto s = sequence();
    s->appendInterval(seconds);
    s->appendCallback(std::move(fn));
    return s;
}

void kill(GameObject* target, bool complete) {
    if (target) Engine::current().tweens().killTarget(target->id(), complete);
}
}  // namespace Tweens

}  // namespace engine
