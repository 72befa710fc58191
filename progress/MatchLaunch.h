#pragma once
// What a match is launched with, as one plain value: a launcher (the home menu, a level's preview,
// the command line) writes the match settings, the game scene copies them into this value once
// when it is built, and the match reads nothing else of the launch after that.
#include <optional>
#include <string>

#include "progress/OnlineRoomInfo.h"
#include "rules/GameTypes.h"

struct MatchPlayer {
    std::string name;
    std::string avatar;  // the avatar index in decimal, as the record keeps it; "" for none yet
};

struct MatchLaunch {
    GAME_MODE mode = GAME_MODE::LOCAL;
    bool freestyle = true;
    bool international = false;  // the international laws, a game of boards (never freestyle)
    int level = 0;  // the level a CHALLENGE match plays, of the family below
    LEVEL_FROM levelFrom = LEVEL_FROM::ORIGINAL;
    // How two players sit at one device; without one a local match asks.
    std::optional<SITTING_TYPE> seating;
    MatchPlayer player1, player2;
    bool online = false;
    std::optional<OnlineRoomInfo> room;
    std::string opponentPicture;  // online: the face found for the opponent (player2 has its name)
    // Online against a person: the service's live match, and which of its players (1 or 2) this
    // game is. Empty against the bot.
    std::string liveMatch;
    int livePlayer = 0;
    bool tutorial = false;   // the tutorial's tips show over the first turn
    bool firstGame = false;  // the tutorial was opened at this start-up: its first match shows its tips

    bool inChallenge() const { return mode == GAME_MODE::CHALLENGE; }
    bool live() const { return online && !liveMatch.empty(); }
};
