/*
 * Reads the pointer itself every frame and turns a held press into a scroll offset. update()
 * starts tracking when a new press lands on the list, scrolls once the press has passed the
 * threshold, and lets the remaining velocity run on after release. Movement goes through
 * scrollTo(), which keeps the offset between 0 and maxOffset().
 */
#include "menus/widgets/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"

using namespace engine;

float ScrollList::maxOffset() const {
    RectTransform* view = gameObject()->rect();
    if (!content || !view) return 0;
    return std::max(0.0f, content->rectSize().y - view->rectSize().y);
}

void ScrollList::scrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    if (content) content->anchoredPosition.y = -offset_;
}

// Runs a hit test over the active root canvases, sorted by sorting order, then climbs from the
// element hit through its parents; the press is owned if this list is met on the way.
bool ScrollList::ownsPress(Vec2 at) const {
    std::vector<GameObject*> roots;
    for (GameObject* g : Engine::current().allObjects())
        if (!g->transform()->parent() && g->getComponent<Canvas>() && g->activeInHierarchy()) roots.push_back(g);
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
    });
    UiHit hit = uiHitTest(roots, at);
    for (const Transform* t = hit.element ? hit.element->transform() : nullptr; t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

// Also called from onDisable(): a list hidden in mid-drag would otherwise leave its buttons
// switched off.
void ScrollList::release() {
    tracking_ = false;
    if (dragging_ && contentGroup) contentGroup->interactable = true;
    dragging_ = false;
}

void ScrollList::onDisable() {
    release();
    velocity_ = 0;
    wasHeld_ = false;
}

void ScrollList::update() {
    RectTransform* view = gameObject()->rect();
    if (!view || !Engine::exists()) return;
    const Input& in = Engine::current().input();
    const float scale = std::max(1e-3f, view->canvasScale());
    const float dt = Time::unscaledDeltaTime;
    const bool held = in.pointerHeld();
    const Vec2 at = in.pointerPosition();

    if (held && !wasHeld_ && view->screenRect().contains(at) && ownsPress(at)) {
        tracking_ = true;
        pressY_ = lastY_ = at.y;
        pressOffset_ = offset_;
        velocity_ = 0;
    }
    if (tracking_ && held) {
        // Positive when the pointer moves towards smaller y: pressed at 500 pixels and now at 440
        // with a scale of 2 is 30 units, past a threshold of 18.
        const float moved = (pressY_ - at.y) / scale;
        if (!dragging_ && std::abs(moved) > dragThreshold) {
            dragging_ = true;
            if (contentGroup) contentGroup->interactable = false;
            pressY_ = at.y;  // no jump by the threshold
            pressOffset_ = offset_;
        }
        if (dragging_) {
            scrollTo(pressOffset_ + (pressY_ - at.y) / scale);
            // Blends 60 % of the old speed with 40 % of this frame's, so one uneven frame does not
            // decide the flick.
            if (dt > 0) velocity_ = 0.6f * velocity_ + 0.4f * (lastY_ - at.y) / scale / dt;
        }
        lastY_ = at.y;
    } else if (tracking_) {
        release();
    }
    wasHeld_ = held;

    // A flick glides on and slows down.
    if (!tracking_ && std::abs(velocity_) > 1.0f && dt > 0) {
        float before = offset_;
        scrollTo(offset_ + velocity_ * dt);
        // Decays by time and not by frame: after 0.2 seconds about 37 % is left at any frame rate.
        velocity_ *= std::exp(-5.0f * dt);
        // The offset was clamped at an end, so the glide is over.
        if (offset_ == before) velocity_ = 0;
    } else if (!tracking_) {
        velocity_ = 0;
    }
    // The list may have shrunk or the window grown since the last frame.
    if (offset_ > maxOffset()) scrollTo(offset_);
}
