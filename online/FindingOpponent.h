#pragma once
// The finding-opponent screen: the search acted out on the device (the opponent is a picture and
// a name chosen here), the entry fee taken once when the opponent is found, the fees flying into
// the prize pile, the start of the online match, and after it the result with its crown and the
// re-match. The prize itself is paid with the match's result, in the same commit.
#include <functional>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/UI.h"

class ProgressService;

class FindingOpponent : public engine::Component {
public:
    // What the screen asks of the menu around it, wired by the scene.
    struct Host {
        std::function<std::string()> playerName;
        std::function<std::string()> playerPicture;
        std::function<std::string()> randomName;
        // The opponent drawn: its index in the pictures and its name, kept for the match.
        std::function<void(int index, const std::string& name)> opponentFound;
        std::function<void()> startMatch;  // the online match against the bot
        std::function<void()> coinsChanged;  // the balance shown wherever the menu shows it
        // The fee's coins set off towards the pile, and the first arrived: the balance shown
        // waits for it.
        std::function<void()> feeLeaving, feeLanded;
        std::function<void()> back;        // the menu's back: home from this screen
        std::function<void(const std::string&)> alert;  // the menu's alert banner
        std::function<engine::GameObject*(engine::Transform* parent)> makeCoin;
    };
    Host host;
    ProgressService* progress = nullptr;
    const std::vector<std::string>* usersList = nullptr;          // the opponents' faces; a name each
    const std::vector<std::string>* avatarsSpriteList = nullptr;  // the player's avatars

    engine::GameObject* player1Card = nullptr;
    engine::GameObject* player2Card = nullptr;
    engine::Image* p1Image = nullptr;
    engine::Image* p2Image = nullptr;
    engine::Text* p1Name = nullptr;
    engine::Text* p2Name = nullptr;
    engine::Text* title = nullptr;
    engine::GameObject* centerRays = nullptr;
    engine::GameObject* vsImage = nullptr;
    engine::GameObject* coinPile = nullptr;
    engine::Text* coinPileValue = nullptr;
    engine::GameObject* feeP1 = nullptr;
    engine::GameObject* feeP2 = nullptr;
    engine::GameObject* crown1 = nullptr;
    engine::GameObject* crown2 = nullptr;
    engine::GameObject* buttonCoinPile = nullptr;
    engine::Text* statusText = nullptr;
    engine::Button* rematchBtn = nullptr;
    float screenWidth = 1080;  // of the column the cards move in

    int howMany = 20;
    int minRange = 20;
    int maxRange = 50;
    bool isQuickFind = false;
    int quickFindReduction = 15;
    bool searching = false;  // a search or its found opponent's countdown is under way

    void awake() override;
    void start() override;
    void update() override;

    void findOpponent();
    void animateCardsInView();
    void startFindingPlayer();
    void stopFindingPlayer();
    void startCoinFly1();
    void startCoinFly2();
    void coinPileJump();
    void startGame();
    void showGameOver();
    void homeButtonAction();
    void rematchButtonAction();
    void cancelInvokesAndExit();

private:
    void playOnce(const engine::ClipPtr& clip);
    void flyCoins(engine::GameObject* from, engine::GameObject* to, int count, std::function<void()> landed = {});
    void placeCardsOffScreen();
    int roomCost() const;
    int roomPrize() const;

    engine::AudioSource* audioSource_ = nullptr;
    engine::AudioSource* matchingSource_ = nullptr;
    engine::ClipPtr matchMakingStart_, opponentFinding_, opponentFound_, coinsCollected_, winnerDeclared_,
        loserDeclared_;
    engine::GameObject* card2Animation_ = nullptr;
    engine::TweenPtr flicker_;
    int foundPlayerIndex_ = 0;
};
