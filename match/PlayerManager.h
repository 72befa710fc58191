#pragma once
// The players' panels with their tallies, and the turn clock.
#include <functional>

#include "platform/Components.h"
#include "platform/UI.h"
#include "rules/Match.h"

// The match the panels show and the clock runs for, handed over by the match controller.
struct PanelHost {
    const rules::MatchState* match = nullptr;
    bool timed = true;                  // a level has no turn clock
    std::function<bool()> opening;      // the opening of the match: the clock waits
    std::function<void()> clockRanOut;
    std::function<void()> clockLow;  // once a turn, when fewer than 10 s are left
};

class PlayerManager : public engine::Component {
public:
    static constexpr float TIME_FOR_TURN = 30.0f;
    // In its last seconds the clock's ring turns red and beats, for a player who hears nothing.
    static constexpr float kWarningSeconds = 10.0f;
    static constexpr float kBeatsPerSecond = 2.0f;
    static constexpr float kBeatGrowth = 0.1f;  // of the ring's size, at the top of a beat

    // The tallies shown are the match's; this only remembers the bounce.
    bool hasQueenBounced = false;

    float timeLeft = TIME_FOR_TURN;
    bool isTimerPaused = false;
    engine::ClipPtr sfx_TimeRunningOut, sfx_TurnChange;
    engine::AudioSource* audioSource = nullptr;
    PanelHost host;

    // Panels
    engine::GameObject* profileHolder1 = nullptr;
    engine::GameObject* profileHolder2 = nullptr;
    engine::Image* profileAvatar1 = nullptr;
    engine::Image* profileAvatar2 = nullptr;
    engine::Image* profileProgress1 = nullptr;
    engine::Image* profileProgress2 = nullptr;
    engine::GameObject* blackCoinScore1 = nullptr;
    engine::GameObject* blackCoinScore2 = nullptr;
    engine::GameObject* whiteCoinScore1 = nullptr;
    engine::GameObject* whiteCoinScore2 = nullptr;
    engine::GameObject* queenCoinScore1 = nullptr;
    engine::GameObject* queenCoinScore2 = nullptr;
    engine::Text* p1Name = nullptr;
    engine::Text* p2Name = nullptr;
    // Black-and-white: which colour each player owns, a chip for each colour. International: the
    // chip tells the game's points too ("White 7/25").
    struct ColourBadge {
        engine::GameObject* root = nullptr;
        engine::GameObject* asWhite = nullptr;
        engine::GameObject* asBlack = nullptr;
    };
    ColourBadge colourBadge1, colourBadge2;

    void start() override;
    void update() override;
    void pauseClock() {
        isTimerPaused = true;
        showWarning(false);
    }
    void resetClock();
    void UI_Update(bool isLaunch);
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);

private:
    bool clockLowTold_ = false;
    void showWarning(bool on);
    engine::Color ringColour1_{1, 1, 1, 1}, ringColour2_{1, 1, 1, 1};
    static engine::Text* tallyText(engine::GameObject* tally);
    void setTally(engine::GameObject* tally, int value, bool bounce);
};
