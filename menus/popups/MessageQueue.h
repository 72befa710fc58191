#pragma once
// One queue under the game screen's banners, toast and cheers: one message a slot at a time, the
// most urgent first, and nothing the player must read dropped because another was up.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/Object.h"

// Where a message stands on screen. Messages of one slot never stand together.
enum class MessageSlot { BANNER = 0, TOAST = 1, COMBO = 2 };
constexpr int kMessageSlots = 3;

// Higher goes first. A foul is read before whose turn it is; tips wait for both.
enum class MessagePriority { TIP = 0, TURN = 1, NOTICE = 2, FOUL = 3 };

struct QueuedMessage {
    MessageSlot slot = MessageSlot::BANNER;
    MessagePriority priority = MessagePriority::TURN;
    float duration = 2.0f;        // how long it stays when nothing waits behind it
    std::string text;             // the same text of the same element already up or waiting is not repeated
    const void* element = nullptr;
    // A generic word ("Foul") that adds nothing beside a message of its rank in its slot.
    bool optional = false;
    // A running count (the combo): a newer one of the same element takes over at once.
    bool replacesItsOwn = false;
    std::function<void()> show;
    std::function<void()> hide;
};

class MessageQueue : public engine::Component {
public:
    // The least time a message stays up once another waits for its slot.
    static constexpr float kLeastTime = 1.2f;

    // Shown at once when its slot is free (or its occupant came up this very frame with a lower
    // rank, which then waits again); otherwise it waits its turn.
    void post(QueuedMessage m);
    // Takes the element's message off screen or out of the queue, as its owner hides it.
    void withdraw(const void* element);
    void clear();

    void update() override;

    bool showing(MessageSlot slot) const { return slot_(slot).current.has_value(); }
    const QueuedMessage* current(MessageSlot slot) const {
        const auto& c = slot_(slot).current;
        return c ? &*c : nullptr;
    }
    size_t waiting(MessageSlot slot) const { return slot_(slot).waiting.size(); }

private:
    struct Slot {
        std::optional<QueuedMessage> current;
        double shownAt = 0;
        long long shownFrame = -1;
        std::deque<QueuedMessage> waiting;
    };
    Slot& slot_(MessageSlot s) { return slots_[int(s)]; }
    const Slot& slot_(MessageSlot s) const { return slots_[int(s)]; }
    void showNext(Slot& s);
    void enqueue(Slot& s, QueuedMessage m);
    Slot slots_[kMessageSlots];
};
