#include "menus/widgets/ButtonShaker.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Tween.h"

using namespace engine;

namespace {
// In to 90 % over a second, out again over six tenths.
constexpr float kIn = 1.0f, kOut = 0.6f, kDepth = 0.1f;
}  // namespace

void ButtonShaker::start() { clock_ = 0.0f; }

void ButtonShaker::update() {
    // Worked out from the clock rather than tweened, so that the pulse keeps its shape at the
    // decorations' lower frame rate.
    if (!pulsing_ && resting()) return;
    clock_ += Time::deltaTime;
    const float period = std::max(defaultTimeLeft, kIn + kOut);
    const float into = clock_ - defaultTimeLeft;
    const float t = into < 0.0f ? -1.0f : std::fmod(into, period);
    Transform* tr = transform();
    if (t >= 0.0f && t < kIn + kOut) {
        const float s = t < kIn ? 1.0f - kDepth * evaluateEase(Ease::OutCubic, t / kIn)
                                : 1.0f - kDepth + kDepth * evaluateEase(Ease::OutCubic, (t - kIn) / kOut);
        tr->setLocalScale({s, s, s});
        pulsing_ = true;
    } else if (pulsing_) {
        // Between pulses the button is left alone (a press gives it its own scale).
        tr->setLocalScale({1, 1, 1});
        pulsing_ = false;
    }
}
