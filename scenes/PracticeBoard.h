#pragma once
// The tutorial's practice board: the men in their rosette and one tutorial striker, to aim and
// shoot as often as the player likes before the first level. No shot counts. Once a shot is over
// and everything rests, the striker comes back onto its baseline; "Reset" puts every man back.
#include <vector>

#include "platform/Object.h"

class CoinController;
class StrikerTutorial;
class TutorialManager;

namespace scenes {

class PracticeBoard : public engine::Component {
public:
    StrikerTutorial* striker = nullptr;
    std::vector<CoinController*> men;
    // The tutorial's pages, with the menus; a board started from the command line has none.
    TutorialManager* tutorial = nullptr;
    int strikesPlayed = 0;

    void start() override;
    void update() override;
    // Every man glides back to its spot; the striker waits 2 s (its own reset).
    void resetCoins();
    void resetBoard();
    // The first level, as the tutorial's last page would start it.
    void playLevel();
    void leave();

private:
    bool placed_ = false;
    bool shotRunning_ = false;
};

}  // namespace scenes
