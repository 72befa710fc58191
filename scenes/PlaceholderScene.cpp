#include "platform/Components.h"
#include "platform/UI.h"
#include "scenes/Scenes.h"

namespace scenes {

using namespace engine;

// Shown until the game's own scenes take over the start.
void buildPlaceholder(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 10, 0});
    cam->transform()->setEulerAngles({90, 0, 0});
    cam->addComponent<Camera>()->backgroundColor = Color::rgb8(24, 20, 18);
    GameObject* canvas = makeCanvas(s, "Canvas");
    makePanel(s, "Background", canvas->transform(), Color::rgb8(46, 30, 20));
    Text* title = makeText(s, "Title", canvas->transform(), "Tivolan", 140, Color::rgb8(240, 214, 160));
    title->bold = true;
    title->gameObject()->rect()->place({0.5f, 0.4f}, {0, 0}, {1000, 200});
    Text* sub = makeText(s, "Subtitle", canvas->transform(), "Carrom", 64, Color::rgb8(220, 200, 170));
    // Shares the title's anchor and differs only by the 160 offset, so both lines move together
    // when the screen's shape changes.
    sub->gameObject()->rect()->place({0.5f, 0.4f}, {0, 160}, {1000, 100});
}

}  // namespace scenes
