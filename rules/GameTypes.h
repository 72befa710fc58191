#pragma once
// Enums shared by every subsystem of the game. Values are stored and compared as numbers, so they are fixed.

// The player on turn, or the winner. Player 1 is always the person holding the device.
enum class TURN { NONE = 0, PLAYER_1 = 1, PLAYER_2 = 2 };

// An online match is a CPU match with LocalStorage::isOnlineMatch set; MULTIPLAYER is never launched.
enum class GAME_MODE { LOCAL = 0, CHALLENGE = 1, CPU = 2, MULTIPLAYER = 3, PRACTICE = 4 };

enum class SITTING_TYPE { SAME_SIDE = 0, OPPOSITE_SIDE = 1, OPPOSITE_NO_ROTATION = 2 };

// Which level family a challenge match comes from.
enum class LEVEL_FROM { ORIGINAL = 0, SKILL_SHOT = 1 };

// What a rewarded video reports to whoever asked for it.
enum class AD_STATUS { NONE = 0, CLOSED = 1, FALIED = 2, COMPLETED = 3 };

enum class CONNECTION_STATE { DISCONNECTED = 0, CONNECTED = 1, CONNECTING = 2, UNKNOWN = 3 };
