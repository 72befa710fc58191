/*
 * Scrolls a text by shifting its rectangle left by the distance covered, modulo one text width. A
 * copy parented to it follows one width behind, so the jump back at the wrap does not show. The
 * text must be set before awake(), which estimates the width and makes the copy.
 */
#include "menus/widgets/MarqueController.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Time.h"

using namespace engine;

float MarqueController::preferredWidth(const std::string& text, float fontSize, bool bold) {
    size_t chars = 0;
    // Leaves out UTF-8 continuation bytes, so an accented letter of two bytes counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    // A little over the average advance, so the copy never overlaps the original.
    return float(chars) * fontSize * (bold ? 0.66f : 0.62f);
}

void MarqueController::awake() {
    text_ = getComponent<Text>();
    RectTransform* r = gameObject()->rect();
    if (!text_ || !r) return;
    width_ = preferredWidth(text_->text, text_->fontSize, text_->bold);
    if (width_ <= 0) return;
    r->sizeDelta.x = width_;
    GameObject* copy = gameObject()->scene()->createObject(gameObject()->name() + " copy", transform());
    RectTransform* cr = copy->addComponent<RectTransform>();
    cr->anchorMin = cr->anchorMax = {1.0f, 0.5f};
    cr->pivot = {1.0f, 0.5f};
    cr->sizeDelta = {width_, r->rectSize().y};
    // Anchor and pivot are both on the right edge, so one width of offset puts the copy's left
    // edge on the original's right end.
    cr->anchoredPosition = {width_, 0};
    copy->transform()->setLocalScale({1, 1, 1});
    Text* t = copy->addComponent<Text>();
    t->text = text_->text;
    t->fontSize = text_->fontSize;
    t->bold = text_->bold;
    t->color = text_->color;
    t->alignment = text_->alignment;
}

void MarqueController::update() {
    RectTransform* r = gameObject()->rect();
    if (!r || width_ <= 0 || resting()) return;
    // With a width of 300 and 650 units scrolled, the text stands at -50.
    r->anchoredPosition.x = -std::fmod(scroll_, width_);
    scroll_ += scrollSpeed * 20.0f * Time::deltaTime;
}

void MarqueController::linkButtonAction() { Time::timeScale = Time::timeScale == 0.0f ? 1.0f : 0.0f; }
