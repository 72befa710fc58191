/*
 * Dresses the match scene and gathers into one ColorManager the pieces whose look can change.
 * buildMatchTheme makes the backdrop, finds the board, strikers, sliders, men and pockets already
 * in the scene, and hands over the shop's picture lists together with pointers to the renderers
 * and images that show them. The small helpers look things up by name or component and pass over
 * what is not there. Since the search covers the scene as it stands at the call, whatever is to be
 * found must be created beforehand.
 */
#include "scenes/GameSceneTheme.h"

#include <array>

#include "assets/ShopCatalog.h"
#include "match/BackdropFit.h"
#include "match/CoinController.h"
#include "match/ColorManager.h"
#include "match/PlayerManager.h"
#include "match/PocketController.h"
#include "menus/shop/BoardRender.h"
#include "platform/Components.h"
#include "platform/UI.h"

namespace scenes {

using namespace engine;

namespace {

// The background colours a match draws from, with the same colours as text.
struct Backdrop {
    // Both fields describe one colour and must be changed together: rgb8(0x1F, 0x6F, 0x7F) goes
    // with "1F6F7F".
    Color colour;
    const char* hex;
};
constexpr Backdrop kBackdrops[] = {
    {Color::rgb8(0x1F, 0x6F, 0x7F), "1F6F7F"},  // teal
    {Color::rgb8(0x7A, 0x2E, 0x4F), "7A2E4F"},  // berry
    {Color::rgb8(0x2E, 0x4C, 0x8F), "2E4C8F"},  // royal blue
    {Color::rgb8(0x2F, 0x7A, 0x4D), "2F7A4D"},  // green
    {Color::rgb8(0x5E, 0x36, 0x82), "5E3682"},  // plum
};

// Takes the first object of that name in the scene's order, so a second "Board" would be ignored;
// null when there is none.
GameObject* named(Scene& s, const std::string& name) {
    for (GameObject* g : s.objects())
        if (g->name() == name) return g;
    return nullptr;
}

// Accepts null, so that the result of a failed lookup can be passed straight in and comes out as
// null again.
Image* imageOf(GameObject* g) { return g ? g->getComponent<Image>() : nullptr; }
SpriteRenderer* spriteOf(GameObject* g) { return g ? g->getComponent<SpriteRenderer>() : nullptr; }

// The slider's track takes a backing picture whole (no slicing), its drawn groove gives way to the
// backing's own, and a glow round it follows the background colour.
void dressSlider(Scene& s, GameObject* slider, Image** backing, Image** glow) {
    // The two out pointers are written only once the track and its Image are found; on an early
    // return the caller's pointers keep their former values.
    Transform* track = slider ? slider->transform()->find("Track") : nullptr;
    if (!track) return;
    Image* img = track->gameObject()->getComponent<Image>();
    if (!img) return;
    img->sliceUV = 0;
    img->sliceBorder = 0;
    img->color = {1, 1, 1, 1};
    if (Transform* groove = track->find("Groove")) groove->gameObject()->setActive(false);
    GameObject* g = s.createObject("Glow", track);
    // Negative insets carry the glow 50 units past the track on each side.
    g->addComponent<RectTransform>()->stretch(-50, -50, -50, -50);
    Image* gi = g->addComponent<Image>();
    gi->sprite = "match/sliderGlow";
    // The glow is larger than the track, so it must not catch touches meant for the slider or its
    // surroundings.
    gi->raycastTarget = false;
    *backing = img;
    *glow = gi;
    // A plain brass knob: the striker on the board already shows the one in use.
    if (Transform* handle = slider->transform()->find("Handle"))
        if (Image* h = handle->gameObject()->getComponent<Image>()) h->sprite = "match/sliderKnob";
}

// Icons of the men to go on the challenge top bar, beside its count.
void challengeIcons(Scene& s, GameObject* bar, ColorManager* cm) {
    if (!bar) return;
    auto icon = [&](const char* name, float x) {
        GameObject* g = s.createObject(name, bar->transform());
        // Anchored to the bar's right edge at mid-height: the x values -400 and -350 put the
        // centres 50 apart, so at 62 wide the two icons overlap by 12.
        g->addComponent<RectTransform>()->place({1.0f, 0.5f}, {x, 40}, {62, 62});
        Image* img = g->addComponent<Image>();
        img->raycastTarget = false;
        return img;
    };
    cm->challengeTarget_Black = icon("TargetBlack", -400);
    cm->challengeTarget_White = icon("TargetWhite", -350);
    GameObject* rim = s.createObject("OutLine", bar->transform());
    rim->addComponent<RectTransform>()->stretch(-6, -6, -6, -6);
    Image* ri = rim->addComponent<Image>();
    ri->sprite = "shop/frame";
    ri->sliceUV = 0.3f;
    ri->sliceBorder = 40;
    ri->raycastTarget = false;
    cm->challengeBarOutLine = ri;
}

// The composer's layered board, hidden under the match's own until the match shows it.
BoardRender* layeredBoard(Scene& s) {
    GameObject* g = s.createObject("BoardRenderer");
    auto* render = g->addComponent<BoardRender>();
    // The loop fills the layers of render through these pointers. The arrays layers, pictures and
    // names share one index, so a change of order must be made in all three.
    BoardRender::Layer* layers[] = {&render->boardBase, &render->boardDesign, &render->boardMandela, &render->boardHoles};
    const std::string pictures[] = {catalog::composerBase(0), catalog::composerDesign(0), catalog::composerMandala(0),
                                    catalog::kComposerHoles};
    const char* names[] = {"Base", "Design", "Mandala", "Holes"};
    for (int i = 0; i < 4; ++i) {
        GameObject* layer = s.createObject(names[i], g->transform());
        auto* sr = layer->addComponent<SpriteRenderer>();
        sr->picture = pictures[i];
        sr->size = {7.2f, 7.2f};
        sr->sortingOrder = 1;
        layers[i]->sprite = sr;
    }
    g->setActive(false);
    return render;
}

}  // namespace

ColorManager* buildMatchTheme(Scene& s, const ThemedParts& parts) {
    GameObject* obj = s.createObject("ColorManager");
    auto* cm = obj->addComponent<ColorManager>();

    GameObject* bg = s.createObject("Background");
    auto* bgr = bg->addComponent<SpriteRenderer>();
    bgr->picture = "match/backdrop";
    bgr->size = {12, 12};  // fitted to the view every frame
    bgr->sortingOrder = -10;
    bg->addComponent<BackdropFit>();
    cm->bg = bg;
    for (const Backdrop& b : kBackdrops) {
        // The two lists run in step: one index gives the same colour as a value here and as text
        // in the other.
        cm->boardBgColors.push_back(b.colour);
        cm->boardBgColor.push_back(b.hex);
    }

    cm->boardImg = spriteOf(named(s, "Board"));
    cm->boardImages = catalog::boardPictures();
    cm->strikerImages = catalog::strikerPictures();
    cm->blackCoinImages = catalog::puckPictures(catalog::Piece::BLACK);
    cm->whiteCoinImages = catalog::puckPictures(catalog::Piece::WHITE);
    cm->queenCoinImages = catalog::puckPictures(catalog::Piece::QUEEN);
    cm->sliderBgList = catalog::sliderBackings();

    cm->striker1Img = spriteOf(parts.strikerBodies[0]);
    cm->striker2Img = spriteOf(parts.strikerBodies[1]);
    dressSlider(s, parts.sliders[0], &cm->sliderBg1, &cm->sliderGlow1);
    dressSlider(s, parts.sliders[1], &cm->sliderBg2, &cm->sliderGlow2);
    PlayerManager* pm = parts.players;
    // The players pointer is used without a check and must be set, whereas the striker bodies, the
    // sliders and the challenge bar may be null.
    cm->p1_Black = imageOf(pm->blackCoinScore1);
    cm->p1_White = imageOf(pm->whiteCoinScore1);
    cm->p1_Queen = imageOf(pm->queenCoinScore1);
    cm->p2_Black = imageOf(pm->blackCoinScore2);
    cm->p2_White = imageOf(pm->whiteCoinScore2);
    cm->p2_Queen = imageOf(pm->queenCoinScore2);
    challengeIcons(s, parts.challengeBar, cm);

    // Starts as four nulls, so with fewer than four pockets in the scene the remaining pocket
    // pointers come out null.
    std::array<PocketController*, 4> pockets{};
    size_t found = 0;
    for (GameObject* g : s.objects()) {
        if (auto* cc = g->getComponent<CoinController>()) {
            cm->coinList.push_back(g);
            auto* sr = g->getComponent<SpriteRenderer>();
            // Every man is in coinList whatever its type, and black and white men join their
            // colour's list in scene order too. The queen has a single reference, so a later queen
            // would replace an earlier one.
            if (cc->coinType == CoinController::COIN_BLACK) cm->blackCoinRefList.push_back(sr);
            if (cc->coinType == CoinController::COIN_WHITE) cm->whiteCoinRefList.push_back(sr);
            if (cc->coinType == CoinController::COIN_QUEEN) cm->queenCoinRef = sr;
        }
        // Keeps the first four pockets found: pocket1 to pocket4 follow the order of the scene's
        // objects, not a check of where they lie on the board.
        if (auto* pc = g->getComponent<PocketController>(); pc && found < pockets.size()) pockets[found++] = pc;
    }
    cm->pocket1 = pockets[0];
    cm->pocket2 = pockets[1];
    cm->pocket3 = pockets[2];
    cm->pocket4 = pockets[3];

    layeredBoard(s);
    return cm;
}

}  // namespace scenes
