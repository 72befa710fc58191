#pragma once
// A challenge level or a skill shot, on the board: the men laid out from the level's layout, the
// end of every strike as the level's rules decide it, the extra strike, the top bar and the star
// bar, and the level's one result in the record when it is cleared.
#include <array>
#include <optional>
#include <vector>

#include "match/MatchContext.h"
#include "platform/Object.h"
#include "rules/Challenge.h"

class MatchPresenter;

class ChallengeFlow {
public:
    struct Views {
        LevelViews level;
        std::vector<CoinController*> men;  // by their index in the match
        engine::GameObject* secondStriker = nullptr;  // one striker plays a level
        std::array<PocketController*, 4> pockets{};
        CheersManager* cheers = nullptr;
        GameInfoBanner* foulBanner = nullptr;
        GameInfoBanner* tipBanner = nullptr;
        ToastController* toast = nullptr;
    };
    // What the end of a strike leads to.
    enum class Step { NextStrike, Over };

    std::vector<engine::GameObject*> obstacles;  // those of this level, kind by kind
    // The clear of this level, once it is cleared.
    bool cleared = false;
    rules::LevelClear clear;

    void wire(Views views, const MatchServices& services, MatchPresenter& presenter);
    // Lays out level `n` of the family; the match it starts, or none when it has no layout.
    std::optional<rules::MatchState> setUpLevel(LEVEL_FROM family, int n);
    // The end of a strike (or, `isLaunch`, the first strike of the level and a revive).
    Step strikeEnded(rules::MatchState& m, bool isLaunch);
    void checkShowExtraStrike(rules::MatchState& m);
    void extraStrike(rules::MatchState& m);
    void showLives(int lives);

private:
    void showStrike(const rules::ChallengeTurn& t, const rules::MatchState& m);
    void levelCleared(const rules::ChallengeTurn& t, const rules::Level& level);
    void levelFailed(int number);
    void showFigures(const rules::MatchState& m);
    Views v_;
    const MatchServices* services_ = nullptr;
    MatchPresenter* presenter_ = nullptr;
};
