#pragma once
// The game screen laid out for any window, every frame, so a resized window is re-laid at once.
//
// Portrait (phones from 16:9 to 21:9, 4:3 tablets): the board as wide as the screen allows, the
// opponent's panel above it with the pause and undo buttons beside it, the player's panel below,
// each player's slider just outside their side of the board. Spare height goes to the panels and
// the gaps around the board, never to one empty band.
// Landscape: the board at full height on the left, and one column on its right with the
// opponent's panel and the buttons at the top, the player's panel and a slider as wide as the
// column at the bottom. Two people at one device keep the board in the middle (their view turns
// about the screen's centre), the panels either side and a slider by each side of the board.
//
// Banners, cheers and the toast sit over the middle band of the board, clear of both baselines.
// The strip along the bottom that a banner advert takes on a phone is outside the engine's view
// from the first frame (its height comes from the advertising SDK before any ad arrives), so the
// layout stands above it and does not move when the ad shows; "AdBannerSlot" given a height keeps
// a further strip free.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"

class CameraBound;

namespace scenes {

// The parts of a player's panel that the layout arranges.
struct PlayerPanelView {
    engine::GameObject* holder = nullptr;
    engine::GameObject* complete = nullptr;  // the glow of the player on turn
    engine::GameObject* ring = nullptr;      // the turn clock round the avatar
    engine::GameObject* avatarBack = nullptr;
    engine::GameObject* avatar = nullptr;
    engine::Text* name = nullptr;
    engine::GameObject* black = nullptr;
    engine::GameObject* white = nullptr;
    engine::GameObject* queen = nullptr;
    engine::GameObject* badge = nullptr;  // which colour the player owns, in black-and-white
    engine::GameObject* asWhite = nullptr;  // the badge's two chips
    engine::GameObject* asBlack = nullptr;
    // Square buttons at the panel's right end (an online match's chat), clear of the name and
    // the tallies; the panel's scale sizes them.
    std::vector<engine::GameObject*> endButtons;
};

class GameLayout : public engine::Component {
public:
    // Board extent, world units: surface and frame.
    static constexpr float kBoardHalf = 3.6f;
    // The slider's track: this tall against the board, but never taller than on a phone.
    static constexpr float kSliderHeight = 0.78f;    // world units
    static constexpr float kSliderMaxHeight = 115.0f;  // canvas units
    static constexpr float kKnobPart = 0.92f;        // the knob against the track's height
    // Canvas units.
    static constexpr float kBandGap = 14.0f;  // frame to track, and track to what comes next
    static constexpr float kMargin = 12.0f;
    static constexpr float kWidePanelHeight = 230.0f;
    static constexpr float kMinPanelHeight = 150.0f;  // below this the board gives way
    static constexpr float kTallPanelHeight = 450.0f;
    static constexpr float kTallPanelMinWidth = 440.0f;
    static constexpr float kTallPanelMaxWidth = 900.0f;
    static constexpr float kButtonWidth = 120.0f;
    static constexpr float kEndButtonSize = 110.0f;
    static constexpr engine::Vec2 kRewardPileSize{400.0f, 86.0f};
    // Where over the board the messages go (board z, up the screen), clear of the baselines at
    // +-2.02 .. 2.36 and of the rosette.
    static constexpr float kTurnBannerZ = 1.1f;
    static constexpr float kFoulBannerZ = -1.1f;
    static constexpr float kTipBannerZ = 1.55f;
    static constexpr float kCheerZ = 1.25f;

    engine::Camera* camera = nullptr;
    CameraBound* bound = nullptr;
    engine::RectTransform* bannerSlot = nullptr;
    // Stretched over the play area (the screen above the banner slot); they turn about its centre.
    engine::RectTransform* slider1Parent = nullptr;
    engine::RectTransform* slider2Parent = nullptr;
    engine::RectTransform* mainPanel = nullptr;
    engine::Slider* slider1 = nullptr;
    engine::Slider* slider2 = nullptr;
    PlayerPanelView player1, player2;
    engine::RectTransform* pauseButton = nullptr;
    engine::RectTransform* undoButton = nullptr;
    engine::RectTransform* turnBanner = nullptr;
    engine::RectTransform* foulBanner = nullptr;
    engine::RectTransform* tipBanner = nullptr;
    engine::RectTransform* toast = nullptr;
    engine::RectTransform* foulCheer = nullptr;
    engine::RectTransform* happyCheer = nullptr;
    engine::RectTransform* comboCheer = nullptr;
    engine::RectTransform* challengeBar = nullptr;
    engine::RectTransform* rewardPile = nullptr;  // a skill shot's coins: on the board's far frame
    bool bothSliders = false;  // two people on one device: a slider on each side

    enum class Shape { Portrait, Landscape };
    Shape shape() const { return shape_; }
    float pixelsPerUnit() const { return ppu_; }
    engine::Vec2 boardCentre() const { return board_; }  // screen pixels

    // Lays the screen out again when the window, the banner's strip, the view's turn or what
    // the panels show has changed since the last time.
    void lateUpdate() override;
    void layOut();

private:
    // What the layout depends on.
    struct Inputs {
        int width = 0, height = 0;
        float inset = -1, heading = 0;
        std::uint32_t shown = 0;
        std::string name1, name2, level;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs() const;
    Inputs last_;
    struct Area {
        float x = 0, y = 0, w = 0, h = 0;  // pixels
        engine::Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    };
    void placeCamera();
    void placeSlider(engine::Slider* slider, float side);
    float trackPx() const;
    float bandPx(bool withSlider) const;
    void placeMessages();
    void layBesideBoard();
    void layChallengeBar();
    void placeRewardPile();
    // Centre of the element in screen pixels (for the frame of the play area, unturned), its
    // size in canvas units.
    void place(engine::RectTransform* r, engine::Vec2 centrePx, engine::Vec2 size) const;
    void placeY(engine::RectTransform* r, float centreY) const;
    void layPanel(PlayerPanelView& p, engine::Vec2 centrePx, engine::Vec2 size, float scale, bool tall);

    Shape shape_ = Shape::Portrait;
    Area area_;
    float scale_ = 1.0f;  // pixels per canvas unit
    float ppu_ = 1.0f;    // pixels per world unit
    engine::Vec2 board_{};
    // The player's slider in the column beside the board (landscape, one slider); width 0 when
    // it stands by the board's edge.
    engine::Vec2 sideSlider_{};
    float sideSliderWidth_ = 0, sideSliderTrack_ = 0;
};

}  // namespace scenes
