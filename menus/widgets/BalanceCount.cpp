/*
 * Moves the shown figure towards the record's balance frame by frame. lateUpdate() first waits out
 * a hold, then advances a running count, and otherwise compares figure and balance: an announced
 * difference starts a count, another is shown at once.
 */
#include "menus/widgets/BalanceCount.h"

#include <algorithm>

#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/Time.h"

using namespace engine;

void BalanceCount::start() {
    Debug::require(text && balance, "the balance figure without its text or the record");
    shown_ = balance();
    write();
}

void BalanceCount::awaitLanding() {
    hold_ = kLongestHold;
    announced_ = true;
}

void BalanceCount::landed() { hold_ = 0; }

void BalanceCount::countFrom(std::int64_t from, float seconds) {
    shown_ = countStart_ = from;
    counted_ = 0;
    // The floor keeps the division in lateUpdate() away from zero.
    countSeconds_ = std::max(0.01f, seconds);
    hold_ = 0;
    write();
}

void BalanceCount::lateUpdate() {
    const std::int64_t target = balance();
    const float dt = Time::unscaledDeltaTime;
    if (hold_ > 0) {
        hold_ = std::max(0.0f, hold_ - dt);
    } else if (counted_ >= 0) {
        counted_ += dt;
        const float t = std::min(1.0f, counted_ / countSeconds_);
        // From 100 to 180, 0.4 s into a 0.8 s count gives 140. The target is read afresh each
        // frame, so a balance that changes midway is still met.
        shown_ = countStart_ + std::int64_t(double(target - countStart_) * double(t));
        if (t >= 1.0f) {
            shown_ = target;
            counted_ = -1;
            // A length given to countFrom() holds for that count alone.
            countSeconds_ = kCountSeconds;
            announced_ = false;
        }
    } else if (shown_ != target) {
        if (announced_) {
            countStart_ = shown_;
            counted_ = 0;
        } else {
            shown_ = target;
        }
    } else {
        announced_ = false;  // the flight landed and paid nothing new
    }
    write();
}

void BalanceCount::write() {
    // Formatted only when the figure moves: an idle menu changes nothing.
    if (shown_ == written_ && !text->text.empty()) return;
    written_ = shown_;
    text->text = coinText(shown_);
}
