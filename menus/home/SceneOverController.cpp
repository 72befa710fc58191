/*
 * Fills the results scene after an offline match or level. start picks a panel by game mode,
 * writes the score board and the reward, then lifts the loading cover. The figures come from
 * LocalStorage, ProgressService and the player record, so those must hold the finished match
 * before the scene starts. A won level plays a timed sequence, while the other panels appear at
 * once. The button handlers adjust the top bar or the selected level and then call UI_Manager's
 * static scene switches.
 */
#include "menus/home/SceneOverController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "menus/popups/PopupManager.h"
#include "menus/widgets/TextFit.h"
#include "menus/home/UI_Manager.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/Debug.h"
#include "progress/PlayerData.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/SoundSettings.h"
#include "rules/International.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
void setScale(GameObject* g, float s) {
    if (g) g->transform()->setLocalScale({s, s, s});
}
// Returns a copy, or a default LastGameInfo when no game was recorded, so callers need no check
// for an empty value.
LastGameInfo lastInfo() {
    const auto& info = LocalStorage::getInstance().lastGameInfo;
    return info ? *info : LastGameInfo{};
}
}  // namespace

// Popups, record, avatarPicture and the four menu functions must be wired before this runs,
// because later steps use them unchecked. levelWinScale has a fallback and isn't tested.
void SceneOverController::start() {
    Debug::require(popups && record && avatarPicture && menu.showResultsTop && menu.resetTopBar && menu.hideBottomBar &&
                       menu.countBalanceFrom,
                   "the results without the menu around them");
    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    sfx_starEarned1 = r.loadClip("Sounds/sfx_starEarned1");
    sfx_starEarned2 = r.loadClip("Sounds/sfx_starEarned2");
    sfx_starEarned3 = r.loadClip("Sounds/sfx_starEarned3");
    sfx_WinMusic = r.loadClip("Sounds/sfx_WinMusic");
    sfx_LoseRain = r.loadClip("Sounds/sfx_loseRain");
    // Practice has no case here: it gets no winner's or loser's panel, just the headline, board
    // and reward filled in below.
    switch (lastInfo().gameMode) {
        case GAME_MODE::LOCAL: showLocal(); break;
        case GAME_MODE::CPU: showComputer(); break;
        case GAME_MODE::CHALLENGE: showLevel(); break;
        default: break;
    }
    showSummary();
    showReward();
    // The cover comes off after the texts are written, so half-filled cards aren't seen.
    // UI_Manager::showGameOverScreen puts it up before loading this scene.
    popups->hideLoading();
    menu.showResultsTop();
}

// Writes the headline first. After a level, or without a summary, it then hides the score board
// and leaves the columns untouched.
void SceneOverController::showSummary() {
    const LastGameInfo info = lastInfo();
    const auto& summary = LocalStorage::getInstance().lastMatchSummary;
    // The names the match was played under: a name typed for a local match is the one cheered.
    const std::string p1 = record->matchPlayerName();
    const std::string p2 = record->guestName;
    const bool p1Won = info.wonIndex == TURN::PLAYER_1;
    if (headline) {
        switch (info.gameMode) {
            case GAME_MODE::CPU: headline->text = p1Won ? "You won!" : "You lost"; break;
            case GAME_MODE::LOCAL: headline->text = (p1Won ? p1 : p2) + " wins!"; break;
            case GAME_MODE::PRACTICE: headline->text = "Practice over"; break;
            case GAME_MODE::CHALLENGE: headline->text = "Level " + std::to_string(info.levelPlayed); break;
            default: headline->text = "Match Over"; break;
        }
        fitText(headline, 84, 48);
        // A failed level's card names the level itself.
        show(headline->gameObject(), !(info.gameMode == GAME_MODE::CHALLENGE && !p1Won));
    }
    // The figures of a match decided on the board; a level shows its own card instead.
    bool board = summary && info.gameMode != GAME_MODE::CHALLENGE;
    show(scoreBoard, board);
    if (!board) return;
    const bool practice = info.gameMode == GAME_MODE::PRACTICE;
    // A game of boards is told by its points: the men and the queen were those of the last board.
    const bool boards = summary->international;
    if (menCaption) menCaption->text = boards ? "Boards" : "Men";
    if (queenCaption) {
        queenCaption->text = boards ? "Points to " + std::to_string(rules::kGamePoints) : "Queen";
        fitText(queenCaption, 40, 26);
    }
    auto textObject = [](Text* t) { return t ? t->gameObject() : nullptr; };
    // With present false the whole column is switched off and nothing is written. Otherwise boards
    // and points take the places of men and queen in a game of boards.
    auto fill = [&](ScoreColumn& c, const PlayerSummary& ps, const std::string& name, const std::string& avatar,
                    bool present) {
        for (GameObject* g : {textObject(c.name), c.avatar ? c.avatar->gameObject() : nullptr, c.blacks, c.whites,
                              textObject(c.queen), textObject(c.fouls), textObject(c.shots)})
            show(g, present);
        show(textObject(c.boards), present && boards);
        show(textObject(c.points), present && boards);
        if (!present) return;
        if (boards) {
            show(c.blacks, false);
            show(c.whites, false);
            show(textObject(c.queen), false);
            std::string line;
            // Board points of 5, 0 and 12 become "5, 0, 12"; an empty list shows "-".
            for (int p : ps.boardPoints) line += (line.empty() ? "" : ", ") + std::to_string(p);
            if (c.boards) {
                c.boards->text = line.empty() ? "-" : line;
                fitText(c.boards, 46, 24);
            }
            if (c.points) c.points->text = std::to_string(ps.points);  // the winner's may pass 25
        }
        if (c.name) {
            c.name->text = name;
            fitText(c.name, 50, 26);
        }
        if (c.avatar && !avatar.empty()) c.avatar->sprite = avatar;
        auto count = [](GameObject* g, Text* text, int n, bool on) {
            show(g, on);
            if (text) text->text = std::to_string(n);
        };
        // Black-and-white counts the owned colour only, in the middle of the column.
        const bool both = ps.colour < 0;
        // A negative colour shows both counts; 0 leaves the blacks and 1 the whites. In a game of
        // boards neither comes back, which keeps the hiding done above.
        count(c.blacks, c.blacksCount, ps.blacks, !boards && (both || ps.colour == 0));
        count(c.whites, c.whitesCount, ps.whites, !boards && (both || ps.colour == 1));
        if (c.blacks && c.whites && c.blacks->rect() && c.whites->rect()) {
            RectTransform* b = c.blacks->rect();
            RectTransform* w = c.whites->rect();
            // With blacks at -70 and whites at 70 the midpoint is 0. When both are shown they end
            // at -70 and 70; with one colour, both move to -25 and the other is hidden.
            const float mid = (b->anchoredPosition.x + w->anchoredPosition.x) / 2, half = 70;
            b->anchoredPosition.x = both ? mid - half : mid - 25;
            w->anchoredPosition.x = both ? mid + half : mid - 25;
        }
        if (c.queen) c.queen->text = ps.queen ? "Won" : "-";
        if (c.fouls) c.fouls->text = std::to_string(ps.fouls);
        if (c.shots) c.shots->text = std::to_string(ps.shots);
    };
    // The avatar index is kept as text. std::stoi throws on empty, non-numeric or too large input,
    // and i then keeps 1, so a picture is still asked for.
    auto avatarOf = [&](const std::string& index) {
        int i = 1;
        try {
            i = std::stoi(index);
        } catch (...) {
        }
        return avatarPicture(i);
    };
    fill(column1, summary->p1, p1, avatarOf(record->playerAvatar), true);
    fill(column2, summary->p2, p2, avatarOf(record->guestAvatar), !practice);
}

// With a balance of 1200 after a reward of 50, the reward counts from 0 to 50 while the balance
// counts from 1150 to 1200 in the same time. A negative reward counts as 0.
void SceneOverController::showReward() {
    const LastGameInfo info = lastInfo();
    // The reward was paid with the result, in the game scene; here it counts up to the balance.
    const std::int64_t reward = std::max(0, info.rewardGot);
    const std::int64_t balance = ProgressService::instance().coins();
    show(rewardCard, true);
    if (info.resultNotSaved) {
        // Nothing was paid: the balance stands as stored.
        if (rewardValue) rewardValue->text = kNotSaved;
        if (balanceValue) balanceValue->text = coinText(balance);
    } else {
        if (rewardValue)
            Tweens::countUpWith(rewardValue, 0, reward, kCountUpSeconds, [](std::int64_t v) { return "+" + coinText(v); });
        if (balanceValue)
            Tweens::countUpWith(balanceValue, std::max<std::int64_t>(0, balance - reward), balance, kCountUpSeconds, coinText);
        // The top bar says the same figure all the way.
        if (reward > 0) menu.countBalanceFrom(std::max<std::int64_t>(0, balance - reward), kCountUpSeconds);
    }
    if (playerLevelValue) {
        playerLevelValue->text = std::to_string(ProgressService::instance().playerLevel().level);
    }
    // The match's own toast is seldom read before the results come up: they say it too.
    if (playerLevelCaption && ProgressService::instance().lastResultLevelledUp()) playerLevelCaption->text = "Level Up!";
}

// Plays each particle system in the effect's tree. The list grows while it is walked, so the loop
// goes by index: push_back may invalidate iterators. Only the root is activated; a child switched
// off stays off.
void SceneOverController::showEffect(GameObject* effect) {
    if (!effect) return;
    effect->setActive(true);
    std::vector<GameObject*> all{effect};
    for (size_t i = 0; i < all.size(); ++i) {
        if (auto* ps = all[i]->getComponent<ParticleSystem>()) ps->play();
        for (Transform* c : all[i]->transform()->children()) all.push_back(c->gameObject());
    }
}

void SceneOverController::fillNames() {
    const std::string p1 = record->matchPlayerName();
    const std::string p2 = record->guestName;
    const bool p1Won = lastInfo().wonIndex == TURN::PLAYER_1;
    if (wonPanelName) {
        wonPanelName->text = p1Won ? p1 : p2;
        fitText(wonPanelName, wonPanelName->fontSize);
    }
    if (lostPanelName) {
        lostPanelName->text = p1Won ? p2 : p1;
        fitText(lostPanelName, lostPanelName->fontSize);
    }
}

void SceneOverController::showLocal() {
    show(playerWonPanel, false);
    show(playerLostPanel, false);
    fillNames();
    // A match on one device always has a winner to cheer.
    show(playerWonPanel, true);
    showEffect(event01Win);
    if (audioSource && sfx_WinMusic) audioSource->playOneShot(sfx_WinMusic, 1.0f);
}

void SceneOverController::showComputer() {
    show(playerWonPanel, false);
    show(playerLostPanel, false);
    fillNames();
    // These two scene sounds play whatever the sound setting is.
    if (lastInfo().wonIndex == TURN::PLAYER_1) {
        show(playerWonPanel, true);
        showEffect(event01Win);
        if (audioSource && sfx_WinMusic) audioSource->playOneShot(sfx_WinMusic, 1.0f);
    } else {
        show(playerLostPanel, true);
        showEffect(event02Lose);
        if (audioSource && sfx_LoseRain) {
            // The rain has to loop, so it is set as the source's clip; a one-shot would end after
            // a single pass.
            audioSource->clip = sfx_LoseRain;
            audioSource->loop = true;
            audioSource->play();
        }
    }
}

// A won level starts its sequence 0.4 seconds later; a failed one shows right away. Unlike the
// match panels, both follow the sound setting through playOneShotAudio.
void SceneOverController::showLevel() {
    const LastGameInfo info = lastInfo();
    if (info.wonIndex == TURN::PLAYER_1) {
        if (coinsValue) coinsValue->text = info.resultNotSaved ? kNotSaved : coinText(std::max(0, info.rewardGot));
        if (levelValue) levelValue->text = std::to_string(info.levelPlayed);
        // The reward was paid with the level's result, in the game scene; here it is only shown.
        cancelInvoke("animateLevelWon");
        // The cancel before this drops a start still waiting, so a second call can't run the
        // sequence twice.
        invoke("animateLevelWon", 0.4f, [this] { animateLevelWon(); });
    } else {
        if (levelFailedValue) levelFailedValue->text = "Level " + std::to_string(info.levelPlayed);
        showEffect(event02Lose);
        playOneShotAudio(sfx_LoseRain, 1.0f);
        animateLevelLost();
    }
}

void SceneOverController::showMultiplyer() {}

// Builds the whole timeline up front and lets it play after returning, about 1.9 seconds in all.
// Every piece but the card is hidden and enlarged first, to appear at its moment and shrink into
// place.
void SceneOverController::animateLevelWon() {
    const int stars = lastInfo().starsEarned;
    setScale(levelWin, 2.0f);
    for (GameObject* g : {star1Main, star2Main, star3Main, nextLevelBtn, crownImage, valueHolder}) show(g, false);
    for (GameObject* g : {nextLevelBtn, star1Main, star2Main, star3Main, crownImage}) setScale(g, 2.0f);
    setScale(valueHolder, 3.0f);

    auto seq = Tweens::sequence();
    seq->setTarget(gameObject()->id());
    // A missing object still takes up its duration, so the later steps and their sounds keep their
    // times.
    auto scaleTo = [&seq](GameObject* g, float s, float d, Ease e = Ease::OutCubic) {
        if (!g) {
            seq->appendInterval(d);
            return;
        }
        auto t = Tweens::scale(g->transform(), {s, s, s}, d);
        t->setEase(e);
        seq->append(t);
    };
    auto then = [&seq](std::function<void()> fn) { seq->appendCallback(std::move(fn)); };
    seq->appendInterval(0.2f);
    then([this] { show(levelWin, true); });
    if (levelWin) {
        // The resting scale is asked for at every step, so a change of it during the pop is
        // followed. With a rest of 0.8 the card goes from 1.6 to 0.8.
        auto pop = Tweens::value(2.0f, 1.0f, 0.3f, [card = levelWin, rest = levelWinScale](float v) {
            setScale(card, v * (rest ? rest() : 1.0f));
        });
        pop->setEase(Ease::OutBounce);
        seq->append(pop);
    } else {
        seq->appendInterval(0.3f);
    }
    GameObject* starObjs[3] = {star1Main, star2Main, star3Main};
    ClipPtr starClips[3] = {sfx_starEarned1, sfx_starEarned2, sfx_starEarned3};
    for (int i = 0; i < 3; ++i) {
        GameObject* star = starObjs[i];
        ClipPtr clip = starClips[i];
        // The captures are copies because the callback runs after this method has returned. With 2
        // stars, the first two light up with their clips and the third slot passes in silence.
        then([this, star, clip, stars, i] {
            if (stars > i) {
                show(star, true);
                playOneShotAudio(clip, 1.0f);
            }
        });
        scaleTo(star, 1.0f, 0.2f);
    }
    const LastGameInfo info = lastInfo();
    const bool another = info.nextLevel > 0 && info.nextLevel != info.levelPlayed;  // none after the last
    // After level 12 a nextLevel of 13 brings the button up; 12 or 0 leaves it hidden. The music
    // plays either way.
    then([this, another] {
        show(nextLevelBtn, another);
        playOneShotAudio(sfx_WinMusic, 0.4f);
    });
    scaleTo(nextLevelBtn, 0.8f, 0.2f);
    scaleTo(nextLevelBtn, 1.0f, 0.1f);
    then([this, stars] {
        if (stars > 2) show(crownImage, true);
    });
    scaleTo(crownImage, 0.8f, 0.2f);
    scaleTo(crownImage, 1.0f, 0.1f);
    then([this] { show(valueHolder, true); });
    scaleTo(valueHolder, 1.0f, 0.2f);
    // This runs at once and not as a step of the sequence, so the particles start ahead of the
    // card's pop.
    showEffect(event01Win);
}

void SceneOverController::animateLevelLost() {
    show(levelLose, true);
    show(loseBg, true);
}

void SceneOverController::showHomeScreen() {
    menu.resetTopBar();
    UI_Manager::showHomeScreen();
}

void SceneOverController::showGameScreen() {
    menu.hideBottomBar();
    menu.resetTopBar();
    UI_Manager::showGameScreen();
}

// The level is selected before the scene switch, so the choice is in place when the game scene
// loads. With no next level the selection stands.
void SceneOverController::showNextLevel() {
    auto& info = LocalStorage::getInstance().lastGameInfo;
    if (info && info->nextLevel > 0) LocalStorage::getInstance().selectedLevel = info->nextLevel;
    showGameScreen();
}

void SceneOverController::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (audioSource && clip && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}
