#pragma once
// The top bar's balance as the player sees it. It follows the record's balance, but coins shown
// flying to it are paid when they arrive: while a flight is on its way the figure holds, and from
// its first coin's landing it counts up (or down) to the record's balance. A change that no
// flight announced is shown at once.
#include <cstdint>
#include <functional>

#include "platform/Object.h"
#include "platform/UI.h"

class BalanceCount : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.8f;
    // A flight whose coins never land (its screen closed under it) holds the figure no longer.
    static constexpr float kLongestHold = 2.5f;

    engine::Text* text = nullptr;
    std::function<std::int64_t()> balance;  // the record's

    // Coins set off towards the balance: hold until the first lands.
    void awaitLanding();
    // A coin of the flight arrived: the count starts, if it has not yet.
    void landed();
    // The figure counts from `from` to the record's balance as from now, in `seconds` (a results
    // screen that counts its reward up beside it).
    void countFrom(std::int64_t from, float seconds = kCountSeconds);
    std::int64_t shown() const { return shown_; }

    void start() override;
    void lateUpdate() override;
    // Idle, it only follows the record: frames are wanted while it waits or counts.
    bool animates() const override { return hold_ > 0 || counted_ >= 0; }

private:
    void write();
    std::int64_t shown_ = 0, countStart_ = 0;
    std::int64_t written_ = -1;  // the figure the text holds
    float hold_ = 0;         // seconds the figure still waits for a landing
    float counted_ = -1;     // seconds into the running count; negative: none runs
    float countSeconds_ = kCountSeconds;
    bool announced_ = false;  // the next change belongs to an announced flight
};
