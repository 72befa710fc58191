#pragma once
// States of the menus: where the app is, which menu view is up, which scene runs.

enum class GAME_STATE { PLAYING = 0, PAUSED = 1, HOME = 2 };

enum class SCREEN_TYPE {
    HOME = 0,
    PROFILE = 1,
    SHOP = 2,
    SETTING = 3,
    CHALLENGE = 4,
    CPU = 5,
    LOCAL = 6,
    MULTIPLAYER = 7,
    PRACTICE = 8,
    RATEUS = 9,
    EXIT = 10,
    GAMEOVER = 11,
    ABOUT = 12,
    HELP = 13,
    FINDINGOPPONENT = 14,
    GAMEOVER_MULTIPLAYER = 15,
    BOARDS_MANAGER = 16,
};

enum class SCENE_ON { SPLASH = 0, HOME = 1, GAME = 2, GAMEOVER = 3 };
