#include "menus/widgets/WideLayout.h"

#include <algorithm>
#include <cassert>

using namespace engine;

namespace {
// The area the block's parent gives this object: the object is a reference column centred in it.
Vec2 areaOf(const RectTransform* self) {
    const Transform* p = self->transform()->parent();
    const RectTransform* pr = p ? p->gameObject()->rect() : nullptr;
    return pr ? pr->rectSize() : self->rectSize();
}
}  // namespace

bool WideLayout::wide() const {
    const RectTransform* r = gameObject()->rect();
    if (!r) return false;
    const Vec2 area = areaOf(r);
    return area.x > area.y;
}

void WideLayout::awake() {
    // The blocks are given right after the component is added; laid out on the first frame.
    laidOutFor_ = {-1, -1};
}

void WideLayout::onEnable() { apply(); }

void WideLayout::update() {
    const RectTransform* r = gameObject()->rect();
    if (!r) return;
    const Vec2 area = areaOf(r);
    if (area.x != laidOutFor_.x || area.y != laidOutFor_.y) apply();
}

void WideLayout::apply() {
    RectTransform* self = gameObject()->rect();
    assert(self && "a wide layout lays out a screen element");
    if (!self) return;
    const Vec2 area = areaOf(self);
    laidOutFor_ = area;
    const Vec2 own = self->rectSize();
    const bool landscape = area.x > area.y;
    for (const Block& b : blocks) {
        assert(b.rect && b.rect->transform()->parent() == transform() && "a block is a child of its layout");
        if (landscape) continue;
        b.rect->anchorMin = b.rect->anchorMax = {0.5f, 0.5f};
        b.rect->pivot = {0.5f, 0.5f};
        b.rect->anchoredPosition = {0, 0};
        b.rect->transform()->setLocalScale({1, 1, 1});
    }
    if (!landscape) return;

    // This object's top-left corner inside the area: block positions are given from there.
    const Vec2 origin{(area.x - own.x) / 2, (area.y - own.y) / 2};
    const float columnWidth = area.x / float(std::max(1, columns));
    const float height = std::max(1.0f, area.y - marginTop - marginBottom);
    for (int c = 0; c < columns; ++c) {
        float stacked = 0, widest = 1;
        int count = 0;
        for (const Block& b : blocks)
            if (b.column == c) {
                stacked += b.bottom - b.top + (count++ ? gap : 0);
                widest = std::max(widest, b.width);
            }
        if (!count) continue;
        const float scale = std::min({maxScale, 0.94f * columnWidth / widest, height / std::max(1.0f, stacked)});
        const float x = columnWidth * (float(c) + 0.5f);
        float y = marginTop + (height - stacked * scale) / 2;
        for (const Block& b : blocks) {
            if (b.column != c) continue;
            const Vec2 size = b.rect->rectSize();
            b.rect->anchorMin = b.rect->anchorMax = {0, 0};
            b.rect->pivot = {0.5f, size.y > 0 ? b.top / size.y : 0};
            b.rect->anchoredPosition = {x - origin.x, y - origin.y};
            b.rect->transform()->setLocalScale({scale, scale, 1});
            y += (b.bottom - b.top + gap) * scale;
        }
    }
}
