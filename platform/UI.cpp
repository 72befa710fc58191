/*
 * Turns a tree of anchored rectangles into screen-space draw commands and pointer hits, and runs
 * the controls on top of it. Sizes and positions are worked out on demand by recursing through the
 * parents, with nothing cached, so a changed anchor or scale shows up in the next query. The
 * outermost canvas supplies the pixels per unit used for the whole tree below it. Drawing and hit
 * testing walk the objects in the same order, which keeps the element drawn last as the one that
 * is hit. Controls change their own state first and then call a copy of their listener list.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace engine {

// ---- Affine2 ----

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    // A matrix flattened by a zero scale has no inverse; the braces give the identity, not zeros,
    // so points pass through unchanged.
    if (std::abs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scale acts before rotation. At 90 degrees with scale 1, (1, 0) becomes (0, 1): right turns to
// down.
Affine2 Affine2::rotateScale(float degClockwise, Vec2 s) {
    // y points down, so a clockwise turn on screen is a positive angle in these axes.
    float r = degClockwise * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
}

// ---- RectTransform ----

RectTransform::RectTransform() = default;

void RectTransform::awake() {}

RectTransform& RectTransform::place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 piv) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = pos;
    sizeDelta = size;
    pivot = piv;
    return *this;
}

RectTransform& RectTransform::stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Negative because rectSize() adds sizeDelta to the parent's span. With left 10 and right 30
    // the width is the parent's minus 40 and the centre moves by -10, which leaves exactly those
    // margins.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    return *this;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->rect() : nullptr;
}

Canvas* RectTransform::canvas() const {
    const RectTransform* r = this;
    Canvas* found = nullptr;
    while (r) {
        // Keeps overwriting on the way up, so the outermost canvas wins and a nested one does not
        // change the scale. The walk ends at the first ancestor without a rectangle.
        if (auto* c = r->gameObject()->getComponent<Canvas>()) found = c;
        r = r->parentRect();
    }
    return found;
}

float RectTransform::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Vec2 RectTransform::rectSize() const {
    RectTransform* p = parentRect();
    if (!p) {
        // A root canvas takes its size from the screen and ignores its sizeDelta.
        if (auto* c = gameObject()->getComponent<Canvas>()) return c->sizeInUnits();
        return sizeDelta;
    }
    Vec2 ps = p->rectSize();
    // Equal anchors leave just sizeDelta; anchors 0 and 1 under a 1080-wide parent with sizeDelta
    // -40 give 1040.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

ScreenRect RectTransform::localRectPixels() const {
    float s = canvasScale();
    Vec2 sz = rectSize();
    float w = sz.x * s, h = sz.y * s;
    // The pivot is the origin: 200 units wide at canvas scale 0.5 with pivot 0.5 gives x -50 and w
    // 100. The element's own scale is left out here, since localToScreen() applies it.
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Affine2 RectTransform::localToScreen() const {
    Vec3 ls = transform()->localScale();
    float rot = transform()->localEulerAngles().z;
    RectTransform* p = parentRect();
    if (!p) {
        // A root: a canvas covers the screen; anything else sits at its anchored position.
        const Engine& e = Engine::current();
        const Canvas* c = gameObject()->getComponent<Canvas>();
        Vec2 at = c ? Vec2{e.screenWidth() * 0.5f, c->heightInPixels() * 0.5f} : anchoredPosition;
        return Affine2::translate(at) * Affine2::rotateScale(rot, {ls.x, ls.y});
    }
    float s = canvasScale();
    ScreenRect pr = p->localRectPixels();
    Vec2 amin{pr.x + pr.w * anchorMin.x, pr.y + pr.h * anchorMin.y};
    Vec2 amax{pr.x + pr.w * anchorMax.x, pr.y + pr.h * anchorMax.y};
    // The pivot also picks the reference point between the anchors, so a stretched element with
    // pivot 0.5 is measured from the middle of its anchor span.
    Vec2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vec2 at = ref + anchoredPosition * s;
    // Read right to left: the element turns and scales about its pivot, moves to its place in the
    // parent, then follows the parent's own transform. Swapping the factors would make the element
    // orbit instead of turn in place.
    return p->localToScreen() * Affine2::translate(at) * Affine2::rotateScale(rot, {ls.x, ls.y});
}

Vec2 RectTransform::pivotOnScreen() const { return localToScreen().apply({0, 0}); }

void RectTransform::setPivotOnScreen(Vec2 target) {
    RectTransform* p = parentRect();
    if (!p) {
        if (!gameObject()->getComponent<Canvas>()) anchoredPosition = target;
        return;
    }
    // Target and current pivot are both taken into the parent's space, so only their difference is
    // needed and the anchors need not be solved for. Dividing by the scale below turns pixels back
    // into canvas units.
    Vec2 inParent = p->localToScreen().inverse().apply(target);
    Vec2 cur = p->localToScreen().inverse().apply(pivotOnScreen());
    float s = canvasScale();
    if (s <= 0) return;
    anchoredPosition = anchoredPosition + (inParent - cur) * (1.0f / s);
}

ScreenRect RectTransform::screenRect() const {
    Affine2 m = localToScreen();
    ScreenRect lr = localRectPixels();
    // All four corners are needed because rotation can make any of them the extreme: a 100 by 100
    // square turned 45 degrees has bounds of about 141 by 141.
    Vec2 corners[4] = {{lr.x, lr.y}, {lr.x + lr.w, lr.y}, {lr.x, lr.y + lr.h}, {lr.x + lr.w, lr.y + lr.h}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : corners) {
        Vec2 q = m.apply(c);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float RectTransform::screenRotation() const {
    float r = 0;
    for (const Transform* t = transform(); t && t->gameObject()->rect(); t = t->parent()) r += t->localEulerAngles().z;
    return r;
}

Vec2 RectTransform::screenScale() const {
    Vec2 s{1, 1};
    for (const Transform* t = transform(); t && t->gameObject()->rect(); t = t->parent()) {
        s.x *= t->localScale().x;
        s.y *= t->localScale().y;
    }
    return s;
}

// ---- Canvas ----

float Canvas::heightInPixels() const {
    const Engine& e = Engine::current();
    return float(fullScreen ? e.screenHeight() : e.viewHeight());
}

float Canvas::scaleFactor() const {
    const Engine& e = Engine::current();
    // The smaller ratio keeps the whole reference visible. A 1080x2400 area gives min(1, 1.25) =
    // 1, so sizeInUnits() reports 1080x2400 and the spare room is extra height.
    return std::min(e.screenWidth() / kReferenceWidth, heightInPixels() / kReferenceHeight);
}

Vec2 Canvas::sizeInUnits() const {
    const Engine& e = Engine::current();
    float s = scaleFactor();
    return {e.screenWidth() / s, heightInPixels() / s};
}

// ---- Graphics ----

float Graphic::effectiveAlpha() const {
    // The walk starts at the element itself, so a group on the same object counts too. Alpha 0.5
    // under a group of 0.5 gives 0.25.
    float a = color.a;
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->getComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

namespace {
DrawCmd baseCmd(const Component& c, const Color& color, float alpha) {
    RectTransform* r = c.gameObject()->rect();
    DrawCmd cmd;
    if (!r) return cmd;
    Affine2 m = r->localToScreen();
    ScreenRect lr = r->localRectPixels();
    // The command is placed by its centre, while the local origin is the pivot, so the centre has
    // to go through the matrix.
    Vec2 centre = m.apply({lr.x + lr.w / 2, lr.y + lr.h / 2});
    Vec2 sc = r->screenScale();
    cmd.cx = centre.x;
    cmd.cy = centre.y;
    // A mirrored element has a negative scale; the size must stay positive.
    cmd.w = lr.w * std::abs(sc.x);
    cmd.h = lr.h * std::abs(sc.y);
    cmd.rotationDeg = r->screenRotation();
    cmd.color = color;
    cmd.color.a = alpha;
    return cmd;
}
}  // namespace

void Image::draw(DrawList& out) const {
    float a = effectiveAlpha();
    if (a <= 0.001f) return;
    DrawCmd cmd = baseCmd(*this, color, a);
    if (cmd.w < 0.5f || cmd.h < 0.5f) return;  // scaled away
    cmd.kind = DrawCmd::Kind::Image;
    cmd.picture = sprite;
    cmd.fill = fillMethod;
    cmd.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (preserveAspect && !sprite.empty()) {
        // Fit inside the rectangle, keeping the picture's shape.
        if (PicturePtr pic = Resources::instance().picture(sprite); pic && pic->width > 0 && pic->height > 0) {
            // A 50x50 picture in a 200x100 rectangle gets k = min(4, 2) = 2 and is drawn 100x100
            // around the same centre.
            float k = std::min(cmd.w / pic->width, cmd.h / pic->height);
            cmd.w = pic->width * k;
            cmd.h = pic->height * k;
        }
    }
    if (sliceUV > 0 && sliceBorder > 0) {
        RectTransform* r = gameObject()->rect();
        cmd.sliceUV = sliceUV;
        // The border is in canvas units, so it needs the canvas scale and the accumulated scale:
        // 20 units at 0.5 and 2 come to 20 pixels.
        cmd.slicePx = sliceBorder * (r ? r->canvasScale() * std::abs(r->screenScale().x) : 1.0f);
    }
    if (cmd.fill != FillMethod::None && cmd.fillAmount <= 0.0f) return;
    out.cmds.push_back(std::move(cmd));
}

void Text::draw(DrawList& out) const {
    float a = effectiveAlpha();
    if (a <= 0.001f || text.empty()) return;
    DrawCmd cmd = baseCmd(*this, color, a);
    cmd.kind = DrawCmd::Kind::Text;
    cmd.text = text;
    RectTransform* r = gameObject()->rect();
    // Type size follows the vertical scale only; horizontal scaling changes the box width, not the
    // letters.
    cmd.fontSize = fontSize * (r ? r->canvasScale() * std::abs(r->screenScale().y) : 1.0f);
    cmd.bold = bold;
    cmd.align = alignment;
    if (cmd.fontSize < 2.0f || cmd.w < 0.5f) return;  // scaled away
    out.cmds.push_back(std::move(cmd));
}

// ---- Controls ----

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // One non-interactable group anywhere above, or on the control itself, switches the control
    // off.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->getComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

void Button::click() {
    if (!isInteractable()) return;
    auto listeners = onClick;  // a listener may change the list
    for (auto& fn : listeners)
        if (fn) fn();
}

void Button::pointerUp(Vec2, bool over) {
    if (over) click();
}

float Slider::normalizedValue() const {
    // An empty or reversed range yields 0, which also avoids dividing by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::setValueWithoutNotify(float v) {
    // std::clamp needs its lower bound first, so the limits are ordered in case they are set in
    // reverse.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    updateVisuals();
}

void Slider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compares the stored result, not the argument, so a request that clamps or rounds back to the
    // old value notifies nobody.
    if (value_ != before) {
        auto listeners = onValueChanged;
        for (auto& fn : listeners)
            if (fn) fn(value_);
    }
}

void Slider::pointerDrag(Vec2 p) {
    if (!isInteractable()) return;
    RectTransform* r = gameObject()->rect();
    if (!r) return;
    // Going through the inverse matrix lets the slider follow the pointer even when rotated or
    // scaled. On a 200-pixel track with pivot 0.5, local x 50 gives (50 + 100) / 200 = 0.75, or
    // 7.5 in a range of 0 to 10.
    Vec2 local = r->localToScreen().inverse().apply(p);
    ScreenRect lr = r->localRectPixels();
    float t = lr.w > 0 ? (local.x - lr.x) / lr.w : 0.0f;
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::updateVisuals() {
    float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (fillRect) {
        if (auto* img = fillRect->gameObject()->getComponent<Image>()) {
            img->fillMethod = FillMethod::Horizontal;
            img->fillAmount = t;
        }
    }
    if (handleRect) {
        // Moving both x anchors together slides the handle along its parent without resizing it;
        // the y anchors stay as laid out.
        handleRect->anchorMin = {t, handleRect->anchorMin.y};
        handleRect->anchorMax = {t, handleRect->anchorMax.y};
    }
}

// The limits and rectangles are public fields that can change without a setter call, so the
// visuals are refreshed here as well.
void Slider::lateUpdate() { updateVisuals(); }

void Toggle::setIsOn(bool on) {
    // Stops a listener that sets the same state again from recursing.
    if (on == on_) return;
    on_ = on;
    if (graphic) graphic->setActive(on_);
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(on_);
}

void Toggle::pointerUp(Vec2, bool over) {
    if (over && isInteractable()) setIsOn(!on_);
}

void Toggle::lateUpdate() {
    // Brings the graphic back in line if it was assigned or switched elsewhere, without telling
    // the listeners.
    if (graphic && graphic->activeSelf() != on_) graphic->setActive(on_);
}

void InputField::setText(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0) {
        // Cut at a character boundary.
        size_t chars = 0, i = 0;
        while (i < v.size() && chars < size_t(characterLimit)) {
            unsigned char ch = v[i];
            // The lead byte gives the length of a UTF-8 sequence, so the limit counts code points,
            // not bytes. A sequence cut short at the end can push i past the string, hence the min
            // below.
            i += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
            ++chars;
        }
        v = v.substr(0, std::min(i, v.size()));
    }
    if (v == text_) return;
    text_ = v;
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(text_);
}

void InputField::pointerUp(Vec2, bool over) {
    if (over && isInteractable()) focused_ = true;
}

void InputField::typeText(const std::string& utf8) {
    // Text is added at the end, and going through setText() applies the limit and notifies
    // listeners.
    if (focused_) setText(text_ + utf8);
}

void InputField::backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over UTF-8 continuation bytes to the lead byte: for the bytes 61 C3 A9, i goes
    // from 2 to 1 and only 61 remains.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    setText(text_.substr(0, i));
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener calling endEdit() again returns at once.
    focused_ = false;
    auto listeners = onEndEdit;
    for (auto& fn : listeners)
        if (fn) fn(text_);
}

void InputField::lateUpdate() {
    // The caret exists only in the displayed text and never enters text_.
    if (textComponent) textComponent->text = focused_ ? text_ + "|" : text_;
    if (placeholder) placeholder->gameObject()->setActive(text_.empty() && !focused_);
}

// ---- drawing and hits ----

namespace {
void drawTree(GameObject* g, DrawList& out) {
    // An inactive object hides its whole subtree, while an active one without a rectangle draws
    // nothing itself but still passes the walk to its children.
    if (!g->activeInHierarchy()) return;
    if (g->rect())
        for (auto& c : g->components())
            if (c->isA<Graphic>() && c->enabled()) static_cast<const Graphic*>(c.get())->draw(out);
    for (Transform* ch : g->transform()->children()) drawTree(ch->gameObject(), out);
}

void hitTree(GameObject* g, Vec2 p, UiHit& best, bool blocks) {
    if (!g->activeInHierarchy()) return;
    // The flag is passed by value, so a group turns hits off for its own subtree and leaves
    // siblings alone; nothing deeper can turn them back on.
    if (auto* cg = g->getComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) blocks = false;
    if (blocks && g->rect()) {
        bool target = false;
        for (auto& c : g->components()) {
            if (c->isA<Graphic>() && c->enabled() && static_cast<const Graphic*>(c.get())->raycastTarget) target = true;
            if (c->isA<Selectable>() && c->enabled()) target = true;
        }
        if (target && g->rect()->screenRect().contains(p)) {
            // Later matches overwrite earlier ones, so the last in drawing order wins.
            best.element = g;
            // Must be reset, or an element without a control would keep the one found behind it.
            // The nearest enabled control at or above the element is then taken, so a hit on a
            // picture inside a button reaches the button.
            best.control = nullptr;
            for (Transform* t = g->transform(); t; t = t->parent())
                if (auto* s = t->gameObject()->getComponent<Selectable>(); s && s->enabled()) {
                    best.control = s;
                    break;
                }
        }
    }
    for (Transform* ch : g->transform()->children()) hitTree(ch->gameObject(), p, best, blocks);
}
}  // namespace

void collectUiDrawing(const std::vector<GameObject*>& roots, DrawList& out) {
    // Canvas sortingOrder is not read here or in the hit test; the caller must pass the roots
    // already sorted, back to front.
    for (GameObject* r : roots) drawTree(r, out);
}

UiHit uiHitTest(const std::vector<GameObject*>& roots, Vec2 screen) {
    UiHit best;
    for (GameObject* r : roots) hitTree(r, screen, best, true);  // later draws on top
    return best;
}

}  // namespace engine
