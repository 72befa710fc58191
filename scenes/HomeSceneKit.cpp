/*
 * Builds the widgets that the menu screens are put together from. Nearly all of them start from
 * element, which makes a child object with a placed RectTransform, or from stretched, which fills
 * the parent; the larger helpers then add pictures, labels and behaviour on top. The order of
 * creation matters, because later children cover earlier ones and callers look up some children by
 * name. The helpers keep no state of their own: the caller gets a pointer to the piece it will
 * need and the scene holds the objects.
 */
#include "assets/Assets.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/widgets/TextFit.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace scenes::menu {

GameObject* element(Scene& s, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->place(anchor, pos, size);
    return g;
}

GameObject* stretched(Scene& s, const std::string& name, Transform* parent) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->stretch();
    return g;
}

GameObject* column(Scene& s, const std::string& name, Transform* parent) {
    return element(s, name, parent, {0.5f, 0.5f}, {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
}

Image* image(Scene& s, const std::string& name, Transform* parent, const std::string& sprite, Color c, Vec2 anchor,
             Vec2 pos, Vec2 size) {
    Image* img = element(s, name, parent, anchor, pos, size)->addComponent<Image>();
    img->sprite = sprite;
    img->color = c;
    // Without a sprite there are no proportions to keep, and the plain colour fills the whole
    // rectangle.
    img->preserveAspect = !sprite.empty();
    return img;
}

Image* box(Scene& s, const std::string& name, Transform* parent, Color c, Vec2 anchor, Vec2 pos, Vec2 size, int radius,
           bool shaded) {
    Image* img = element(s, name, parent, anchor, pos, size)->addComponent<Image>();
    // The picture is requested at the box's own size, cut to whole units, so the radius is in the
    // same units as the box. A radius of half the height gives round ends, as with 45 on the 90
    // high switch.
    img->sprite = assets::roundedBox(int(size.x), int(size.y), radius, shaded);
    img->color = c;
    return img;
}

Text* label(Scene& s, const std::string& name, Transform* parent, const std::string& text, float fontSize, Color c,
            Vec2 anchor, Vec2 pos, Vec2 size, TextAlign align, bool bold) {
    Text* t = element(s, name, parent, anchor, pos, size)->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = align;
    t->bold = bold;
    return t;
}

ButtonBase* button(Scene& s, const std::string& name, Transform* parent, const std::string& caption, Vec2 anchor,
                   Vec2 pos, Vec2 size, Color c, std::function<void()> onClick, Color textColour,
                   const std::string& icon) {
    GameObject* g = element(s, name, parent, anchor, pos, size);
    Image* img = g->addComponent<Image>();
    // The corner radius grows with the height up to a limit: 48 for a button 120 high, and 56 from
    // 140 upwards.
    img->sprite = assets::roundedBox(int(size.x), int(size.y), int(std::min(size.y * 0.4f, 56.0f)));
    img->color = c;
    auto* b = g->addComponent<ButtonBase>();
    // A button may be made without an action and be given its listener later.
    if (onClick) b->addListener(std::move(onClick));
    const float fs = std::min(size.y * 0.4f, 64.0f);
    if (!caption.empty()) {
        // An icon pushes the caption right to make room. On a 340 x 120 button the caption's
        // centre moves by 42, and the icon, 67 wide, is centred at -170 + 66 = -104. With no
        // caption the icon sits in the middle.
        float shift = icon.empty() ? 0.0f : size.y * 0.35f;
        label(s, "Text", g->transform(), caption, fs, textColour, {0.5f, 0.5f}, {shift, 0}, {size.x - 40, size.y}, TextAlign::Center,
              true);
    }
    if (!icon.empty()) {
        float is = size.y * 0.56f;
        float x = caption.empty() ? 0.0f : -size.x * 0.5f + size.y * 0.55f;
        image(s, "Icon", g->transform(), icon, textColour, {0.5f, 0.5f}, {x, 0}, {is, is});
    }
    return b;
}

// Returns the root hidden, so the caller must activate it to show it. Content belongs on the card
// handed back through bg: added after "Face", it lies over that inner panel.
GameObject* popup(Scene& s, const std::string& name, Transform* parent, Vec2 cardSize, GameObject** bg) {
    GameObject* root = stretched(s, name, parent);
    root->addComponent<Image>()->color = colour::dim;
    GameObject* card = element(s, "Bg", root->transform(), {0.5f, 0.5f}, {0, 0}, cardSize);
    Image* img = card->addComponent<Image>();
    img->sprite = assets::roundedBox(int(cardSize.x), int(cardSize.y), 60);
    img->color = colour::wood;
    // A lighter inner face with a gold rim.
    box(s, "Face", card->transform(), colour::woodDark, {0.5f, 0.5f}, {0, 0}, {cardSize.x - 36, cardSize.y - 36}, 48,
        false);
    // A caller that does not need the card may pass null.
    if (bg) *bg = card;
    root->setActive(false);
    return root;
}

InputField* nameField(Scene& s, const std::string& name, Transform* parent, const std::string& placeholder, Vec2 anchor,
                      Vec2 pos, Vec2 size) {
    GameObject* g = element(s, name, parent, anchor, pos, size);
    Image* img = g->addComponent<Image>();
    img->sprite = assets::roundedBox(int(size.x), int(size.y), 30, false);
    img->color = colour::field;
    auto* f = g->addComponent<InputField>();
    // Room for every generated name (the longest has 18 letters).
    f->characterLimit = 18;
    // The typed text and the placeholder share the same rectangle, 20 units in from each side, and
    // InputField is told which is which through these two pointers.
    f->textComponent = label(s, "Text", g->transform(), "", 48, colour::cream, {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y},
                             TextAlign::Center, true);
    f->placeholder = label(s, "Placeholder", g->transform(), placeholder, 48, Color(0.8f, 0.7f, 0.55f, 0.55f),
                           {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y});
    g->addComponent<NameFieldFit>();
    return f;
}

// The whole row is the button. The ON picture is always there and the OFF picture covers it; the
// cover is returned active, so the caller must hide it when the choice is on.
GameObject* switchRow(Scene& s, Transform* parent, const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size,
                      std::function<void()> toggle) {
    GameObject* row = element(s, caption + "Row", parent, anchor, pos, size);
    row->addComponent<Image>()->color = Color(1, 1, 1, 0.06f);
    row->addComponent<ButtonBase>()->addListener(std::move(toggle));
    // The caption comes first: scripts tap the row by it.
    label(s, "Text", row->transform(), caption, 40, colour::cream, {0, 0.5f}, {30 + (size.x - 300) / 2, 0},
          {size.x - 300, size.y - 10}, TextAlign::Left, true);
    Image* on = box(s, "Switch", row->transform(), colour::green, {1, 0.5f}, {-120, 0}, {190, 90}, 45);
    label(s, "State", on->transform(), "ON", 36, colour::cream, {0, 0.5f}, {55, 0}, {90, 60}, TextAlign::Center, true);
    image(s, "Knob", on->transform(), "ui/disc", colour::cream, {1, 0.5f}, {-45, 0}, {72, 72});
    // Same size as the ON picture, so that it hides it completely, with its knob at the left end
    // instead of the right.
    Image* off = box(s, "Off", on->transform(), Color::rgb8(110, 96, 86), {0.5f, 0.5f}, {0, 0}, {190, 90}, 45);
    off->raycastTarget = false;
    image(s, "Knob", off->transform(), "ui/disc", Color::rgb8(210, 200, 190), {0, 0.5f}, {45, 0}, {72, 72});
    label(s, "State", off->transform(), "OFF", 36, colour::cream, {1, 0.5f}, {-55, 0}, {100, 60}, TextAlign::Center, true);
    return off->gameObject();
}

void background(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 10, 0});
    // Ten units up and turned 90 degrees about x, the camera looks straight down.
    cam->transform()->setEulerAngles({90, 0, 0});
    cam->addComponent<Camera>()->backgroundColor = colour::background;
    // The number -10 is below those of the menu canvases (10, 20 and 100), which keeps the picture
    // behind them.
    GameObject* canvas = makeCanvas(s, "BackgroundCanvas", -10);
    Image* bg = stretched(s, "Background", canvas->transform())->addComponent<Image>();
    bg->sprite = "menu/background";
    // It fills the whole screen, so it must let touches pass.
    bg->raycastTarget = false;
}

}  // namespace scenes::menu
