/*
 * Ties scene names to the functions that build them, applies the engine-wide settings, and
 * supplies the small UI builders from which scenes are composed. The make functions create a named
 * object, give it a RectTransform before the drawn component, and hand back the piece a caller
 * goes on to configure. makeButton leans on two of the others, roundCorners for its background and
 * makeText for its label. The name startScene returns must be one that registerAll registers.
 */
#include "scenes/Scenes.h"

#include "platform/Components.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "progress/Constants.h"
#include "board/BoardGeometry.h"
#include "scenes/LevelToolScene.h"

namespace scenes {

using namespace engine;

// Declared here because the header leaves them out: a definition whose parameters differ would
// still compile and fail only at link time.
void buildGameScene(Scene& s);
void buildTutorialBoard(Scene& s);
void buildLogo(Scene& s);

void configureEngine(Engine&) {
    Time::fixedDeltaTime = board::kPhysicsStep;
    // Addresses of the build (store, privacy policy, support) for the menus' buttons.
    const std::string& dir = Resources::instance().resourceDir();
    // Without a resource directory the path would become "/settings.json" at the root of the file
    // system, so nothing is loaded then.
    if (!dir.empty()) Constants::loadSettings(dir + "/settings.json");
}

void registerAll(Engine& e) {
    e.registerScene("logo", buildLogo);
    e.registerScene("Home2", buildHome);
    e.registerScene("Game2", buildGameScene);
    e.registerScene("SceneOver", buildSceneOver);
    e.registerScene("LevelGenerator", buildLevelTool);
    e.registerScene("TutorialBoard", buildTutorialBoard);
}

std::string startScene() { return "logo"; }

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
    // Fills the parent by default; a caller that wants margins calls place on the rect afterwards,
    // as the tutorial's tip does.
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
    // The letters take 42% of the button's height: a button 120 high gets a font size of 50.4. An
    // empty label creates no text object at all.
    if (!label.empty()) makeText(s, "Text", g->transform(), label, size.y * 0.42f)->bold = true;
    return b;
}

}  // namespace scenes
