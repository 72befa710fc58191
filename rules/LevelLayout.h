#pragma once
// A level's starting board as plain data: which pieces stand where. The level files, the level
// lists, the level tool and the match set-up all read layouts in this form.
#include <vector>

struct LevelPoint {
    float x = 0;
    float z = 0;
};

// One piece: its type is the piece type of the match (black man 0, white man 1, queen 2,
// obstacles 3 to 8), already translated from the file's codes.
struct LevelPiece {
    int type = 0;
    float x = 0;
    float z = 0;
};

struct LevelLayout {
    static constexpr int COIN_BLACK = 0;
    static constexpr int COIN_WHITE = 1;
    static constexpr int COIN_QUEEN = 2;
    static constexpr int TYPE_OBSTACLE_SP1 = 3;
    static constexpr int TYPE_OBSTACLE_SP2 = 4;
    static constexpr int TYPE_OBSTACLE_SP3 = 5;
    static constexpr int TYPE_OBSTACLE_SQ1 = 6;
    static constexpr int TYPE_OBSTACLE_SQ2 = 7;
    static constexpr int TYPE_OBSTACLE_SQ3 = 8;

    // In file order; the pieces of one type keep their order among themselves.
    std::vector<LevelPiece> pieces;

    // The points of one type, in order (the black men are what the level set-up places on black men).
    std::vector<LevelPoint> points(int type) const {
        std::vector<LevelPoint> out;
        for (const LevelPiece& p : pieces)
            if (p.type == type) out.push_back({p.x, p.z});
        return out;
    }
    int count(int type) const {
        int n = 0;
        for (const LevelPiece& p : pieces) n += p.type == type ? 1 : 0;
        return n;
    }
    int men() const { return count(COIN_BLACK) + count(COIN_WHITE); }
    int obstacles() const { return int(pieces.size()) - men() - count(COIN_QUEEN); }
    static bool isMan(int type) { return type == COIN_BLACK || type == COIN_WHITE; }
    static bool isObstacle(int type) { return type >= TYPE_OBSTACLE_SP1 && type <= TYPE_OBSTACLE_SQ3; }
};
