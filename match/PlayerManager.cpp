/*
 * Runs the turn clock and draws both players' panels from the match it is given. Each update takes
 * time off the clock, fills the ring of the player on turn, warns when little time is left and
 * calls the host when none is; resetClock arms it for the next turn. UI_Update copies colours,
 * tallies and queens from the match and keeps no score, so it must be called again after the match
 * changes. start comes first, as it loads the clips and notes the rings' colours.
 */
#include "match/PlayerManager.h"

#include <cmath>
#include <tuple>

#include "menus/popups/PopupManager.h"
#include "platform/Debug.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "progress/Constants.h"
#include "progress/SoundSettings.h"
#include "rules/International.h"

using namespace engine;

void PlayerManager::start() {
    // These three are used later without a test; clockLow is optional and is tested before its
    // call.
    Debug::require(host.match && host.opening && host.clockRanOut, "the players' panels have no match");
    Resources& r = Resources::instance();
    sfx_TimeRunningOut = r.loadClip("Sounds/sfx_TimeRunningOut");
    sfx_TurnChange = r.loadClip("Sounds/sfx_TurnChange");
    audioSource = gameObject()->addComponent<AudioSource>();
    // Noted before any warning tints the rings, since showWarning puts these colours back.
    if (profileProgress1) ringColour1_ = profileProgress1->color;
    if (profileProgress2) ringColour2_ = profileProgress2->color;
    UI_Update(true);
}

void PlayerManager::update() {
    if (host.opening()) return;
    if (!host.timed || isTimerPaused) return;
    timeLeft -= Time::deltaTime;
    if (timeLeft <= 0) {
        // Paused before the callback, so a resetClock made inside it is not undone afterwards.
        pauseClock();
        host.clockRanOut();
        return;
    }
    if (timeLeft < 10 && !clockLowTold_) {
        // Told once a turn: only resetClock clears the mark.
        clockLowTold_ = true;
        if (host.clockLow) host.clockLow();
    }
    if (timeLeft < 10 && audioSource && !audioSource->isPlaying() && sfx_TimeRunningOut) {
        // The warning is the clock's own voice: it plays whatever the sound setting says.
        audioSource->clip = sfx_TimeRunningOut;
        // Without looping, the clip starts again from this branch when it has ended, so the sound
        // stops repeating once the clock is paused or reset.
        audioSource->loop = false;
        audioSource->play();
    }
    // The factor is one thirtieth: 30 seconds left give a full ring, 15 give half.
    float fill = timeLeft * 3.33333f / 100.0f;
    bool p1 = host.match->turn == TURN::PLAYER_1;
    if (profileProgress1) profileProgress1->fillAmount = p1 ? fill : 0.0f;
    if (profileProgress2) profileProgress2->fillAmount = p1 ? 0.0f : fill;
    showWarning(timeLeft < kWarningSeconds);
}

void PlayerManager::showWarning(bool on) {
    // 0 .. 1 .. 0 once a beat, from the time left, so it follows the clock wherever it stands.
    const float beat = on ? 0.5f - 0.5f * std::cos(2.0f * kPi * kBeatsPerSecond * (kWarningSeconds - timeLeft)) : 0.0f;
    const Color warn = Color::rgb8(230, 60, 40), bright = Color::rgb8(255, 150, 90);
    const bool p1 = host.match && host.match->turn == TURN::PLAYER_1;
    // Both rings are visited each time, so the one not on turn, or both when the warning is off,
    // returns to its own colour and size.
    for (auto [ring, normal, onTurn] : {std::tuple{profileProgress1, ringColour1_, p1}, std::tuple{profileProgress2, ringColour2_, !p1}}) {
        if (!ring) continue;
        const bool lit = on && onTurn;
        ring->color = lit ? Color(warn.r + (bright.r - warn.r) * beat, warn.g + (bright.g - warn.g) * beat,
                                  warn.b + (bright.b - warn.b) * beat, 1.0f)
                          : normal;
        const float k = lit ? 1.0f + kBeatGrowth * beat : 1.0f;
        ring->transform()->setLocalScale({k, k, 1});
    }
}

void PlayerManager::resetClock() {
    timeLeft = TIME_FOR_TURN;
    clockLowTold_ = false;
    // Unlike the low-time warning, this sound obeys the sound effects setting.
    playOneShotAudio(sfx_TurnChange, 1.0f);
    isTimerPaused = false;
    showWarning(false);
}

void PlayerManager::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

Text* PlayerManager::tallyText(GameObject* tally) {
    if (!tally) return nullptr;
    // A text on the object itself is preferred to one on a child.
    if (auto* t = tally->getComponent<Text>()) return t;
    return tally->getComponentInChildren<Text>(true);
}

void PlayerManager::setTally(GameObject* tally, int value, bool bounce) {
    Text* t = tallyText(tally);
    if (!t) return;
    std::string v = std::to_string(value);
    // An unchanged number leaves early, so a refresh bounces only the tallies that really changed.
    if (t->text == v) return;
    t->text = v;
    if (bounce) PopupManager::bounceAnimation(tally, Constants::BOUNCE_STARS);
}

void PlayerManager::UI_Update(bool isLaunch) {
    const rules::MatchState& m = *host.match;
    const rules::Tally& one = m.p1;
    const rules::Tally& two = m.p2;
    const int p1_blacks = one.blacks, p1_white = one.whites, p2_blacks = two.blacks, p2_white = two.whites;
    const bool p1_hasQueen = one.hasQueen, p2_hasQueen = two.hasQueen;
    bool freestyle = m.freestyle;
    bool p1Black = m.p1Colour == rules::BLACK;
    auto showTally = [](GameObject* g, bool on) {
        if (g) g->setActive(on);
    };
    // The tallies go in pairs: if player 1 has black, player 1's black and player 2's white show,
    // otherwise the other two. Freestyle shows all four.
    showTally(blackCoinScore1, freestyle || p1Black);
    showTally(whiteCoinScore2, freestyle || p1Black);
    showTally(whiteCoinScore1, freestyle || !p1Black);
    showTally(blackCoinScore2, freestyle || !p1Black);
    auto showColour = [&](const ColourBadge& badge, int colour) {
        if (!badge.root) return;
        // Freestyle gives nobody a colour, so the whole badge is hidden.
        badge.root->setActive(!freestyle);
        badge.asWhite->setActive(colour == rules::WHITE);
        badge.asBlack->setActive(colour != rules::WHITE);
    };
    showColour(colourBadge1, m.p1Colour);
    showColour(colourBadge2, m.p2Colour);
    auto showPoints = [&](const ColourBadge& badge, int player) {
        const std::string points = std::to_string(m.game.points[std::size_t(player)]) + "/" + std::to_string(rules::kGamePoints);
        // Both faces of the badge get their text, so it is right whichever one is showing. An
        // international game adds the player's points out of kGamePoints.
        if (Text* t = tallyText(badge.asWhite)) t->text = m.international ? "White " + points : "Plays white";
        if (Text* t = tallyText(badge.asBlack)) t->text = m.international ? "Black " + points : "Plays black";
    };
    showPoints(colourBadge1, 0);
    showPoints(colourBadge2, 1);
    if (queenCoinScore1) queenCoinScore1->setActive(p1_hasQueen);
    if (queenCoinScore2) queenCoinScore2->setActive(p2_hasQueen);
    if (isLaunch) {
        // A launch refresh sets the numbers without bouncing and lets the queen bounce once again.
        hasQueenBounced = false;
        setTally(blackCoinScore1, p1_blacks, false);
        setTally(whiteCoinScore1, p1_white, false);
        setTally(blackCoinScore2, p2_blacks, false);
        setTally(whiteCoinScore2, p2_white, false);
        return;
    }
    setTally(blackCoinScore1, p1_blacks, true);
    setTally(whiteCoinScore1, p1_white, true);
    setTally(blackCoinScore2, p2_blacks, true);
    setTally(whiteCoinScore2, p2_white, true);
    // The queen bounces on the first refresh that finds her with a player, then not again until
    // the next launch refresh.
    if (!hasQueenBounced) {
        if (p1_hasQueen) {
            PopupManager::bounceAnimation(queenCoinScore1, Constants::BOUNCE_STARS);
            hasQueenBounced = true;
        } else if (p2_hasQueen) {
            PopupManager::bounceAnimation(queenCoinScore2, Constants::BOUNCE_STARS);
            hasQueenBounced = true;
        }
    }
}
