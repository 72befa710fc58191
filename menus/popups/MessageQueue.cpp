/*
 * Keeps, for each slot, one message on screen and a deque of waiting ones sorted by rank. post()
 * settles duplicates, replacements and optional messages before it queues the new one, then shows
 * the front if the slot is free. update() retires a message when its time is up and brings on the
 * next.
 */
#include "menus/popups/MessageQueue.h"

#include <algorithm>

#include "platform/Time.h"

using namespace engine;

namespace {
// Elements are compared by address, so equal texts from two elements count as two messages.
bool sameMessage(const QueuedMessage& a, const QueuedMessage& b) { return a.element == b.element && a.text == b.text; }
}  // namespace

void MessageQueue::enqueue(Slot& s, QueuedMessage m) {
    // Stable by rank: after every waiting message of its rank or higher.
    auto at = std::find_if(s.waiting.begin(), s.waiting.end(), [&](const QueuedMessage& w) { return w.priority < m.priority; });
    s.waiting.insert(at, std::move(m));
}

void MessageQueue::post(QueuedMessage m) {
    Slot& s = slot_(m.slot);
    if (s.current && sameMessage(*s.current, m)) return;
    for (const QueuedMessage& w : s.waiting)
        if (sameMessage(w, m)) return;
    if (m.replacesItsOwn) {
        s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(),
                                       [&](const QueuedMessage& w) { return w.element == m.element; }),
                        s.waiting.end());
        if (s.current && s.current->element == m.element) {
            if (s.current->hide) s.current->hide();
            s.current.reset();
        }
    }
    // An optional message gives way to one of equal or higher rank, up or waiting; a required one
    // clears waiting optional ones of its rank or lower, and the one on screen if it came up this
    // frame.
    if (m.optional) {
        if (s.current && s.current->priority >= m.priority) return;
        for (const QueuedMessage& w : s.waiting)
            if (w.priority >= m.priority) return;
    } else {
        s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(),
                                       [&](const QueuedMessage& w) { return w.optional && w.priority <= m.priority; }),
                        s.waiting.end());
        if (s.current && s.current->optional && s.current->priority <= m.priority && s.shownFrame == Time::frameCount) {
            if (s.current->hide) s.current->hide();
            s.current.reset();
        }
    }
    if (s.current && s.shownFrame == Time::frameCount && s.current->priority < m.priority) {
        // Both arrived with the same shot: the more urgent one is read first.
        QueuedMessage back = std::move(*s.current);
        // The slot is emptied before hide runs, so a withdraw() of this element made inside it
        // would not find it current and advance the queue.
        s.current.reset();
        if (back.hide) back.hide();
        // With a TURN up and a FOUL posted in the same frame, TURN goes to the front, enqueue()
        // puts FOUL ahead of it, and FOUL shows first.
        s.waiting.push_front(std::move(back));
    }
    enqueue(s, std::move(m));
    if (!s.current) showNext(s);
}

void MessageQueue::showNext(Slot& s) {
    if (s.waiting.empty()) return;
    s.current = std::move(s.waiting.front());
    s.waiting.pop_front();
    s.shownAt = Time::time;
    s.shownFrame = Time::frameCount;
    if (s.current->show) s.current->show();
}

void MessageQueue::withdraw(const void* element) {
    for (Slot& s : slots_) {
        s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(),
                                       [&](const QueuedMessage& w) { return w.element == element; }),
                        s.waiting.end());
        if (s.current && s.current->element == element) {
            // The hide callback is not called here, since the owner is already hiding the element.
            s.current.reset();
            showNext(s);
        }
    }
}

void MessageQueue::clear() {
    for (Slot& s : slots_) {
        s.waiting.clear();
        if (s.current && s.current->hide) s.current->hide();
        s.current.reset();
    }
}

void MessageQueue::update() {
    for (Slot& s : slots_) {
        if (!s.current) {
            showNext(s);
            continue;
        }
        const double up = Time::time - s.shownAt;
        // A 2 second message leaves at 1.2 if another waits; one with a duration of 1 second
        // leaves at 1 either way.
        const bool due = up >= s.current->duration || (!s.waiting.empty() && up >= kLeastTime);
        if (!due) continue;
        QueuedMessage done = std::move(*s.current);
        s.current.reset();
        if (done.hide) done.hide();
        showNext(s);
    }
}
