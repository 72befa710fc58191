#pragma once
// The results scene of offline matches: the winner's or loser's panel of a local or computer
// match, and the won or failed panel of a level with its star sequence.
#include <functional>
#include <string>

#include "platform/Components.h"
#include "platform/UI.h"

class PlayerData;
class PopupManager;

class SceneOverController : public engine::Component {
public:
    // The menu around the results, handed in by the scene: its popups, the player record with
    // the names the match was played under, the avatars' pictures and the top bar.
    PopupManager* popups = nullptr;
    const PlayerData* record = nullptr;
    std::function<std::string(int avatarIndex)> avatarPicture;
    struct Menu {
        std::function<void()> showResultsTop;
        std::function<void()> resetTopBar;
        std::function<void()> hideBottomBar;
        // The top bar's balance counts from this figure up to the record's, alongside the results.
        std::function<void(std::int64_t from, float seconds)> countBalanceFrom;
    } menu;
    engine::GameObject* playerWonPanel = nullptr;
    engine::GameObject* playerLostPanel = nullptr;
    engine::Text* wonPanelName = nullptr;
    engine::Text* lostPanelName = nullptr;
    engine::GameObject* event01Win = nullptr;
    engine::GameObject* event02Lose = nullptr;
    engine::GameObject* levelWin = nullptr;
    // The scale the level's card rests at on this screen (1 when not given): it pops in to it.
    std::function<float()> levelWinScale;
    engine::GameObject* star1Main = nullptr;
    engine::GameObject* star2Main = nullptr;
    engine::GameObject* star3Main = nullptr;
    engine::GameObject* nextLevelBtn = nullptr;
    engine::GameObject* crownImage = nullptr;
    engine::GameObject* valueHolder = nullptr;
    engine::Text* coinsValue = nullptr;
    engine::Text* levelValue = nullptr;
    engine::GameObject* levelLose = nullptr;
    engine::GameObject* loseBg = nullptr;
    engine::Text* levelFailedValue = nullptr;
    engine::ClipPtr sfx_starEarned1, sfx_starEarned2, sfx_starEarned3, sfx_WinMusic, sfx_LoseRain;
    engine::AudioSource* audioSource = nullptr;

    // What the match came to: the headline, both players' figures, and the reward.
    struct ScoreColumn {
        engine::Image* avatar = nullptr;
        engine::Text* name = nullptr;
        engine::GameObject* blacks = nullptr;  // a man's picture, with its count
        engine::GameObject* whites = nullptr;
        engine::Text* blacksCount = nullptr;
        engine::Text* whitesCount = nullptr;
        engine::Text* queen = nullptr;
        engine::Text* fouls = nullptr;
        engine::Text* shots = nullptr;
        // International, in the rows of the men and the queen: each board's points, and the game's.
        engine::Text* boards = nullptr;
        engine::Text* points = nullptr;
    };
    engine::Text* headline = nullptr;
    engine::GameObject* scoreBoard = nullptr;
    ScoreColumn column1, column2;
    engine::Text* menCaption = nullptr;  // "Boards" and "Points" in a game of boards
    engine::Text* queenCaption = nullptr;
    engine::GameObject* rewardCard = nullptr;
    engine::Text* rewardValue = nullptr;
    engine::Text* balanceValue = nullptr;
    engine::Text* playerLevelValue = nullptr;
    engine::Text* playerLevelCaption = nullptr;  // "Level Up!" when this result raised it
    static constexpr float kCountUpSeconds = 1.2f;
    // Where the reward stands when the disk refused the result.
    static inline const std::string kNotSaved = "Not saved";

    void start() override;
    void showLocal();
    void showComputer();
    void showLevel();
    void showMultiplyer();
    void animateLevelWon();
    void animateLevelLost();
    // The scene's buttons.
    void showHomeScreen();
    void showGameScreen();  // "Play again": the same match or level
    void showNextLevel();   // after a clear: the level it offers next
    // Played only while sound effects are on.
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);

    void showSummary();
    void showReward();

private:
    void fillNames();
    static void showEffect(engine::GameObject* effect);
};
