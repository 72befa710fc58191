#pragma once
// The opening of a match by its mode: who sits against the player, names and avatars on the
// panels, which top bar shows, who announces the first turn, and what comes next.
#include <array>
#include <string>

#include "match/MatchContext.h"

class MatchOpening {
public:
    struct Views {
        PlayerManager* players = nullptr;
        engine::GameObject* opponentPanel = nullptr;
        engine::GameObject* levelBar = nullptr;
        GameInfoBanner* turnBanner = nullptr;
        ToastController* toast = nullptr;
        std::array<StrikerController*, 2> strikers{};
        ComputerStriker* computer = nullptr;  // the computer's turns with player 2's striker
    };
    enum class Next {
        Play,         // the first turn is handed out as planned
        AskSeating,   // two players at one device say how they sit first
        SetUpLevel,   // the level's layout goes on the board first
    };
    struct Seated {
        std::array<MatchPlayer, 2> players;
        Next next = Next::Play;
        bool opening = true;  // the match is still opening: no clock yet
        TURN first = TURN::PLAYER_1;  // who strikes first
    };

    void wire(const Views& views, const MatchServices& services) {
        v_ = views;
        services_ = &services;
    }
    Seated prepareMode(const MatchLaunch& launch);

private:
    std::string avatarFor(const std::string& index) const { return services_->avatarPicture(index); }
    Views v_;
    const MatchServices* services_ = nullptr;
};
