#include "scenes/Scenes.h"

#include "platform/Components.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "scenes/BoardGeometry.h"

namespace scenes {

using namespace engine;

void buildPlaceholder(Scene& s);
void buildGameScene(Scene& s);

void configureEngine(Engine&) { Time::fixedDeltaTime = board::kPhysicsStep; }

void registerAll(Engine& e) {
    e.registerScene("Placeholder", buildPlaceholder);
    e.registerScene("Game2", buildGameScene);
}

std::string startScene() { return "Game2"; }


void roundCorners(Image* img, float border) {
    img->sliceUV = 0.3f;
    img->sliceBorder = border;
}

GameObject* makeCanvas(Scene& s, const std::string& name, int sortingOrder) {
    GameObject* g = s.createObject(name);
    g->addComponent<RectTransform>();
    g->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return g;
}

GameObject* makePanel(Scene& s, const std::string& name, Transform* parent, Color c) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->stretch();
    g->addComponent<Image>()->color = c;
    return g;
}

Text* makeText(Scene& s, const std::string& name, Transform* parent, const std::string& text, float size, Color c) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->stretch();
    Text* t = g->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    return t;
}

Button* makeButton(Scene& s, const std::string& name, Transform* parent, const std::string& label, Vec2 anchor, Vec2 pos,
                   Vec2 size, Color c) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->place(anchor, pos, size);
    Image* img = g->addComponent<Image>();
    img->sprite = "ui/panel";
    img->color = c;
    roundCorners(img);
    Button* b = g->addComponent<Button>();
    if (!label.empty()) makeText(s, "Text", g->transform(), label, size.y * 0.42f)->bold = true;
    return b;
}

}  // namespace scenes
