#pragma once
// The finding-opponent screen: the search acted out on the device (the opponent is a picture and
// a name chosen here) while the player waits in the service's queue when signed in to one (a
// person matched there is the opponent instead), the entry fee taken once when the opponent is found, the fees flying into
// the prize pile, the start of the online match, and after it the result with its crown and the
// re-match. The prize itself is paid with the match's result, in the same commit.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/UI.h"

class ProgressService;
namespace live {
class LiveClient;
struct QueueState;
template <class T>
struct Reply;
}  // namespace live

// The person the service matched the player with: the live match, which of its two players this
// game is, and the opponent's name and picture. No match id: the bot is the opponent.
struct LiveOpponent {
    std::string matchId;
    int you = 0;
    std::string name;
    std::string picture;
};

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
        // The signed-in account's live matches; nullptr: the search is acted out here alone.
        std::function<live::LiveClient*()> live;
        // The record the service takes the fee from gets the device's balance; true once every
        // write to it has been answered.
        std::function<void()> sendBalance;
        std::function<bool()> recordSettled;
        // Whom the match is against: a person of the service, or (no match id) the bot.
        std::function<void(const LiveOpponent&)> opponentMatch;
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
    void onDestroy() override { leaveLiveQueue(); }

    // How often the place in the service's queue is renewed while the search runs (it lapses on
    // the service after 15 s), and how long each ask for news waits there.
    static constexpr std::chrono::milliseconds kRenewEvery{5000};
    static constexpr int kQueueWaitMs = 1000;
    // The opponent found on the service by the search under way; empty until one is.
    const std::optional<LiveOpponent>& liveOpponent() const { return liveOpponent_; }
    bool inLiveQueue() const { return bool(queueTicket_); }

private:
    void joinLiveQueue();
    void queueAnswered(const live::Reply<live::QueueState>& r);
    void liveMatched(const std::string& matchId);
    void leaveLiveQueue();
    void endLiveSearch();
    std::string faceFor(const std::string& uid) const;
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
    // Held while this search waits in the service's queue; answers of an earlier search (or of a
    // screen gone) find it changed and are dropped.
    std::shared_ptr<int> queueTicket_;
    std::chrono::steady_clock::time_point queuedAt_;
    std::chrono::steady_clock::time_point liveSearchEnds_;
    std::optional<LiveOpponent> liveOpponent_;
    bool joinWhenSettled_ = false;  // the queue is joined once the record holds the balance
};
