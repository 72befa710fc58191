#pragma once
// The top bar's "not synced" mark: shown while the account's record is behind the device (changes
// waiting to be sent, or the record out of reach), gone once everything has been sent. A tap on it
// says in words what it means, for a few seconds.
#include <functional>

#include "platform/Object.h"

class SyncMark : public engine::Component {
public:
    static constexpr float NOTE_SECONDS = 3.0f;

    engine::GameObject* mark = nullptr;  // the cloud struck through
    engine::GameObject* note = nullptr;  // its words
    std::function<bool()> unsynced;      // asked every frame; cheap

    void start() override;
    void update() override;
    // It follows the account, which wakes the frames it needs; it only changes what is shown.
    bool animates() const override { return false; }
    bool drawsOnly() const override { return true; }

    void showNote();
};
