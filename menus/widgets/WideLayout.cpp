/*
 * Arranges screen elements by the shape of their canvas, where wider than tall counts as
 * landscape. Each component lays out in onEnable(), then compares in update() what it last laid
 * out for with the present state, and calls apply() only on a difference. WideLayout and
 * ShapePlacement also keep the values the elements were built with, and write them back in
 * portrait. Those values are taken in apply() before it changes anything, so the elements must
 * still be in their portrait arrangement at that time.
 */
#include "menus/widgets/WideLayout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

using namespace engine;

namespace {
// The area the object's parent gives it (the canvas, or a full-screen view).
Vec2 areaOf(const RectTransform* self) {
    const Transform* p = self->transform()->parent();
    const RectTransform* pr = p ? p->gameObject()->rect() : nullptr;
    return pr ? pr->rectSize() : self->rectSize();
}
// The shape of the canvas the element is drawn on.
bool wideCanvas(const RectTransform* r) {
    const Canvas* c = r ? r->canvas() : nullptr;
    if (!c) return false;
    const Vec2 units = c->sizeInUnits();
    return units.x > units.y;
}
}  // namespace

bool WideLayout::wide() const { return wideCanvas(gameObject()->rect()); }

void WideLayout::onEnable() { apply(); }

bool WideLayout::changed() const {
    const RectTransform* r = gameObject()->rect();
    if (!r) return false;
    const Vec2 area = areaOf(r);
    bool changed = area.x != laidOutFor_.x || area.y != laidOutFor_.y || built_.size() != blocks.size();
    // A block whose size follows the screen too (a grid), or that is shown or hidden, is laid out
    // again once it has changed.
    for (size_t i = 0; i < blocks.size() && !changed; ++i) {
        const Vec2 size = blocks[i].rect->rectSize();
        changed = i >= sizes_.size() || size.x != sizes_[i].x || size.y != sizes_[i].y ||
                  shown_[i] != blocks[i].rect->gameObject()->activeSelf();
    }
    return changed;
}

void WideLayout::update() {
    if (changed()) apply();
}

// Lays out first if something has changed, so the answer fits the present screen. An element that
// is not one of the blocks gets 1.
float WideLayout::restingScale(const RectTransform* block) {
    if (changed()) apply();
    for (size_t i = 0; i < blocks.size() && i < scales_.size(); ++i)
        if (blocks[i].rect == block) return scales_[i];
    return 1.0f;
}

void WideLayout::apply() {
    RectTransform* self = gameObject()->rect();
    assert(self && "a wide layout lays out a screen element");
    if (!self) return;
    // Records only blocks added since the last call, because the earlier ones may already carry
    // landscape values. Built values are matched to blocks by index, so new blocks go at the end
    // and the order must stay.
    for (size_t i = built_.size(); i < blocks.size(); ++i) {
        const RectTransform* r = blocks[i].rect;
        assert(r && r->transform()->parent() == transform() && "a block is a child of its layout");
        built_.push_back({r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->transform()->localScale()});
    }
    const Vec2 area = areaOf(self);
    laidOutFor_ = area;
    sizes_.clear();
    shown_.clear();
    scales_.clear();
    for (size_t i = 0; i < blocks.size(); ++i) {
        sizes_.push_back(blocks[i].rect->rectSize());
        shown_.push_back(blocks[i].rect->gameObject()->activeSelf());
        // The built scale stands in portrait and for hidden blocks; a block placed in a column
        // below overwrites it.
        scales_.push_back(built_[i].scale.x);
    }
    if (!wide()) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            RectTransform* r = blocks[i].rect;
            r->anchorMin = built_[i].anchorMin;
            r->anchorMax = built_[i].anchorMax;
            r->pivot = built_[i].pivot;
            r->anchoredPosition = built_[i].position;
            r->transform()->setLocalScale(built_[i].scale);
        }
        return;
    }

    // This object's top-left corner inside the area: block positions are given from there.
    const Vec2 own = self->rectSize();
    // Takes this object as centred in the area: 1000 units wide in an area of 1920, its left edge
    // is at 460.
    const Vec2 origin{(area.x - own.x) / 2, (area.y - own.y) / 2};
    std::vector<float> shares = columns.empty() ? std::vector<float>{1, 1} : columns;
    auto shown = [&](const Block& b, int c) { return b.column == c && b.rect->gameObject()->activeSelf(); };
    // A column with nothing shown gives up its width: with shares of 1 and 1 and the second column
    // empty, the first gets the whole area.
    for (int c = 0; c < int(shares.size()); ++c)
        if (std::none_of(blocks.begin(), blocks.end(), [&](const Block& b) { return shown(b, c); })) shares[size_t(c)] = 0;
    const float total = std::accumulate(shares.begin(), shares.end(), 0.0f);
    // No column has a share left, so there is nothing to place and no total to divide by.
    if (total <= 0) return;
    const float height = std::max(1.0f, area.y - marginTop - marginBottom);
    // The stretch of a block that counts as its height, from its top to its bottom edge in the
    // block's own units. Zero for both means the whole block.
    auto bandOf = [](const Block& b) {
        const Vec2 size = b.rect->rectSize();
        const bool whole = b.top == 0 && b.bottom == 0;
        return Vec2{whole ? 0 : b.top, whole ? size.y : b.bottom};
    };
    float left = 0;
    for (int c = 0; c < int(shares.size()); ++c) {
        const float columnWidth = area.x * shares[size_t(c)] / total;
        const float x = left + columnWidth / 2;
        left += columnWidth;
        // The column's rows: a block, and those beside it.
        std::vector<std::vector<size_t>> rows;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (!shown(blocks[i], c)) continue;
            // Joins the row of the column's previous shown block. The first shown block opens a
            // row even if it is marked as beside, since its neighbour may be hidden.
            if (blocks[i].beside && !rows.empty())
                rows.back().push_back(i);
            else
                rows.push_back({i});
        }
        if (rows.empty()) continue;
        float stacked = 0, widest = 1;
        std::vector<float> rowHeights;
        for (const auto& row : rows) {
            float h = 0, w = 0;
            for (size_t i : row) {
                const Block& b = blocks[i];
                const Vec2 band = bandOf(b);
                h = std::max(h, band.y - band.x);
                const float bw = b.width > 0 ? b.width : b.rect->rectSize().x;
                // Blocks sharing a row keep their built offset from the column's middle, so the
                // row needs twice the offset plus the width: a block 200 wide at 150 needs 500. A
                // block alone is centred and needs only its width.
                w = std::max(w, row.size() > 1 ? 2 * std::abs(built_[i].position.x) + bw : bw);
            }
            rowHeights.push_back(h);
            // The gap counts only between rows, not before the first.
            stacked += h + (stacked > 0 ? gap : 0);
            widest = std::max(widest, w);
        }
        // The largest scale at which the column still fits, up to maxScale. In a column 960 wide
        // and 900 high, rows 600 wide and 750 high in all allow 1.504 by width and 1.2 by height,
        // so 1.2 is taken.
        const float scale = std::min({maxScale, 0.94f * columnWidth / widest, height / std::max(1.0f, stacked)});
        // Splits the height left over evenly above and below the stack.
        float y = marginTop + (height - stacked * scale) / 2;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t i : rows[r]) {
                const Block& b = blocks[i];
                const Vec2 size = b.rect->rectSize();
                const Vec2 band = bandOf(b);
                const float dx = rows[r].size() > 1 ? built_[i].position.x * scale : 0;
                // A lower block of a row stands in the row's middle.
                const float dy = (rowHeights[r] - (band.y - band.x)) / 2 * scale;
                b.rect->anchorMin = b.rect->anchorMax = {0, 0};
                // The pivot sits on the band's upper edge, so that y places the band and not the
                // whole block: a band that starts at 40 in a block 200 high gives 0.2.
                b.rect->pivot = {0.5f, size.y > 0 ? band.x / size.y : 0};
                b.rect->anchoredPosition = {x + dx - origin.x, y + dy - origin.y};
                b.rect->transform()->setLocalScale({scale, scale, 1});
                scales_[i] = scale;
            }
            // The gap is scaled with the rows, as it was when the stack was centred.
            y += (rowHeights[r] + gap) * scale;
        }
    }
}

int CellGrid::columnsNow() const {
    // At least one column, because apply() divides by this number.
    return std::max(1, wideCanvas(gameObject()->rect()) ? wideColumns : portraitColumns);
}

void CellGrid::onEnable() { apply(); }

void CellGrid::update() {
    if (columnsNow() != laidOutWith_) apply();
}

void CellGrid::apply() {
    RectTransform* self = gameObject()->rect();
    assert(self && "a grid lays out screen elements");
    if (!self) return;
    const int cols = columnsNow();
    laidOutWith_ = cols;
    const int count = int(cells.size());
    // Rounds up: 7 cells in 3 columns take 3 rows.
    const int rows = (count + cols - 1) / cols;
    // An empty grid keeps the height of one row.
    self->sizeDelta = {step.x * float(cols), step.y * float(std::max(1, rows))};
    for (int i = 0; i < count; ++i) {
        RectTransform* r = cells[size_t(i)];
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        // Centres the grid on its own middle: three columns with a step of 100 stand at -100, 0
        // and 100. A last row that is not full still fills from the left.
        r->anchoredPosition = {(float(i % cols) - float(cols - 1) / 2) * step.x,
                               (float(i / cols) - float(rows - 1) / 2) * step.y};
    }
}

int CardColumns::columnsNow() const {
    const RectTransform* r = gameObject()->rect();
    const Canvas* c = r ? r->canvas() : nullptr;
    if (!c) return 1;
    const Vec2 units = c->sizeInUnits();
    if (units.x <= units.y) return 1;
    // Counts the whole cards that fit, each with its gap: 1920 units with cards of 600 and a gap
    // of 40 give 3, if maxColumns allows it.
    return std::clamp(int(units.x / (cardWidth + gap)), 1, std::max(1, maxColumns));
}

void CardColumns::onEnable() { apply(); }

void CardColumns::update() {
    // The count is of all children, as apply() stores it, and not only of those that get a place.
    if (columnsNow() != laidOutWith_ || transform()->children().size() != cards_) apply();
}

void CardColumns::apply() {
    RectTransform* self = gameObject()->rect();
    assert(self && "card columns lay out screen elements");
    if (!self) return;
    laidOutWith_ = columnsNow();
    cards_ = transform()->children().size();
    // Fewer cards than columns stand in the middle.
    int live = 0;
    for (Transform* t : transform()->children()) live += t->gameObject()->rect() && !t->gameObject()->isDestroyed();
    const int cols = std::clamp(live, 1, laidOutWith_);
    std::vector<float> tops(size_t(cols), top);
    for (Transform* t : transform()->children()) {
        RectTransform* r = t->gameObject()->rect();
        if (!r || t->gameObject()->isDestroyed()) continue;
        // The next card goes to the column that ends highest, the leftmost on a tie. Cards of 300,
        // 100 and 100 in two columns put the first on the left and the other two on the right.
        const size_t c = size_t(std::min_element(tops.begin(), tops.end()) - tops.begin());
        const float h = r->sizeDelta.y;
        r->anchorMin = r->anchorMax = {0.5f, 0};
        r->pivot = {0.5f, 0.5f};
        // The pivot is the card's middle, so half its height is added to the column's end.
        r->anchoredPosition = {(float(c) - float(cols - 1) / 2) * (cardWidth + gap), tops[c] + h / 2};
        tops[c] += h + gap;
    }
    // A single column takes the canvas's reference width instead of the card's.
    self->sizeDelta = {cols > 1 ? float(cols) * (cardWidth + gap) : Canvas::kReferenceWidth,
                       *std::max_element(tops.begin(), tops.end())};
}

void ShapePlacement::onEnable() { apply(); }

void ShapePlacement::update() {
    const RectTransform* r = gameObject()->rect();
    const Canvas* c = r ? r->canvas() : nullptr;
    if (!c) return;
    const Vec2 units = c->sizeInUnits();
    if (units.x != laidOutFor_.x || units.y != laidOutFor_.y) apply();
}

void ShapePlacement::apply() {
    const RectTransform* self = gameObject()->rect();
    const Canvas* canvas = self ? self->canvas() : nullptr;
    assert(canvas && "a placement lays out screen elements");
    if (!canvas) return;
    // Saved once, before the first change. The saved values are matched by index, so places and
    // pictures must be complete by now and keep their order.
    if (!saved_) {
        for (const Place& p : places) built_.push_back({p.rect->anchoredPosition, p.rect->sizeDelta});
        for (const Picture& p : pictures) builtSprites_.push_back(p.image->sprite);
        if (fit) builtFitScale_ = fit->transform()->localScale();
        saved_ = true;
    }
    const Vec2 units = canvas->sizeInUnits();
    laidOutFor_ = units;
    const bool landscape = units.x > units.y;
    for (size_t i = 0; i < places.size(); ++i) {
        RectTransform* r = places[i].rect;
        r->anchoredPosition = landscape ? places[i].position : built_[i].position;
        // A place without a full size moves only, and keeps its built size.
        const bool sized = places[i].size.x > 0 && places[i].size.y > 0;
        r->sizeDelta = landscape && sized ? places[i].size : built_[i].size;
    }
    for (size_t i = 0; i < pictures.size(); ++i) pictures[i].image->sprite = landscape ? pictures[i].sprite : builtSprites_[i];
    if (fit) {
        if (!landscape || fitSize.x <= 0 || fitSize.y <= 0) {
            fit->transform()->setLocalScale(builtFitScale_);
        } else {
            const float height = std::max(1.0f, units.y - marginTop - marginBottom);
            // Grows the element to fit but never takes it below 1. With 900 units of height, a
            // canvas 1600 wide and a fitSize of 800 by 600, height allows 1.5 and width 1.88, so
            // 1.5 is used unless maxScale is lower.
            const float s = std::max(1.0f, std::min({maxScale, height / fitSize.y, 0.94f * units.x / fitSize.x}));
            fit->transform()->setLocalScale({s, s, 1});
        }
    }
}

// Makes blocks of the children, those above split in column 0 and the rest in column 1. It reads
// their present positions, so it belongs before the first landscape layout, and it appends, so a
// second call would add the same children again.
void WideLayout::addChildren(float split) {
    // Each placed child, top to bottom; those whose middles stand level make a row.
    std::vector<RectTransform*> placed;
    for (Transform* t : transform()->children()) {
        RectTransform* r = t->gameObject()->rect();
        // A child stretched between two different anchors, such as a background, has no fixed
        // place and is passed over.
        if (r && r->anchorMin.x == r->anchorMax.x && r->anchorMin.y == r->anchorMax.y) placed.push_back(r);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const RectTransform* a, const RectTransform* b) { return a->anchoredPosition.y < b->anchoredPosition.y; });
    for (size_t i = 0; i < placed.size(); ++i) {
        const bool level = i > 0 && std::abs(placed[i]->anchoredPosition.y - placed[i - 1]->anchoredPosition.y) < 1;
        blocks.push_back({placed[i], placed[i]->anchoredPosition.y < split ? 0 : 1, 0, 0, 0, level});
    }
}
