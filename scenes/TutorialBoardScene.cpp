// The tutorial's practice board "TutorialBoard": the board with its men in the rosette and the
// tutorial striker on player 1's baseline, with a tip and three buttons. Nothing here is scored.
#include <array>

#include "match/CoinController.h"
#include "match/PocketController.h"
#include "menus/home/DataManager.h"
#include "platform/Components.h"
#include "platform/UI.h"
#include "board/BoardGeometry.h"
#include "scenes/BoardPieces.h"
#include "scenes/PracticeBoard.h"
#include "scenes/SceneHelpers.h"
#include "scenes/Scenes.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerTouch.h"
#include "striker/StrikerTriggerController.h"
#include "striker/StrikerTutorial.h"

namespace scenes {

using namespace engine;

namespace {

// The fourth number is the opacity out of 255, so the tip's panel at 235 is about 92% opaque and
// lets a little of the board through.
const Color kPanel = Color::rgb8(58, 34, 22, 235);
const Color kPanelLight = Color::rgb8(92, 58, 36, 240);
const Color kCream = Color::rgb8(250, 236, 210);



}  // namespace

// Builds the scene in dependency order: the board and its men, the striker's body, the slider,
// then the controller that ties body and slider together, and last the tip and buttons.
// PracticeBoard is the meeting point: it is given the men, the striker and the hub's tutorial
// manager, and the three buttons call it and nothing else.
void buildTutorialBoard(Scene& s) {
    const BoardMaterials materials = makeBoardMaterials(s);
    const MaterialId strikerMat = materials.striker, manMat = materials.man;
    // The player record need not be read at once, because only the hub's tutorial manager is used
    // here.
    DataManager* hub = ensureHub(s, false);

    Camera* camera = makeBoardCamera(s).camera;
    makeBoardFrame(s, materials);

    GameObject* boardObj = s.createObject("PracticeBoard");
    auto* practice = boardObj->addComponent<PracticeBoard>();
    practice->tutorial = hub->tutorialManager;
    // One index serves the type table, the layout table and coinIndex, and the men are appended in
    // that order, so men[m] is the man with coinIndex m, from 0 to 18. Both tables need at least
    // 19 entries.
    for (int m = 0; m < 19; ++m) {
        const int type = board::kOpeningTypes[m];
        GameObject* g = makeManBody(s, m, type, board::kOpeningLayout[m], manMat);
        auto* cc = g->addComponent<CoinController>();
        cc->coinType = type;
        cc->coinIndex = m;
        practice->men.push_back(cc);
    }

    // The striker: the match's body, rings and baseline slider, played by the tutorial's striker.
    GameObject* body = makeStrikerBody(s, "Striker1", board::kPlayer1BaselineZ, 0.0f, strikerMat);
    // The three marks are children of the body, so they travel with it. The glow is left showing,
    // while the power circle and the blocked mark start hidden.
    GameObject* glow = makeSprite(s, "Glow", body->transform(), "board/glow", {0.62f, 0.62f}, 3);
    GameObject* power = makeSprite(s, "PowerCircle", body->transform(), "board/power", {0.4f, 0.4f}, 5);
    power->setActive(false);
    GameObject* blocked = makeSprite(s, "Blocked", body->transform(), "board/blocked", {0.6f, 0.6f}, 5);
    blocked->setActive(false);

    GameObject* canvas = makeCanvas(s, "PracticeCanvas");
    GameObject* sliderObj = s.createObject("Slider1", canvas->transform());
    sliderObj->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {600, 90});
    Slider* slider = sliderObj->addComponent<Slider>();
    // The slider's value is a position along the baseline in board coordinates, not a fraction
    // from 0 to 1.
    slider->minValue = board::kPlayerSliderMinX;
    slider->maxValue = board::kPlayerSliderMaxX;
    GameObject* track = s.createObject("Track", sliderObj->transform());
    track->addComponent<RectTransform>()->stretch();
    Image* trackImg = track->addComponent<Image>();
    trackImg->sprite = "ui/panel";
    trackImg->color = Color::rgb8(40, 24, 16, 220);
    roundCorners(trackImg, 40);
    GameObject* handle = s.createObject("Handle", sliderObj->transform());
    handle->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {110, 110});
    Image* knob = handle->addComponent<Image>();
    knob->sprite = "match/sliderKnob";
    // The knob takes no touches itself, so a press on it goes through to the slider beneath. At
    // 110 high it overhangs the 90 high slider by 10 units above and below.
    knob->raycastTarget = false;
    slider->handleRect = handle->rect();
    sliderObj->addComponent<BaselineSliderLayout>()->screenSide = 1;
    // Set after the range and without notifying, so no listener takes the starting position for a
    // move by the player.
    slider->setValueWithoutNotify(0);

    // The controller is an object of its own at the root of the scene, on the same baseline as the
    // body. Touch area, mover, hand and striker logic sit here, while the body carries the visuals
    // and the trigger component.
    GameObject* ctrl = s.createObject("StrikerController1", nullptr);
    ctrl->transform()->setPosition({0, board::kPieceY, board::kPlayer1BaselineZ});
    ctrl->addComponent<TouchArea>()->radius = 0.55f;
    auto* mover = ctrl->addComponent<StrikerBaseMover>();
    mover->strikerController = ctrl;
    mover->strikerVisual = body;
    mover->baseMoverSlider = slider;
    auto* hand = ctrl->addComponent<StrikerTouch>();
    auto* striker = ctrl->addComponent<StrikerTutorial>();
    hand->striker = striker;
    hand->mainCameraRef = camera;
    // Hand and striker refer to each other: the hand through a pointer, the striker through these
    // two callbacks. The plain pointers they capture are sound because both components belong to
    // the same object. `holding` reads the flag at the time of each call, not its value now.
    striker->players.drop = [hand] { hand->cancel(); };
    striker->players.holding = [hand] { return hand->isMouseDown; };
    striker->strikerBaseMover = mover;
    striker->thisPlayer = TURN::PLAYER_1;
    striker->visualObject = body;
    striker->glowCircleObject = glow;
    striker->powerCircleObject = power;
    striker->strikerBlockedGlowObject = blocked;
    // The striker gets the slider's whole object, whereas the mover above gets the Slider
    // component.
    striker->slider = sliderObj;
    // Placed on the body but pointed at the striker on the controller object, since the two halves
    // are not parent and child.
    auto* trig = body->addComponent<StrikerTriggerController>();
    trig->strikerController = striker;
    practice->striker = striker;

    // The tip above the board, the buttons below it.
    GameObject* tip = s.createObject("Tip", canvas->transform());
    tip->addComponent<RectTransform>()->place({0.5f, 0.0f}, {0, 150}, {1000, 230});
    Image* tipBg = tip->addComponent<Image>();
    tipBg->sprite = "ui/panel";
    tipBg->color = kPanel;
    roundCorners(tipBg, 50);
    Text* tipText = makeText(s, "Text", tip->transform(),
                             "Practice board: slide the striker, touch it,\npull back and let go. No shot counts here.", 40,
                             kCream);
    // Replaces the stretch that makeText applied: 960 x 200 inside the 1000 x 230 panel keeps the
    // words 20 units from the sides and 15 from the top and bottom.
    tipText->gameObject()->rect()->place({0.5f, 0.5f}, {0, 0}, {960, 200});
    // Measured from their centres, the buttons span -470 to -190, -160 to 280 and 300 to 500,
    // leaving gaps of 30 and 20 units. Widening one means shifting its neighbours.
    Button* reset = makeButton(s, "ResetButton", canvas->transform(), "Reset", {0.5f, 1.0f}, {-330, -170}, {280, 120}, kPanelLight);
    Button* play = makeButton(s, "PlayLevelButton", canvas->transform(), "Play level 1", {0.5f, 1.0f}, {60, -170}, {440, 120},
                              Color::rgb8(70, 140, 70));
    Button* home = makeButton(s, "HomeButton", canvas->transform(), "Home", {0.5f, 1.0f}, {400, -170}, {200, 120}, kPanelLight);
    // The handlers keep a plain pointer to the practice board, which belongs to the same scene as
    // the buttons.
    reset->addListener([practice] { practice->resetCoins(); });
    play->addListener([practice] { practice->playLevel(); });
    home->addListener([practice] { practice->leave(); });
}

}  // namespace scenes
