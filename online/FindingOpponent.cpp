/*
 * Runs the matchmaking screen from search to match start, and shows the result afterwards.
 * findOpponent() sets up a search, the card animation starts startFindingPlayer(), and that
 * repeats every 0.2 s until stopFindingPlayer() takes the fee, names the opponent and schedules
 * the coins and the start. Alongside, a service queue may supply a real person; otherwise a bot
 * with a face from the pool plays. `queueTicket_` ties service replies to the current search:
 * callbacks hold it weakly, so resetting or replacing it silences late answers.
 */
#include "online/FindingOpponent.h"

#include "menus/rewards/CoinFlyer.h"
#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/live/LiveClient.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/SoundSettings.h"

using namespace engine;

namespace {

// The names given to invoke() in the code below. cancelInvokesAndExit() cancels by this list, so a
// new delayed call has to be added here, or it would still fire after the screen is left.
const char* const kDelayedCalls[] = {"startFindingPlayer", "startCoinFly1", "startCoinFly2", "coinPileJump",
                                     "startGame", "playAfterWait"};

void scaleNow(GameObject* g, float s) {
    if (g) g->transform()->setLocalScale({s, s, s});
}

// The tween is returned so a caller can append it to a sequence or let it run by itself. OutBack
// overshoots the target scale briefly before settling.
TweenPtr scaleTo(GameObject* g, float s, float duration) {
    TweenPtr t = Tweens::scale(g->transform(), {s, s, s}, duration);
    t->setEase(Ease::OutBack);
    return t;
}

void moveCardX(GameObject* card, float x) {
    RectTransform* r = card->rect();
    r->anchoredPosition = {x, r->anchoredPosition.y};
}

TweenPtr slideCardX(GameObject* card, float x, float duration) {
    RectTransform* r = card->rect();
    return Tweens::anchorPos(r, {x, r->anchoredPosition.y}, duration);
}

}  // namespace

// Two sources, so the looping search sound can be stopped without cutting off one-shot effects.
void FindingOpponent::awake() {
    audioSource_ = gameObject()->addComponent<AudioSource>();
    matchingSource_ = gameObject()->addComponent<AudioSource>();
}

void FindingOpponent::start() {
    Debug::require(host.playerName && host.playerPicture && host.randomName && host.opponentFound && host.startMatch && host.coinsChanged &&
                       host.feeLeaving && host.feeLanded &&
                       host.back && host.alert && host.makeCoin && host.live && host.opponentMatch && host.sendBalance && host.recordSettled && progress && usersList &&
                       avatarsSpriteList,
                   "the finding-opponent screen without its menu");
    Resources& r = Resources::instance();
    matchMakingStart_ = r.loadClip("Sounds/MatchMakingStart");
    opponentFinding_ = r.loadClip("Sounds/OpponentFinding");
    opponentFound_ = r.loadClip("Sounds/OpponentFound");
    coinsCollected_ = r.loadClip("Sounds/sfx_coinsCollected");
    winnerDeclared_ = r.loadClip("Sounds/mWin");
    loserDeclared_ = r.loadClip("Sounds/sfx2_gameover");
}

void FindingOpponent::update() {
    // Without a connection matchmaking breaks off: a fee already taken stays taken.
    if (LocalStorage::getInstance().connectionState == CONNECTION_STATE::DISCONNECTED) cancelInvokesAndExit();
    // The queue is joined from here because the balance sent by findOpponent() has to settle
    // first. If the steps run out before that, no join happens and the search ends with a bot.
    if (joinWhenSettled_ && searching && howMany > 0 && host.recordSettled()) {
        joinWhenSettled_ = false;
        joinLiveQueue();
    }
}

// Serves both the first join and renewals. Only the first makes a ticket and sets the deadline, so
// renewing the place does not prolong the search. With no client, no room or a room unknown to the
// service, nothing is queued and the search goes on towards a bot.
void FindingOpponent::joinLiveQueue() {
    live::LiveClient* client = host.live();
    const auto& room = LocalStorage::getInstance().roomSelected;
    if (!client || !room || !live::roomAt(room->roomId)) return;
    if (!queueTicket_) {
        // Any shared object would do, since only its lifetime matters. The deadline uses the 200
        // ms length of a search step: 25 steps left give 5 s.
        queueTicket_ = std::make_shared<int>(0);
        // As long as the search is shown on a device, however fast this one's clock runs.
        liveSearchEnds_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(200 * std::max(howMany, 0));
    }
    std::weak_ptr<int> ticket = queueTicket_;
    queuedAt_ = std::chrono::steady_clock::now();
    const live::Variant variant = LocalStorage::getInstance().isFreeStyle ? live::Variant::Freestyle : live::Variant::BlackWhite;
    client->joinQueue(room->roomId, variant, [this, ticket](const live::Reply<live::QueueState>& r) {
        if (!ticket.expired()) queueAnswered(r);
    });
}

// Keeps the wait going by asking again from each reply: a refusal drops the ticket, a match is
// read, a lost or ageing place is renewed, and otherwise the state is asked for once more. The
// chain ends when the ticket expires.
void FindingOpponent::queueAnswered(const live::Reply<live::QueueState>& r) {
    if (!r.ok()) {
        // The bot plays, as without a service; the service keeps no place that was refused.
        Debug::log("Online: the service's queue answered " + std::string(live::outcomeCode(r.outcome)) + "; the search goes on alone");
        queueTicket_.reset();
        return;
    }
    using State = live::QueueState::State;
    if (r.value.state == State::Matched) {
        liveMatched(r.value.matchId);
        return;
    }
    live::LiveClient* client = host.live();
    if (!client) {
        queueTicket_.reset();
        return;
    }
    // `queuedAt_` is set by every join, so the age is counted from the latest renewal and not from
    // the start of the search.
    if (r.value.state == State::None || std::chrono::steady_clock::now() - queuedAt_ >= kRenewEvery) {
        joinLiveQueue();
        return;
    }
    std::weak_ptr<int> ticket = queueTicket_;
    client->queueState(kQueueWaitMs, [this, ticket](const live::Reply<live::QueueState>& a) {
        if (!ticket.expired()) queueAnswered(a);
    });
}

void FindingOpponent::liveMatched(const std::string& matchId) {
    live::LiveClient* client = host.live();
    if (!client) {
        queueTicket_.reset();
        return;
    }
    std::weak_ptr<int> ticket = queueTicket_;
    client->match(matchId, [this, ticket](const live::Reply<live::MatchView>& r) {
        if (ticket.expired()) return;
        // Dropped before the result is judged, so whichever way the read ends, the steps no longer
        // wait for the queue.
        queueTicket_.reset();
        if (!r.ok() || r.value.you < 1 || r.value.you > 2) {
            Debug::log("Online: the matched game could not be read (" + std::string(live::outcomeCode(r.outcome)) +
                       "); the search goes on alone");
            if (searching && howMany <= 0) stopFindingPlayer();
            return;
        }
        // `you` counts from 1 and the array from 0: player 1 faces players[1], player 2 faces
        // players[0]. The range check above keeps other values from picking a wrong player.
        const live::PlayerInfo& other = r.value.players[r.value.you == 1 ? 1 : 0];
        LiveOpponent o;
        o.matchId = r.value.id;
        o.you = r.value.you;
        o.name = other.name.empty() ? "Player" : other.name;
        // Only a picture the game holds is shown; any other photo gives way to a face of the pool.
        o.picture = Resources::instance().hasPicture(other.photo) ? other.photo : faceFor(other.uid);
        liveOpponent_ = o;
        if (!searching) return;
        // A step still pending would otherwise run after the opponent is settled and reach
        // stopFindingPlayer() a second time, with a second fee.
        cancelInvoke("startFindingPlayer");
        stopFindingPlayer();
    });
}

void FindingOpponent::endLiveSearch() {
    // Nobody yet: the place is given up, and unless the service matched the player meanwhile,
    // the bot it is.
    live::LiveClient* client = host.live();
    // A fresh ticket silences the reply of any queueState() still waiting, so only the closing
    // question below can end the search.
    queueTicket_ = std::make_shared<int>(0);
    std::weak_ptr<int> ticket = queueTicket_;
    if (!client) {
        queueTicket_.reset();
        stopFindingPlayer();
        return;
    }
    // Leaving comes before asking, so the answer tells whether a match was made before the place
    // was given up. No step is scheduled meanwhile: startFindingPlayer() returned without one, and
    // the reply finishes the search.
    client->leaveQueue();
    client->queueState(0, [this, ticket](const live::Reply<live::QueueState>& r) {
        if (ticket.expired()) return;
        if (r.ok() && r.value.state == live::QueueState::State::Matched) {
            liveMatched(r.value.matchId);
            // No match to be read: the bot all the same.
            return;
        }
        queueTicket_.reset();
        if (searching) stopFindingPlayer();
    });
}

// Does nothing without a ticket, so it may be called at any time. The ticket goes first, which
// makes replies already under way count for nothing.
void FindingOpponent::leaveLiveQueue() {
    if (!queueTicket_) return;
    queueTicket_.reset();
    if (live::LiveClient* client = host.live ? host.live() : nullptr) client->leaveQueue();
}

// Hashes the id (32-bit FNV-1a, wrapping on overflow) and takes the remainder by the pool's size,
// so a face holds as long as the pool keeps its size and order. With an empty pool the result is
// empty, and stopFindingPlayer() then leaves the picture last shown.
std::string FindingOpponent::faceFor(const std::string& uid) const {
    if (usersList->empty()) return "";
    // The same person shows the same face in every game.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : uid) h = (h ^ c) * 16777619u;
    return (*usersList)[h % usersList->size()];
}

// Without a selected room the cost is 0, and stopFindingPlayer() then commits no fee.
int FindingOpponent::roomCost() const {
    const auto& room = LocalStorage::getInstance().roomSelected;
    return room ? room->roomCost : 0;
}

int FindingOpponent::roomPrize() const {
    const auto& room = LocalStorage::getInstance().roomSelected;
    return room ? room->roomPrize : 0;
}

void FindingOpponent::playOnce(const ClipPtr& clip) {
    if (clip && SoundSettings::sfxOn()) audioSource_->playOneShot(clip, 1.0f);
}

void FindingOpponent::findOpponent() {
    if (rematchBtn) rematchBtn->interactable = true;
    if (isQuickFind) {
        // Lowered on every search, never below one step.
        minRange = std::max(1, minRange - quickFindReduction);
        // Stays above the lower bound because the integer range leaves out its upper end: bounds 3
        // and 5 with a reduction of 5 become 1 and 2, and `howMany` is 1. Both bounds keep their
        // lowered values for the next search.
        maxRange = std::max(minRange + 1, maxRange - quickFindReduction);
    }
    p1Name->text = host.playerName();
    p1Image->sprite = host.playerPicture();
    howMany = Random::range(minRange, maxRange);
    liveOpponent_.reset();
    // Ends a place held from an earlier search before the new one asks for its own; its late
    // replies must not set the opponent just cleared.
    leaveLiveQueue();
    // The service checks the fee against the record, so the record is sent the balance first.
    joinWhenSettled_ = host.live() != nullptr;
    if (joinWhenSettled_) host.sendBalance();
    scaleNow(coinPile, 0);
    scaleNow(feeP1, 0);
    scaleNow(feeP2, 0);
    for (GameObject* fee : {feeP1, feeP2})
        if (Text* t = fee->getComponentInChildren<Text>()) t->text = coinText(roomCost());
    searching = true;
    animateCardsInView();
}

void FindingOpponent::placeCardsOffScreen() {
    moveCardX(player1Card, -screenWidth);
    moveCardX(player2Card, 2 * screenWidth);
}

void FindingOpponent::animateCardsInView() {
    statusText->text = "MATCHING";
    title->text = "FINDING OPPONENT";
    for (GameObject* g : {buttonCoinPile, crown1, crown2, title->gameObject(), centerRays, vsImage}) scaleNow(g, 0);
    placeCardsOffScreen();
    // Card 2 pulses while the faces flicker through it.
    if (flicker_) flicker_->kill();
    // A pulse killed midway leaves its scale behind, so the picture is reset before the new tween
    // takes its starting size.
    p2Image->transform()->setLocalScale({1, 1, 1});
    flicker_ = Tweens::scale(p2Image->transform(), {1.08f, 1.08f, 1}, 0.2f);
    flicker_->setLoops(-1, true);

    // For a width of 1080 the quarter is 270, and the cards stop at x = -270 and x = 270. The
    // integer division drops any fraction.
    const float quarter = float(int(screenWidth) / 4);
    auto seq = Tweens::sequence();
    seq->appendInterval(0.2f);
    seq->appendCallback([this] { playOnce(matchMakingStart_); });
    seq->append(scaleTo(title->gameObject(), 1, 0.1f));
    seq->append(slideCardX(player1Card, quarter - screenWidth / 2, 0.2f));
    seq->append(slideCardX(player2Card, screenWidth - quarter - screenWidth / 2, 0.2f));
    // The search starts only when both cards are in place, so its steps do not use up time while
    // the cards are still sliding.
    seq->appendCallback([this] {
        startFindingPlayer();
        matchingSource_->clip = opponentFinding_;
        matchingSource_->loop = true;
        matchingSource_->play();
    });
    seq->append(scaleTo(centerRays, 1, 0.1f));
}

// One step of the search: shows another face, counts down and schedules the next. `howMany` may
// fall below 0, because a queued search also waits for its deadline; once both are used up,
// endLiveSearch() closes a queued search and stopFindingPlayer() any other.
void FindingOpponent::startFindingPlayer() {
    // The service's queue keeps the wall clock's time, as a device's search does.
    const bool queueTimeLeft = queueTicket_ && std::chrono::steady_clock::now() < liveSearchEnds_;
    if (howMany <= 0 && !queueTimeLeft) {
        if (queueTicket_) {
            endLiveSearch();
            return;
        }
        stopFindingPlayer();
        return;
    }
    if (usersList->size() > 10) {
        foundPlayerIndex_ = Random::range(0, int(usersList->size()));
        p2Image->sprite = (*usersList)[size_t(foundPlayerIndex_)];
        const std::string& t = p2Name->text;
        // Cycles through one to four dots; any other text, such as a name from an earlier search,
        // starts again at one.
        p2Name->text = t == "." ? ".." : t == ".." ? "..." : t == "..." ? "...." : ".";
    } else if (!avatarsSpriteList->empty()) {
        // Too few faces: the player's avatars stand in while searching; the opponent found is
        // still one of the faces.
        const int index = Random::range(0, int(avatarsSpriteList->size()));
        // The index is folded into the face pool because stopFindingPlayer() looks the opponent up
        // there: avatar 11 with 4 faces gives face 3.
        foundPlayerIndex_ = usersList->empty() ? 0 : index % int(usersList->size());
        p2Image->sprite = (*avatarsSpriteList)[size_t(index)];
        p2Name->text = host.randomName();
    }
    --howMany;
    // Leaves at most one step pending, so the countdown keeps its pace even if this is called
    // directly.
    cancelInvoke("startFindingPlayer");
    invoke("startFindingPlayer", 0.2f, [this] { startFindingPlayer(); });
}

void FindingOpponent::stopFindingPlayer() {
    joinWhenSettled_ = false;
    title->text = "OPPONENT FOUND";
    // The fee is taken here, once; a balance that no longer covers it takes nothing.
    ProgressChange fee;
    fee.what = "an entry fee";
    fee.spend = roomCost();
    fee.losses = roomCost();
    if (roomCost() > 0 && progress->commit(fee)) {
        // The balance shown moves when the fee's coins reach the pile.
        host.feeLeaving();
        host.coinsChanged();
    }
    scaleTo(vsImage, 1, 0.4f);
    matchingSource_->stop();
    playOnce(opponentFound_);
    if (flicker_) flicker_->kill();
    p2Image->transform()->setLocalScale({1, 1, 1});

    // A live opponent without a picture keeps the last face that flickered by. The host gets that
    // face's index in either case, but the name and picture shown here come from the live record.
    if (liveOpponent_) {
        if (!liveOpponent_->picture.empty()) p2Image->sprite = liveOpponent_->picture;
        p2Name->text = liveOpponent_->name;
        host.opponentFound(foundPlayerIndex_, liveOpponent_->name);
        host.opponentMatch(*liveOpponent_);
    } else {
        const std::string face = usersList->empty() ? "" : (*usersList)[size_t(foundPlayerIndex_)];
        // A picture's name is the opponent's, unless it holds a "1".
        const std::string faceName = face.substr(face.rfind('/') + 1);
        // Without a slash rfind() gives npos, and npos + 1 wraps to 0, so the whole string is the
        // name. "faces/abc" gives "abc", while "faces/a1" gets a random name.
        const std::string name = faceName.find('1') != std::string::npos ? host.randomName() : faceName;
        if (!face.empty()) p2Image->sprite = face;
        p2Name->text = name;
        host.opponentFound(foundPlayerIndex_, name);
        host.opponentMatch(LiveOpponent{});
    }

    // Coins and pile start together after 1 s and the match at 3 s, which leaves 2 s for them to
    // be seen. As named calls they can still be cancelled when the player leaves.
    invoke("startCoinFly1", 1.0f, [this] { startCoinFly1(); });
    invoke("startCoinFly2", 1.0f, [this] { startCoinFly2(); });
    invoke("coinPileJump", 1.0f, [this] { coinPileJump(); });
    invoke("startGame", 3.0f, [this] { startGame(); });
}

// Stops at the first coin the host does not make; the sound plays once for the whole batch.
// `landed` is set on each coin, not only on the last.
void FindingOpponent::flyCoins(GameObject* from, GameObject* to, int count, std::function<void()> landed) {
    for (int i = 0; i < count; ++i) {
        GameObject* coin = host.makeCoin(from->transform());
        if (!coin) break;
        auto* f = coin->addComponent<CoinFlyer>();
        f->flyerType = COIN_FLYER_TYPE::FINDING_OPPONENT;
        f->source = from;
        f->destination = to;
        f->onLanded = landed;
    }
    playOnce(coinsCollected_);
}

void FindingOpponent::startCoinFly1() {
    scaleTo(feeP1, 1, 0.2f);
    // Only this player's coins carry the callback, since only this player's balance was charged;
    // the opponent's flight is for show.
    flyCoins(player1Card, coinPile, 20, host.feeLanded);
}

void FindingOpponent::startCoinFly2() {
    scaleTo(feeP2, 1, 0.2f);
    flyCoins(player2Card, coinPile, 20);
}

void FindingOpponent::coinPileJump() {
    scaleTo(coinPile, 1, 0.4f);
    Tweens::countUp(coinPileValue, 0, roomPrize(), 1.0f, true);
}

void FindingOpponent::startGame() {
    // Lowered before the match starts, so that leaving from here on is not reported as an
    // interrupted search.
    searching = false;
    gameObject()->setActive(false);
    host.startMatch();
}

void FindingOpponent::showGameOver() {
    matchingSource_->stop();
    searching = false;
    // The prize was paid with the match's result; this screen only shows it.
    const auto& info = LocalStorage::getInstance().lastGameInfo;
    // A missing result counts as NONE: the cards and the pile still come in, but no crown, result
    // sound or prize coins, and the status text stays as it was.
    const TURN won = info ? info->wonIndex : TURN::NONE;
    if (won == TURN::PLAYER_1) statusText->text = "YOU WON!";
    if (won == TURN::PLAYER_2) statusText->text = "YOU LOST..";
    title->text = "GAME COMPLETE";
    placeCardsOffScreen();
    for (GameObject* g : {title->gameObject(), crown1, crown2, buttonCoinPile}) scaleNow(g, 0);
    // The pile stands full in the middle, with the prize on it.
    scaleNow(coinPile, 1);
    coinPileValue->text = coinText(roomPrize());
    scaleNow(vsImage, 1);
    scaleNow(centerRays, 1);

    const bool win = won == TURN::PLAYER_1;
    const float quarter = float(int(screenWidth) / 4);
    auto seq = Tweens::sequence();
    seq->appendInterval(0.2f);
    seq->appendCallback([this, win, won] {
        if (won != TURN::NONE) playOnce(win ? winnerDeclared_ : loserDeclared_);
    });
    seq->append(scaleTo(title->gameObject(), 1, 0.1f));
    seq->append(slideCardX(player1Card, quarter - screenWidth / 2, 0.2f));
    seq->append(slideCardX(player2Card, screenWidth - quarter - screenWidth / 2, 0.2f));
    if (won != TURN::NONE) {
        seq->append(scaleTo(win ? crown1 : crown2, 1, 0.3f));
        seq->appendInterval(0.4f);
        seq->appendCallback([this, win] {
            GameObject* winner = win ? player1Card : player2Card;
            scaleTo(win ? feeP1 : feeP2, 0, 0.2f);
            // The 40 coins match the 20 from each player that flew into the pile before the match.
            flyCoins(coinPile, winner, 40);
        });
    }
    seq->append(scaleTo(buttonCoinPile, 1, 0.2f));
}

void FindingOpponent::homeButtonAction() {
    cancelInvokesAndExit();
}

void FindingOpponent::rematchButtonAction() {
    title->text = "Waiting for Opponent..";
    if (liveOpponent_) {
        // A person's match is over with its end: a new one is a new search.
        if (rematchBtn) rematchBtn->interactable = false;
        title->text = "Re-match Declined by Opponent";
        return;
    }
    // The opponent accepts when a < b. With a from 0 to 99 and b from 20 to 99, even draws accept
    // about 59.5 times in 100.
    const int a = Random::range(0, 100);
    const int b = Random::range(20, 100);
    if (a < b) {
        title->text = "Starting Re-Match, Please Wait!";
        // The same room, opponent and picture; no search and no fee.
        cancelInvoke("playAfterWait");
        // Cancelling the earlier call first means that repeated presses lead to one start, 2 s
        // after the last accepted press.
        invoke("playAfterWait", 2.0f, [this] {
            gameObject()->setActive(false);
            host.startMatch();
        });
    } else {
        if (rematchBtn) rematchBtn->interactable = false;
        title->text = "Re-match Declined by Opponent";
    }
}

// The way out for both the home button and a lost connection. Delayed calls and the queue place
// are dropped before the host goes back, so nothing can start a match behind the menu.
void FindingOpponent::cancelInvokesAndExit() {
    for (const char* name : kDelayedCalls) cancelInvoke(name);
    matchingSource_->stop();
    joinWhenSettled_ = false;
    leaveLiveQueue();
    // Read before the flag is cleared, because the alert is meant only for a search under way and
    // not for leaving the result screen.
    const bool duringSearch = searching;
    searching = false;
    host.back();
    if (duringSearch)
        host.alert("Matchmaking interrupted!! Please check you internet connection & try again.");
}
