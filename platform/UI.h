#pragma once
// Screen elements. Layout follows the usual anchor model in canvas units; a canvas maps a
// 1080x1920 reference onto the window (scaled so that the reference always fits). Screen
// coordinates are pixels from the top-left, y down; anchors and pivots use the same orientation
// ((0,0) is the top-left corner of the parent).
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 inverse() const;
    static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 rotateScale(float degClockwise, Vec2 s);
};

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};  // canvas units, y down
    Vec2 sizeDelta{100, 100};  // canvas units

    RectTransform();
    void awake() override;

    // Convenience: a fixed-size element at a point of its parent.
    RectTransform& place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 piv = {0.5f, 0.5f});
    // Stretched over the parent, inset by the margins (canvas units).
    RectTransform& stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // Size of the element's own rectangle in canvas units.
    Vec2 rectSize() const;
    // Local space (pixels, origin at the pivot) -> screen pixels.
    Affine2 localToScreen() const;
    Vec2 pivotOnScreen() const;
    void setPivotOnScreen(Vec2 p);
    ScreenRect screenRect() const;  // bounds on screen
    float screenRotation() const;   // clockwise degrees
    Vec2 screenScale() const;       // accumulated scale
    Canvas* canvas() const;
    float canvasScale() const;      // pixels per canvas unit

    // Local rect in pixels relative to the pivot: x, y, w, h.
    ScreenRect localRectPixels() const;

private:
    RectTransform* parentRect() const;
};

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Laid out over the whole screen, the engine's bottom inset included (what is drawn over the
    // game, such as an ad); other canvases lay out in the view above the inset.
    bool fullScreen = false;
    float heightInPixels() const;
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    float scaleFactor() const;  // pixels per canvas unit
    Vec2 sizeInUnits() const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Anything drawn on a canvas.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Alpha after canvas groups above it.
    float effectiveAlpha() const;
    virtual void draw(DrawList& out) const = 0;
};

class Image : public Graphic {
public:
    std::string sprite;  // picture name; empty draws a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Nine-slice: the picture's outer fraction `sliceUV` becomes a border of `sliceBorder` canvas units.
    float sliceUV = 0.0f;
    float sliceBorder = 0.0f;
    void draw(DrawList& out) const override;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;  // canvas units
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    void draw(DrawList& out) const override;
};

// Base of the controls: interactable, hit by the pointer through its rectangle.
class Selectable : public Component {
public:
    bool interactable = true;
    bool isInteractable() const;  // own flag and every canvas group above
    virtual void pointerDown(Vec2) {}
    virtual void pointerDrag(Vec2) {}
    virtual void pointerUp(Vec2, bool over) { (void)over; }
};

class Button : public Selectable {
public:
    std::vector<std::function<void()>> onClick;
    void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void click();  // as a tap would, if interactable
    void pointerUp(Vec2, bool over) override;
};

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;  // shown up to the value (its Image's fill)
    RectTransform* handleRect = nullptr;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range; listeners hear every change, whoever made it.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void pointerDown(Vec2 p) override { pointerDrag(p); }
    void pointerDrag(Vec2 p) override;
    void lateUpdate() override;
    bool animates() const override { return false; }  // follows its own state

private:
    void updateVisuals();
    float value_ = 0.0f;
};

class Toggle : public Selectable {
public:
    GameObject* graphic = nullptr;  // shown while on
    std::vector<std::function<void(bool)>> onValueChanged;
    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void pointerUp(Vec2, bool over) override;
    void lateUpdate() override;
    bool animates() const override { return false; }  // follows its own state

private:
    bool on_ = false;
};

class InputField : public Selectable {
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    int characterLimit = 0;  // 0: none
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    bool isFocused() const { return focused_; }
    void pointerUp(Vec2, bool over) override;
    void typeText(const std::string& utf8);
    void backspace();
    void endEdit();
    void lateUpdate() override;
    bool animates() const override { return false; }  // follows its own state

private:
    std::string text_;
    bool focused_ = false;
};

// The UI part of a frame: canvases in sorting order, elements in hierarchy order.
void collectUiDrawing(const std::vector<GameObject*>& roots, DrawList& out);
// The topmost element under a point that takes pointer hits, and the control it belongs to.
struct UiHit {
    GameObject* element = nullptr;
    Selectable* control = nullptr;
};
UiHit uiHitTest(const std::vector<GameObject*>& roots, Vec2 screen);

}  // namespace engine
