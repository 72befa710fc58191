#include "scenes/GameLayout.h"

#include <algorithm>
#include <cmath>

#include "match/CameraBound.h"
#include "menus/widgets/TextFit.h"
#include "platform/Engine.h"
#include "board/BoardGeometry.h"

using namespace engine;

namespace scenes {

namespace {

bool shown(const GameObject* g) { return g && g->activeSelf(); }

RectTransform* rectOf(GameObject* g) { return g ? g->rect() : nullptr; }

// A child of a panel, by its centre relative to the panel's centre and its size, canvas units.
void at(GameObject* g, Vec2 centre, Vec2 size) {
    RectTransform* r = rectOf(g);
    if (!r) return;
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = centre;
    r->sizeDelta = size;
}

// A tally: its man's picture and the count beside it.
void layTally(GameObject* tally, Vec2 centre, float k) {
    at(tally, centre, {76 * k, 76 * k});
    if (!tally) return;
    if (Transform* c = tally->transform()->find("Count")) {
        RectTransform* r = c->gameObject()->rect();
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->pivot = {0.0f, 0.5f};
        r->anchoredPosition = {46 * k, 0};
        r->sizeDelta = {80 * k, 70 * k};
        if (auto* t = c->gameObject()->getComponent<Text>()) t->fontSize = 46 * k;
    }
}

// A child of the level's top bar, by name: its centre from the bar's centre, its width and height;
// its text fitted to the width, at most `font` high.
void barPart(GameObject* bar, const char* name, Vec2 centre, Vec2 size, float font) {
    Transform* t = bar->transform()->find(name);
    if (!t) return;
    at(t->gameObject(), centre, size);
    if (auto* text = t->gameObject()->getComponent<Text>()) fitText(text, font, 16.0f);
}

}  // namespace

GameLayout::Inputs GameLayout::inputs() const {
    const Engine& e = Engine::current();
    Inputs in;
    in.width = e.screenWidth();
    in.height = e.viewHeight();
    if (bannerSlot && bannerSlot->gameObject()->activeInHierarchy())
        in.inset = bannerSlot->rectSize().y * bannerSlot->transform()->localScale().y;
    in.heading = camera ? camera->heading() : 0.0f;
    int bit = 0;
    auto flag = [&](const GameObject* g) { in.shown |= std::uint32_t(shown(g)) << bit++; };
    for (const PlayerPanelView* p : {&player1, &player2}) {
        for (const GameObject* g : {p->holder, p->complete, p->black, p->white, p->queen, p->badge}) flag(g);
        for (const GameObject* g : p->endButtons) flag(g);
    }
    flag(undoButton ? undoButton->gameObject() : nullptr);
    flag(pauseButton ? pauseButton->gameObject() : nullptr);
    if (player1.name) in.name1 = player1.name->text;
    if (player2.name) in.name2 = player2.name->text;
    if (challengeBar)
        if (Transform* t = challengeBar->transform()->find("LevelPlaying"))
            if (auto* text = t->gameObject()->getComponent<Text>()) in.level = text->text;
    return in;
}

void GameLayout::lateUpdate() {
    Inputs now = inputs();
    if (now == last_) return;
    last_ = now;
    layOut();
}

void GameLayout::place(RectTransform* r, Vec2 centrePx, Vec2 size) const {
    if (!r) return;
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    Vec2 c = area_.centre();
    r->anchoredPosition = {(centrePx.x - c.x) / scale_, (centrePx.y - c.y) / scale_};
    r->sizeDelta = size;
}

void GameLayout::placeY(RectTransform* r, float centreY) const {
    if (!r) return;
    // Anchored on the play area's middle line; x belongs to the cheer's own slide.
    r->anchorMin.y = r->anchorMax.y = 0.5f;
    r->pivot.y = 0.5f;
    r->anchoredPosition.y = (centreY - area_.centre().y) / scale_;
}

void GameLayout::layOut() {
    const Engine& e = Engine::current();
    // The engine keeps the phone's banner strip out of the view: the canvas and the camera both
    // stand above it, so the layout works in the view's height.
    const float W = float(e.screenWidth()), H = float(e.viewHeight());
    if (W <= 0 || H <= 0 || !mainPanel) return;
    scale_ = mainPanel->canvasScale();
    if (scale_ <= 0) return;
    const float s = scale_;

    // A strip the scene itself keeps free along the bottom of the view.
    float inset = 0.0f;
    if (bannerSlot && bannerSlot->gameObject()->activeInHierarchy())
        inset = bannerSlot->rectSize().y * s * std::abs(bannerSlot->transform()->localScale().y);
    inset = std::clamp(inset, 0.0f, H * 0.25f);
    area_ = {0, 0, W, H - inset};
    for (RectTransform* r : {slider1Parent, slider2Parent, mainPanel})
        if (r) r->stretch(0, 0, 0, inset / s);

    const float m = kMargin * s;
    // The bands above and below the board hold the sliders; their height depends a little on the
    // board's scale, so each shape's scale is found in two passes.
    auto bandsAt = [&](float ppu) {
        ppu_ = ppu;
        return bandPx(bothSliders) + bandPx(true);
    };
    const float boardUnits = 2 * kBoardHalf;

    // Portrait: the board as wide as the window, if the panels keep a sensible height.
    const float minPanels = 2 * kMinPanelHeight * s + 4 * m;
    float ppuPortrait = W * 0.985f / boardUnits;
    float panelRoom = area_.h - 4 * m - boardUnits * ppuPortrait - bandsAt(ppuPortrait);
    if (panelRoom < 2 * kMinPanelHeight * s)
        for (int pass = 0; pass < 2; ++pass)
            ppuPortrait = std::max(1.0f, (area_.h - minPanels - bandsAt(ppuPortrait)) / boardUnits);
    // Landscape: the board at full height between two columns of panels.
    const float column = (kTallPanelMinWidth + 2 * kMargin) * s;
    float ppuLandscape = std::max(1.0f, (W - 2 * column) / boardUnits);
    for (int pass = 0; pass < 2; ++pass)
        ppuLandscape = std::min(ppuLandscape, std::max(1.0f, (area_.h - 2 * m - bandsAt(ppuLandscape)) / boardUnits));
    shape_ = ppuLandscape > ppuPortrait * 1.05f ? Shape::Landscape : Shape::Portrait;
    sideSliderWidth_ = 0;

    if (shape_ == Shape::Portrait) {
        ppu_ = ppuPortrait;
        const float top = bandPx(bothSliders), bottom = bandPx(true);
        const float boardPx = boardUnits * ppu_;
        float room = std::max(0.0f, area_.h - 4 * m - boardPx - top - bottom);
        // The panels take what is left, up to a little more than their own height; the rest is
        // shared by the four gaps, so no one band stands empty.
        float panelUnits = std::clamp(room / (2 * s), kMinPanelHeight, kWidePanelHeight * 1.25f);
        float panelPx = panelUnits * s;
        float gap = std::max(0.0f, room - 2 * panelPx) / 4;
        float k = panelUnits / kWidePanelHeight;
        float y = area_.y + m + gap;
        const float topPanelTop = y;
        y += panelPx + m + gap;
        board_ = {area_.x + W / 2, y + top + boardPx / 2};
        float bottomPanelTop = board_.y + boardPx / 2 + bottom + m + gap;

        // The opponent's panel leaves room at its right for the buttons: stacked where the band
        // is tall enough, side by side where it is not.
        const bool stacked = panelUnits >= 104 + 96 + 12;
        const bool undoShown = undoButton && undoButton->gameObject()->activeSelf();
        float buttons = stacked || !undoShown ? kButtonWidth : 2 * kButtonWidth + kMargin;
        float topWidth = W / s - 3 * kMargin - buttons;
        Vec2 topCentre{m + topWidth * s / 2, topPanelTop + panelPx / 2};
        layPanel(player2, topCentre, {topWidth, panelUnits}, k, false);
        place(challengeBar, topCentre, {topWidth, panelUnits});
        float buttonX = W - m - kButtonWidth * s / 2;
        float buttonH = std::min(104.0f, panelUnits);
        if (stacked) {
            place(pauseButton, {buttonX, topPanelTop + 52 * s}, {kButtonWidth, 104});
            place(undoButton, {buttonX, topPanelTop + panelPx - 48 * s}, {kButtonWidth, 96});
        } else {
            place(pauseButton, {buttonX, topPanelTop + panelPx / 2}, {kButtonWidth, buttonH});
            place(undoButton, {buttonX - (kButtonWidth + kMargin) * s, topPanelTop + panelPx / 2},
                  {kButtonWidth, buttonH});
        }
        float bottomWidth = W / s - 2 * kMargin;
        layPanel(player1, {W / 2, bottomPanelTop + panelPx / 2}, {bottomWidth, panelUnits}, k, false);
    } else if (!bothSliders) {
        layBesideBoard();
    } else {
        // Two people at one device: the board stays in the middle, so a turned view (about the
        // screen's centre) still finds each slider beside its own side of the board.
        ppu_ = ppuLandscape;
        const float top = bandPx(bothSliders), bottom = bandPx(true);
        float boardPx = boardUnits * ppu_;
        float colW = (W - boardPx) / 2;
        float spare = std::max(0.0f, area_.h - 2 * m - top - bottom - boardPx);
        board_ = {W / 2, area_.y + m + spare / 2 + top + boardPx / 2};
        float boardTop = board_.y - boardPx / 2, boardBottom = board_.y + boardPx / 2;
        float avail = colW / s - 2 * kMargin;
        float width = std::min(avail, kTallPanelMaxWidth);
        float k = std::clamp(width / 560.0f, 0.6f, 1.6f);
        float height = kTallPanelHeight * k;
        float leftX = colW / 2, rightX = W - colW / 2;
        layPanel(player2, {leftX, boardTop + height * s / 2}, {width, height}, k, true);
        float barK = std::min(1.0f, width / 1000.0f);
        place(challengeBar, {leftX, boardTop + kWidePanelHeight * barK * s / 2}, {width, kWidePanelHeight * barK});
        place(undoButton, {leftX, boardBottom - 50 * s}, {std::min(width, 220.0f), 100});
        place(pauseButton, {rightX, boardTop + 65 * s}, {std::min(width, 200.0f), 130});
        layPanel(player1, {rightX, boardBottom - height * s / 2}, {width, height}, k, true);
    }

    layChallengeBar();
    placeRewardPile();

    // The buttons' captions follow their size.
    for (RectTransform* b : {pauseButton, undoButton})
        if (b)
            if (Transform* t = b->transform()->find("Text"))
                if (auto* text = t->gameObject()->getComponent<Text>())
                    text->fontSize = b == pauseButton ? 0.42f * b->sizeDelta.y
                                                      : std::min(0.34f * b->sizeDelta.y, 0.27f * b->sizeDelta.x);

    placeCamera();
    placeSlider(slider1, -1.0f);
    placeSlider(slider2, 1.0f);
    placeMessages();

    // The player on turn is lit; the other panel steps back a little.
    bool on1 = shown(player1.complete), on2 = shown(player2.complete);
    for (auto [view, dim] : {std::pair{&player1, on2 && !on1}, std::pair{&player2, on1 && !on2}})
        if (view->holder)
            if (auto* g = view->holder->getComponent<CanvasGroup>()) g->alpha = dim ? 0.72f : 1.0f;
}

void GameLayout::placeRewardPile() {
    // On the wooden frame beyond the far cushion, where it covers nothing in play, as tall as the
    // frame allows.
    if (!rewardPile) return;
    const float frame = (kBoardHalf - board::kHalfSize) * ppu_;
    const float k = std::min(1.0f, 0.8f * frame / (kRewardPileSize.y * scale_));
    place(rewardPile, {board_.x, board_.y - (kBoardHalf + board::kHalfSize) * 0.5f * ppu_}, kRewardPileSize);
    rewardPile->transform()->setLocalScale({k, k, 1});
}

void GameLayout::layChallengeBar() {
    // Three columns (strikes, the level and its stars, men to go) shared out by the bar's width,
    // clear of the icons of the men to go at its right end.
    if (!challengeBar) return;
    GameObject* bar = challengeBar->gameObject();
    const float w = challengeBar->sizeDelta.x;
    const float icons = 95.0f;
    const float side = 0.24f * w, middle = 0.26f * w;
    const float leftX = -w / 2 + 0.04f * w + side / 2;
    const float rightX = w / 2 - icons - side / 2;
    // Built for a bar 230 high: a lower one draws its rows closer and smaller.
    const float k = std::min(1.0f, challengeBar->sizeDelta.y / kWidePanelHeight);
    barPart(bar, "LivesCaption", {leftX, -40 * k}, {side, 70 * k}, 44 * k);
    barPart(bar, "Lives", {leftX, 40 * k}, {side, 90 * k}, 70 * k);
    barPart(bar, "LevelPlaying", {0, -40 * k}, {middle, 70 * k}, 48 * k);
    barPart(bar, "TargetCaption", {rightX, -40 * k}, {side, 70 * k}, 44 * k);
    barPart(bar, "Target", {rightX, 40 * k}, {side, 90 * k}, 70 * k);
    if (Transform* stars = bar->transform()->find("StarBar")) {
        RectTransform* r = stars->gameObject()->rect();
        const float fit = std::min(k, middle / std::max(1.0f, r->sizeDelta.x));
        r->anchoredPosition.y = 45 * k;
        stars->setLocalScale({fit, fit, 1});
    }
}

void GameLayout::placeCamera() {
    if (!camera) return;
    const Engine& e = Engine::current();
    const float W = float(e.screenWidth()), H = float(e.viewHeight());
    if (bound) {
        // The box the camera fits is the whole screen at the board's scale.
        bound->targetSize = {W / ppu_, 1.0f, H / ppu_};
        bound->lateUpdate();
    } else {
        camera->orthographicSize = H / (2 * ppu_);
    }
    // The board's centre (the world origin) lands on `board_`, however the view is turned.
    float u = (board_.x - W / 2) / ppu_, v = (H / 2 - board_.y) / ppu_;
    Vec3 right = camera->viewRight(), up = camera->viewUp();
    Transform* t = camera->transform();
    Vec3 p = t->position();
    t->setPosition({-(right.x * u + up.x * v), p.y, -(right.z * u + up.z * v)});
    if (bound) bound->targetCenter = {t->position().x, 0, t->position().z};
}

float GameLayout::trackPx() const { return std::min(kSliderHeight * ppu_, kSliderMaxHeight * scale_); }

float GameLayout::bandPx(bool withSlider) const {
    return withSlider ? 2 * kBandGap * scale_ + trackPx() : kBandGap * scale_;
}

void GameLayout::placeSlider(Slider* slider, float side) {
    if (!slider) return;
    RectTransform* r = slider->gameObject()->rect();
    const float span = board::kPlayerSliderMaxX - board::kPlayerSliderMinX;
    const float mid = (board::kPlayerSliderMaxX + board::kPlayerSliderMinX) * 0.5f;
    float track = trackPx();
    float widthPx = span * ppu_;
    if (side < 0 && sideSliderWidth_ > 0) {
        // Beside the board: in the panels' column, as wide as it allows.
        track = sideSliderTrack_;
        widthPx = sideSliderWidth_;
        place(r, sideSlider_, {widthPx / scale_, track / scale_});
    } else {
        // Just beyond this player's side of the frame (side -1 below the board, +1 above it).
        const float fromCentre = kBoardHalf * ppu_ + kBandGap * scale_ + track / 2;
        place(r, {board_.x + mid * ppu_, board_.y - side * fromCentre}, {widthPx / scale_, track / scale_});
    }
    // The track reaches past the travel by a striker's radius, and at least half the knob, so the
    // knob never overhangs it.
    const float knob = kKnobPart * track / scale_;
    const float reach = std::max(board::kStrikerRadius * ppu_ * (widthPx / (span * ppu_)) / scale_, knob / 2);
    if (Transform* t = r->transform()->find("Track")) t->gameObject()->rect()->stretch(-reach, 0, -reach, 0);
    if (slider->handleRect) {
        float t = slider->normalizedValue();
        slider->handleRect->anchorMin = {t, 0.5f};
        slider->handleRect->anchorMax = {t, 0.5f};
        slider->handleRect->sizeDelta = {knob, knob};
    }
}

void GameLayout::layBesideBoard() {
    // One person plays: the board at full height on the left, and on its right one column with
    // the opponent's panel and the buttons at the top, the player's panel and a slider as wide as
    // the column at the bottom.
    const float W = area_.w, H = area_.h, s = scale_, m = kMargin * s;
    const float boardUnits = 2 * kBoardHalf;
    const float minColumn = (kTallPanelMinWidth + 2 * kMargin) * s;
    float boardPx = std::min(H - 2 * m, W - minColumn - 2 * m);
    ppu_ = std::max(1.0f, boardPx / boardUnits);
    boardPx = boardUnits * ppu_;
    board_ = {area_.x + m + boardPx / 2, area_.y + H / 2};
    const float colLeft = board_.x + boardPx / 2 + m;
    const float colPx = std::max(1.0f, W - colLeft - m);
    const float colUnits = colPx / s;
    const float colX = colLeft + colPx / 2;

    // The slider: as on a phone against the board's height, and as wide as the column lets it.
    const float span = board::kPlayerSliderMaxX - board::kPlayerSliderMinX;
    // Its track reaches past the knob's travel by a striker's radius at each end (placeSlider).
    const float overhang = 1.0f + 2.0f * board::kStrikerRadius / span;
    sideSliderWidth_ = std::min((colPx - 2 * m) / overhang, 2.2f * span * ppu_);
    sideSliderTrack_ = std::min(kSliderHeight * ppu_ * 1.2f, 0.22f * sideSliderWidth_);
    const float glow = 0.2f * sideSliderTrack_;  // the track's lit rim, outside its rectangle

    // Panels: wide ones, as large as the column's width and the height allow.
    float k = std::clamp(colUnits / 1080.0f, 0.6f, 1.6f);
    const float fixedPx = 2 * m + sideSliderTrack_ + 2 * glow + 2 * kBandGap * s;
    k = std::min(k, (H - fixedPx - 3 * m) / (2 * kWidePanelHeight * s));
    k = std::max(k, 0.4f);
    const float panelUnits = kWidePanelHeight * k, panelPx = panelUnits * s;

    const bool undoShown = undoButton && undoButton->gameObject()->activeSelf();
    const float bw = kButtonWidth * k, bh = 104 * k;
    const float buttonsUnits = undoShown ? 2 * bw + kMargin : bw;
    const float topWidth = colUnits - buttonsUnits - kMargin;
    const float topY = area_.y + m + panelPx / 2;
    const Vec2 topCentre{colLeft + topWidth * s / 2, topY};
    layPanel(player2, topCentre, {topWidth, panelUnits}, k, false);
    place(challengeBar, topCentre, {topWidth, panelUnits});
    float bx = colLeft + colPx - bw * s / 2;
    place(pauseButton, {bx, topY}, {bw, bh});
    place(undoButton, {bx - (bw + kMargin) * s, topY}, {bw, bh});

    sideSlider_ = {colX, area_.y + H - m - glow - kBandGap * s - sideSliderTrack_ / 2};
    const float bottomPanelY = sideSlider_.y - sideSliderTrack_ / 2 - glow - kBandGap * s - m - panelPx / 2;
    layPanel(player1, {colX, bottomPanelY}, {colUnits, panelUnits}, k, false);
}

void GameLayout::placeMessages() {
    const float over = board_.x;
    const float wide = std::min(900.0f, 0.94f * 2 * board::kHalfSize * ppu_ / scale_);
    auto bannerAt = [&](RectTransform* r, float z) { place(r, {over, board_.y - z * ppu_}, {wide, 110}); };
    bannerAt(turnBanner, kTurnBannerZ);
    bannerAt(foulBanner, kFoulBannerZ);
    bannerAt(tipBanner, kTipBannerZ);
    place(toast, board_, {std::min(960.0f, 1.05f * 2 * board::kHalfSize * ppu_ / scale_), 150});
    placeY(foulCheer, board_.y - kCheerZ * ppu_);
    placeY(happyCheer, board_.y - kCheerZ * ppu_);
    placeY(comboCheer, board_.y + kCheerZ * ppu_);
    if (happyCheer) happyCheer->anchoredPosition.x = (over - area_.centre().x) / scale_;
}

void GameLayout::layPanel(PlayerPanelView& p, Vec2 centrePx, Vec2 size, float k, bool tall) {
    if (!p.holder) return;
    place(p.holder->rect(), centrePx, size);
    const float w = size.x, h = size.y;
    at(p.complete, {0, 0}, {w + 10 * k, h + 10 * k});
    // The tallies shown (black-and-white shows the owned colour only), then the colour badge and
    // the queen, in one row.
    std::vector<std::pair<GameObject*, float>> row;  // item, width
    for (GameObject* g : {p.black, p.white})
        if (shown(g)) row.push_back({g, 150 * k});
    if (shown(p.badge)) row.push_back({p.badge, 250 * k});
    if (shown(p.queen)) row.push_back({p.queen, 110 * k});
    float rowWidth = 0;
    for (auto& item : row) rowWidth += item.second;
    std::vector<GameObject*> ends;
    for (GameObject* g : p.endButtons)
        if (shown(g)) ends.push_back(g);
    const float endGap = 12 * k;
    float endSize = kEndButtonSize * k;
    // What the buttons at the right end take from a wide panel's lines, their gap to the rest
    // included.
    auto endsWidth = [&] { return ends.empty() ? 0.0f : float(ends.size()) * (endSize + endGap) + 8 * k; };
    float endWidth = endsWidth(), endY = 0;

    Vec2 ringAt;
    float nameLeft, nameRight, nameY, rowLeft, rowY;
    // A low, long panel (a tablet's) puts everything in one line: avatar, name, tallies.
    const bool oneLine = !tall && w - 260 * k - rowWidth - endWidth >= 420 * k && k < 0.9f;
    if (oneLine) {
        ringAt = {-w / 2 + 16 * k + 100 * k, 0};
        nameLeft = -w / 2 + 236 * k;
        rowLeft = w / 2 - 24 * k - endWidth - rowWidth;
        nameRight = rowLeft - 24 * k;
        nameY = 0;
        rowY = 0;
    } else if (!tall) {
        ringAt = {-w / 2 + 20 * k + 100 * k, 0};
        nameLeft = -w / 2 + 240 * k;
        nameY = -h / 2 + h * 0.30f;
        rowLeft = nameLeft;
        rowY = h / 2 - h * 0.29f;
        // The end buttons stand across both lines where the row leaves room beside them, else
        // a little smaller in the name's line, above the row's tallies.
        if (!ends.empty() && rowLeft + rowWidth > w / 2 - 24 * k - endWidth) {
            endSize = std::min(endSize, 2 * (rowY - 44 * k - nameY));
            endWidth = endsWidth();
            endY = nameY;
        }
        nameRight = w / 2 - 24 * k - endWidth;
    } else {
        ringAt = {0, -h / 2 + 20 * k + 100 * k};
        nameLeft = -w / 2 + 20 * k;
        nameRight = w / 2 - 20 * k;
        nameY = ringAt.y + 100 * k + 16 * k + 40 * k;
        rowLeft = -rowWidth / 2;
        rowY = nameY + 40 * k + 20 * k + 40 * k;
    }
    at(p.ring, ringAt, {200 * k, 200 * k});
    at(p.avatarBack, ringAt, {170 * k, 170 * k});
    at(p.avatar, ringAt, {160 * k, 160 * k});
    if (p.name) {
        at(p.name->gameObject(), {(nameLeft + nameRight) / 2, nameY}, {nameRight - nameLeft, 80 * k});
        p.name->alignment = tall ? TextAlign::Center : TextAlign::Left;
        fitText(p.name, 52 * k, 24 * k);
    }
    float x = rowLeft;
    for (auto& [g, width] : row) {
        if (g == p.badge) {
            at(g, {x + width / 2 - 10 * k, rowY}, {width - 20 * k, 64 * k});
            // Each chip's words inside its pill, clear of the rounded ends.
            for (GameObject* chip : {p.asWhite, p.asBlack})
                if (Transform* t = chip ? chip->transform()->find("Text") : nullptr)
                    if (auto* text = t->gameObject()->getComponent<Text>()) {
                        t->gameObject()->rect()->stretch(14 * k, 0, 14 * k, 0);
                        fitText(text, 34 * k, 12 * k);
                    }
        } else {
            layTally(g, {x + 38 * k, rowY}, k);
        }
        x += width;
    }
    // The end buttons: in a row at the right end of a wide panel, in the top corners of a tall
    // one (its avatar stands in the middle).
    for (size_t i = 0; i < ends.size(); ++i) {
        Vec2 c{w / 2 - 24 * k - endSize / 2 - float(ends.size() - 1 - i) * (endSize + endGap), endY};
        if (tall) c = {(i % 2 ? 1.0f : -1.0f) * (w / 2 - 20 * k - endSize / 2), -h / 2 + 20 * k + endSize / 2};
        at(ends[i], c, {kEndButtonSize, kEndButtonSize});
        const float fit = endSize / kEndButtonSize;
        ends[i]->transform()->setLocalScale({fit, fit, 1});
    }
    // Hidden tallies keep a sensible place, for whoever shows them later.
    for (GameObject* g : {p.black, p.white, p.queen})
        if (!shown(g)) layTally(g, {rowLeft + 38 * k, rowY}, k);
}

}  // namespace scenes
