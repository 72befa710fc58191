/*
 * Builds the level-only parts of the game scene and hands them over through LevelViews and the
 * components it is given. buildLevelPieces is the entry point: it adds the star bar and level
 * number to the existing top bar, points the coins at the target text, places the two icons and
 * builds the reward pile. It ends by storing a factory in makeObstacle, so obstacles are made only
 * when that is called. The pile and the level number start hidden with empty text, for other code
 * to fill and show.
 */
#include "scenes/GameSceneLevel.h"

#include <string>

#include "levels/ChallengeTopBar.h"
#include "levels/StarbarLoader.h"
#include "match/CoinController.h"
#include "match/ColorManager.h"
#include "platform/Components.h"
#include "platform/UI.h"
#include "rules/BoardDimensions.h"
#include "rules/Challenge.h"
#include "board/BoardGeometry.h"
#include "scenes/Scenes.h"

namespace scenes {

using namespace engine;

namespace {

const Color kGold = Color::rgb8(240, 200, 110);
const Color kCream = Color::rgb8(250, 236, 210);
const Color kPanel = Color::rgb8(58, 34, 22, 235);

// The star bar: 300 canvas units of fill across the middle of the top bar.
constexpr float kBarWidth = 300;
constexpr float kBarHeight = 30;
constexpr float kBarY = 45;
constexpr float kStarSize = 62;

Image* uiImage(Scene& s, const std::string& name, Transform* parent, const std::string& pic, Vec2 anchor, Vec2 pos,
               Vec2 size, Color c = {1, 1, 1, 1}) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->place(anchor, pos, size);
    Image* img = g->addComponent<Image>();
    img->sprite = pic;
    img->color = c;
    // These pictures are decoration, so they must not catch touches meant for what lies beneath
    // them.
    img->raycastTarget = false;
    return img;
}

Text* uiText(Scene& s, const std::string& name, Transform* parent, const std::string& text, Vec2 anchor, Vec2 pos,
             Vec2 size, float fontSize, Color c) {
    Text* t = makeText(s, name, parent, text, fontSize, c);
    t->gameObject()->rect()->place(anchor, pos, size);
    t->bold = true;
    return t;
}

void starBar(Scene& s, ChallengeTopBar* bar) {
    Transform* t = bar->transform();
    GameObject* holder = s.createObject("StarBar", t);
    // The holder is one star wider than the bar, 362 units against 300, because the third star is
    // centred on the bar's right end and half of it hangs over.
    holder->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, kBarY}, {kBarWidth + kStarSize, kStarSize});
    auto* loader = holder->addComponent<StarbarLoader>();
    Image* track = uiImage(s, "Track", holder->transform(), "ui/panel", {0.5f, 0.5f}, {0, 0}, {kBarWidth, kBarHeight},
                           Color::rgb8(28, 16, 10));
    roundCorners(track, 14);
    // The fill stops 4 units short of the track at each end and 5 at top and bottom, so the dark
    // track shows as a rim around it.
    Image* fill = uiImage(s, "Fill", holder->transform(), "", {0.5f, 0.5f}, {0, 0}, {kBarWidth - 8, kBarHeight - 10}, kGold);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    loader->starbarValueBar = fill;
    GameObject** bases[3] = {&loader->starBase1, &loader->starBase2, &loader->starBase3};
    GameObject** mains[3] = {&loader->starMain1, &loader->starMain2, &loader->starMain3};
    const float marks[3] = {rules::kStarFill[0], rules::kStarFill[1], 1.0f};
    for (int i = 0; i < 3; ++i) {
        // Marks are fractions of the bar from its left end, while x counts from its centre: 0.5
        // gives 0 and the last mark, 1, gives 150. The first two come from rules::kStarFill, so
        // changing that table moves the stars.
        const float x = -kBarWidth / 2 + kBarWidth * marks[i];
        const std::string n = std::to_string(i + 1);
        *bases[i] = uiImage(s, "StarBase" + n, holder->transform(), "icons/star", {0.5f, 0.5f}, {x, 0}, {kStarSize, kStarSize},
                            Color(1, 0.9f, 0.7f, 0.3f))->gameObject();
        GameObject* star = uiImage(s, "Star" + n, holder->transform(), "icons/goldStar", {0.5f, 0.5f}, {x, 0},
                                   {kStarSize, kStarSize})->gameObject();
        // At scale zero the gold star is active but invisible, so the faint base at the same spot
        // shows until something scales it up.
        star->transform()->setLocalScale({0, 0, 0});
        *mains[i] = star;
    }
    bar->starbarLoader = loader;
}

// The skill shots' reward: the coins of a first clear, under the top bar.
void rewardPile(Scene& s, LevelViews& level, Transform* parent) {
    GameObject* pile = s.createObject("RewardPile", parent);
    pile->addComponent<RectTransform>()->place({0.5f, 0.0f}, {0, 320}, {400, 86});
    Image* bg = pile->addComponent<Image>();
    bg->sprite = "ui/panel";
    bg->color = kPanel;
    bg->raycastTarget = false;
    roundCorners(bg, 40);
    uiImage(s, "Coin", pile->transform(), "icons/coin", {0.0f, 0.5f}, {55, 0}, {64, 64});
    level.rewardPileValue = uiText(s, "Value", pile->transform(), "", {0.5f, 0.5f}, {30, 0}, {300, 76}, 52, kGold);
    pile->setActive(false);
    level.rewardPile = pile;
}

// The obstacle of a type at (x, z): a fixed body as hard as the cushions, drawn to its footprint.
GameObject* obstacle(Scene& s, MaterialId material, int type, float x, float z) {
    const board::ObstacleShape* shape = board::obstacleShape(type);
    // A type without a shape gives null before any object is created, so callers of makeObstacle
    // must check the result.
    if (!shape) return nullptr;
    GameObject* g = s.createObject("Obstacle");
    g->setTag("Obstacle");
    g->transform()->setPosition({x, board::kPieceY, z});
    Collider* col = nullptr;
    // shape->size is half the width: the box takes full extents, so it is doubled, while the
    // capsule takes it as its radius. A size of 0.5 gives a footprint 1 across either way,
    // matching the sprite.
    if (shape->square)
        col = g->addComponent<BoxCollider>(Vec3{2 * shape->size, board::kPieceCapsuleHeight, 2 * shape->size});
    else
        col = g->addComponent<CapsuleCollider>(shape->size, board::kPieceCapsuleHeight);
    col->setMaterial(material);
    auto* sr = g->addComponent<SpriteRenderer>();
    sr->picture = shape->square ? "board/obstacle_square" : "board/obstacle_round";
    sr->size = {2 * shape->size, 2 * shape->size};
    sr->sortingOrder = 2;
    // A soft shadow, a little down the light, lifts it off the surface.
    GameObject* shadow = s.createObject("Shadow", g->transform());
    shadow->transform()->setLocalPosition({0.05f, 0, -0.07f});
    auto* ssr = shadow->addComponent<SpriteRenderer>();
    ssr->picture = "board/shadow";
    ssr->size = {2.8f * shape->size, 2.8f * shape->size};
    ssr->sortingOrder = 1;
    return g;
}

}  // namespace

// The top bar and cm are used without a null check, so both must be set first. Men created after
// this call get no challenge_Goto, since the loop visits only objects already in the scene.
void buildLevelPieces(Scene& s, LevelViews& level, ColorManager* cm, Transform* mainPanel) {
    GameObject* barObj = level.topBarObject;
    ChallengeTopBar* bar = level.topBar;
    {
        starBar(s, bar);
        Text* number = uiText(s, "LevelPlaying", barObj->transform(), "", {0.5f, 0.5f}, {0, -40}, {360, 70}, 48, kCream);
        number->gameObject()->setActive(false);
        level.levelNumber = number;
        // Pocketed men fly to the count of men to go.
        if (bar->targetText)
            for (GameObject* c : s.objects())
                if (auto* cc = c->tag() == board::kCoinTag ? c->getComponent<CoinController>() : nullptr)
                    cc->challenge_Goto = bar->targetText->gameObject();
    }
    // The icons of the men to go stand at the bar's right end, clear of the star bar.
    {
        Image* icons[2] = {cm->challengeTarget_Black, cm->challengeTarget_White};
        for (int i = 0; i < 2; ++i)
            if (icons[i] && icons[i]->gameObject()->rect())
                icons[i]->gameObject()->rect()->place({1.0f, 0.5f}, {-62, -28.0f + 66.0f * float(i)}, {58, 58});
    }
    rewardPile(s, level, mainPanel);

    // One material serves all the obstacles; without a physics world the default stays.
    MaterialId material = kDefaultMaterial;
    if (PhysicsWorld* w = s.physics()) material = w->createMaterial(board::kCushionMaterial);
    // The lambda copies the local material but holds the scene by reference, so it must not be
    // called once the scene is gone.
    level.makeObstacle = [&s, material](int type, float x, float z) { return obstacle(s, material, type, x, z); };
}

}  // namespace scenes
