#include "match/MatchOpening.h"

#include "match/GameInfoBanner.h"
#include "match/PlayerManager.h"
#include "menus/popups/ToastController.h"
#include "platform/Random.h"
#include "progress/ComputerLevel.h"
#include "striker/ComputerStriker.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
void setScale(GameObject* g, float s) { g->transform()->setLocalScale({s, s, s}); }
}  // namespace

MatchOpening::Seated MatchOpening::prepareMode(const MatchLaunch& launch) {
    PlayerManager* pm = v_.players;
    const GAME_MODE mode = launch.mode;
    Seated out;
    out.players = {launch.player1, launch.player2};
    MatchPlayer& player = out.players[0];
    MatchPlayer& guest = out.players[1];
    setScale(v_.opponentPanel, mode == GAME_MODE::PRACTICE || mode == GAME_MODE::CHALLENGE ? 0.0f : 1.0f);
    setScale(v_.levelBar, mode == GAME_MODE::CHALLENGE ? 1.0f : 0.0f);
    pm->profileAvatar2->transform()->setLocalScale({1, 1, 1});

    // A match started without the menu still names its second player, and the opponent never
    // wears the player's face, however the match was started.
    bool chosen = false;
    if (guest.name.empty()) {
        guest.name = mode == GAME_MODE::CPU ? "CPU" : "Player 2";
        chosen = true;
    }
    if (guest.avatar.empty() || avatarFor(guest.avatar) == avatarFor(player.avatar)) {
        guest.avatar = services_->drawGuestAvatar(player.avatar);
        chosen = true;
    }
    if (chosen && services_->guestSeated) services_->guestSeated(guest);

    auto setNames = [&] {
        pm->p1Name->text = player.name;
        pm->p2Name->text = guest.name;
        pm->profileAvatar1->sprite = avatarFor(player.avatar);
        pm->profileAvatar2->sprite = avatarFor(guest.avatar);
    };
    switch (mode) {
        case GAME_MODE::CHALLENGE:
            setNames();  // the player's own face and name on the level's panel
            out.next = Next::SetUpLevel;
            break;
        case GAME_MODE::PRACTICE:
            setNames();
            v_.toast->showToastWithText(player.name + " will start the game", TOAST_TYPE::TURN_CHANGE);
            break;
        case GAME_MODE::CPU: {
            v_.strikers[1]->isControllerAI = true;
            v_.computer->level = ComputerLevel::forComputer();
            v_.computer->online = launch.online;
            setNames();
            out.opening = false;
            if (launch.online) {
                // The opponent found online: its own name and face (at the panel's own size, inside
                // the turn clock's ring); it strikes first four times in ten.
                pm->p2Name->text = guest.name;
                if (!launch.opponentPicture.empty()) pm->profileAvatar2->sprite = launch.opponentPicture;
                out.first = engine::Random::range(0, 10) < 6 ? TURN::PLAYER_1 : TURN::PLAYER_2;
                // Against a person the service flips the coin, and the match says who won it.
                if (!launch.live())
                    v_.turnBanner->showInfoBannerWithText(out.players[out.first == TURN::PLAYER_1 ? 0 : 1].name +
                                                      " will start the game");
                break;
            }
            // The computer's panel tells its level: "CPU - Champion".
            pm->p2Name->text = guest.name + " - " + ComputerLevel::nameOf(v_.computer->level);
            v_.turnBanner->showInfoBannerWithText(player.name + " will start the game");
            break;
        }
        case GAME_MODE::LOCAL:
            out.next = launch.seating ? Next::Play : Next::AskSeating;
            setNames();
            break;
        case GAME_MODE::MULTIPLAYER: break;
    }
    return out;
}
