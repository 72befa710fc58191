/*
 * Judges level layouts by plane geometry and by sphere casts in a physics world, and builds the
 * shipped level lists with the same tests. placementFault needs numbers only; the shot tests first
 * put the layout into the one shared Probe, which replaces the pieces of the layout before.
 * makeShippedLevels hands the tests to LevelGenerator as a filter, reads the accepted rows back,
 * adds obstacles to the skill shots, sorts by difficulty and writes each layout as a text line.
 */
#include "levels/LevelCuration.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "ai/ComputerSearch.h"
#include "levels/LevelFileLoader.h"
#include "levels/LevelGenerator.h"
#include "rules/BoardDimensions.h"

using engine::BodyDesc;
using engine::BodyId;
using engine::PhysicsWorld;
using engine::ShapeKind;
using engine::Vec3;

namespace {

constexpr float kPieceY = 0.25f;        // every piece's centre height: casts run level with them
constexpr float kPieceHeight = 0.5f;
constexpr float kAimSlack = 0.01f;      // a line counts only with this much room on either side
constexpr float kSteepestCut = 0.4226f; // cosine of 65 degrees: the thinnest cut a player can count on
constexpr float kSliderStep = 0.05f;    // striker spots tried along the baseline for a cut
constexpr int kMostMenOfAColour = 9;    // the board has nine of each
constexpr const char* kPocketNames[4] = {"PT1", "PT2", "PT3", "PT4"};

// A piece's footprint on the board: a disc, or a square with its sides along the axes.
struct Footprint {
    bool square = false;
    float x = 0, z = 0, r = 0;  // r: the radius, or half the square's side
};

// A type that obstacleShape does not know counts as a disc of a man's size.
Footprint footprintOf(const LevelPiece& p) {
    if (const board::ObstacleShape* o = board::obstacleShape(p.type)) return {o->square, p.x, p.z, o->size};
    return {false, p.x, p.z, board::kManRadius};
}

// Distance from a point to the footprint's edge (negative inside).
float distanceTo(const Footprint& f, float x, float z) {
    if (!f.square) return std::hypot(x - f.x, z - f.z) - f.r;
    float dx = std::abs(x - f.x) - f.r, dz = std::abs(z - f.z) - f.r;
    // Inside the square the nearest side decides, which is the larger of two negative values: -0.1
    // and -0.3 give -0.1.
    if (dx <= 0 && dz <= 0) return std::max(dx, dz);
    // Outside, an axis on which the point lies within the square's span adds nothing: 0.3 and -0.1
    // give 0.3 to a side, 0.3 and 0.4 give 0.5 to a corner.
    return std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
}

// Room between two footprints (negative when they overlap).
float separation(const Footprint& a, const Footprint& b) {
    if (!a.square && !b.square) return std::hypot(a.x - b.x, a.z - b.z) - a.r - b.r;
    if (a.square && b.square) {
        float dx = std::abs(a.x - b.x) - a.r - b.r, dz = std::abs(a.z - b.z) - a.r - b.r;
        // A gap on both axes is measured corner to corner. Otherwise the larger value is the room:
        // 0.2 and -0.1 leave 0.2, and two negative values mean an overlap.
        if (dx > 0 && dz > 0) return std::hypot(dx, dz);
        return std::max(dx, dz);
    }
    const Footprint& sq = a.square ? a : b;
    const Footprint& disc = a.square ? b : a;
    return distanceTo(sq, disc.x, disc.z) - disc.r;
}

// Room between a footprint and player 1's baseline, where the striker's centre can stand.
float baselineRoom(const Footprint& f) {
    const float zb = -board::kBaselineZ;
    if (!f.square) {
        // The clamp picks the point of the slider's range nearest to the disc, so a disc beyond an
        // end is measured to that end.
        float cx = std::clamp(f.x, board::kSliderMinX, board::kSliderMaxX);
        return std::hypot(f.x - cx, f.z - zb) - f.r;
    }
    float dz = std::max(0.0f, std::abs(f.z - zb) - f.r);
    // The gap along x is zero while the square's span meets the slider's range. A square lying on
    // the baseline therefore gives 0, not a negative value, which still falls short of the room
    // placementFault asks for.
    float dx = std::max({0.0f, board::kSliderMinX - (f.x + f.r), (f.x - f.r) - board::kSliderMaxX});
    return std::hypot(dx, dz);
}

// The number counts the pieces of both kinds from 1, whereas check numbers obstacles among
// themselves.
std::string pieceName(const LevelLayout& l, size_t i) {
    const int t = l.pieces[i].type;
    const char* kind = t == LevelLayout::COIN_BLACK ? "black man" : t == LevelLayout::COIN_WHITE ? "white man" : "obstacle";
    return std::string(kind) + " " + std::to_string(i + 1);
}

// The men (all, or only man `keepMan`) and the obstacles (-1 all, -2 none, or only that one).
LevelLayout without(const LevelLayout& l, bool keepMen, int keepMan, int keepObstacle) {
    LevelLayout out;
    // Men and obstacles are counted apart, each from 0, so keepMan and keepObstacle are positions
    // within their own kind. That is why -1 picks no man and -2 no obstacle. The pieces kept stay
    // in their order.
    int man = 0, obstacle = 0;
    for (const LevelPiece& p : l.pieces) {
        if (LevelLayout::isMan(p.type)) {
            if (keepMen || man == keepMan) out.pieces.push_back(p);
            ++man;
        } else if (LevelLayout::isObstacle(p.type)) {
            if (keepObstacle == -1 || obstacle == keepObstacle) out.pieces.push_back(p);
            ++obstacle;
        }
    }
    return out;
}

}  // namespace

// One physics world with the board's cushions and pockets; the pieces of the layout under test are
// put in and taken out again.
struct LevelCuration::Probe {
    std::unique_ptr<PhysicsWorld> world;
    BodyId pockets[4]{};
    // pieces[i] is the body of piece i of the layout placed last; the casts tell pieces apart by
    // this match.
    std::vector<BodyId> pieces;

    explicit Probe(std::unique_ptr<PhysicsWorld> w) : world(std::move(w)) {
        // The cushions are t thick and lie outside the surface: a centre at h + 0.3 with a half
        // thickness of 0.3 puts the inner face exactly at h. Their length reaches t past each end,
        // which closes the corners.
        const float t = 0.6f, h = board::kHalfSize;
        const Vec3 centres[4] = {{0, kPieceY, -(h + t / 2)}, {0, kPieceY, h + t / 2}, {-(h + t / 2), kPieceY, 0}, {h + t / 2, kPieceY, 0}};
        const Vec3 halves[4] = {{h + t, kPieceY, t / 2}, {h + t, kPieceY, t / 2}, {t / 2, kPieceY, h + t}, {t / 2, kPieceY, h + t}};
        for (int i = 0; i < 4; ++i) {
            BodyDesc d;
            d.name = "Cushion";
            d.tag = "Boundary";
            d.position = centres[i];
            d.shape.kind = ShapeKind::Box;
            d.shape.halfExtents = halves[i];
            world->addBody(d);
        }
        for (int i = 0; i < 4; ++i) {
            BodyDesc d;
            d.name = kPocketNames[i];
            d.tag = "PocketTrigger";
            d.position = {board::kPocketCentres[i].x, kPieceY, board::kPocketCentres[i].z};
            d.shape.kind = ShapeKind::Capsule;
            // The trigger is smaller by a man's radius because the casts carry that radius
            // themselves: a man's sphere meets it when its centre is about kPocketRadius from the
            // pocket's centre.
            d.shape.radius = board::kPocketRadius - board::kManRadius;
            d.shape.height = kPieceHeight;
            d.isTrigger = true;
            pockets[i] = world->addBody(d);
        }
    }

    void place(const LevelLayout& l) {
        // The old bodies must go first, or casts would still meet the pieces of the layout before.
        // The new ones are added in the layout's order, which keeps body and piece indexes equal.
        for (BodyId b : pieces) world->removeBody(b);
        pieces.clear();
        for (const LevelPiece& p : l.pieces) {
            BodyDesc d;
            d.position = {p.x, kPieceY, p.z};
            if (const board::ObstacleShape* o = board::obstacleShape(p.type)) {
                d.name = "Obstacle";
                d.tag = "Obstacle";
                if (o->square) {
                    d.shape.kind = ShapeKind::Box;
                    d.shape.halfExtents = {o->size, kPieceHeight / 2, o->size};
                } else {
                    d.shape.kind = ShapeKind::Capsule;
                    d.shape.radius = o->size;
                    d.shape.height = kPieceHeight;
                }
            } else {
                d.name = "Coin";
                d.tag = "Coin";
                d.shape.kind = ShapeKind::Capsule;
                d.shape.radius = board::kManRadius;
                d.shape.height = kPieceHeight;
            }
            pieces.push_back(world->addBody(d));
        }
    }

    struct Line {
        float sx, sz, mx, mz, px, pz;  // striker spot, man, pocket
    };

    // Open straight lines: a striker spot on player 1's baseline, a man, a pocket beyond it.
    int openLines(const LevelLayout& l, std::vector<Line>* lines = nullptr) {
        place(l);
        const float zb = -board::kBaselineZ;
        int open = 0;
        for (size_t i = 0; i < l.pieces.size(); ++i) {
            const LevelPiece& m = l.pieces[i];
            // A man on or behind the baseline cannot be struck forward. Together with the pocket
            // test below, this also keeps the divisor of t from being zero.
            if (!LevelLayout::isMan(m.type) || m.z <= zb) continue;
            for (int k = 0; k < 4; ++k) {
                const board::PocketXZ& p = board::kPocketCentres[k];
                // Only pockets ahead of the baseline: the striker goes forward.
                if (p.z <= m.z) continue;
                // The line from the pocket through the man is carried back to the baseline. With
                // the baseline at -1, a man at (0.5, 0) and a pocket at (2, 2), t is 0.5 and the
                // striker stands at x = -0.25.
                const float t = (zb - m.z) / (m.z - p.z);
                const float sx = m.x + t * (m.x - p.x);
                if (t <= 0 || sx < board::kSliderMinX || sx > board::kSliderMaxX) continue;
                // The striker needs GAP around it where it stands. A layout that passed
                // placementFault has that room along the whole range; the test matters for layouts
                // handed in without that check.
                bool standsFree = true;
                for (const LevelPiece& q : l.pieces)
                    if (distanceTo(footprintOf(q), sx, zb) < board::kStrikerRadius + LevelCuration::GAP) standsFree = false;
                if (!standsFree) continue;
                const Vec3 S{sx, kPieceY, zb}, M{m.x, kPieceY, m.z}, P{p.x, kPieceY, p.z};
                const Vec3 toMan = M - S, toPocket = P - M;
                // The man must be the first body met on the way to him; a hit on any other piece,
                // or on a pocket, closes the line.
                auto first = world->sphereCast(S, board::kStrikerRadius + kAimSlack, toMan.normalized(), toMan.magnitude());
                if (!first || first->body != pieces[i]) continue;
                // The man's way is cast from his own centre while his body is placed, so the line
                // counts only when the cast passes over the body it starts in and meets this
                // pocket's trigger first.
                auto second = world->sphereCast(M, board::kManRadius + kAimSlack, toPocket.normalized(), toPocket.magnitude());
                if (!second || second->body != pockets[k]) continue;
                // The count is of pairs of man and pocket, so one man can add several lines.
                ++open;
                if (lines) lines->push_back({sx, zb, m.x, m.z, p.x, p.z});
            }
        }
        return open;
    }

    // Whether man `i` of the placed layout can be pocketed in one strike: straight, or cut into a
    // pocket ahead of the baseline from any striker spot.
    bool pocketable(const LevelLayout& l, size_t i) {
        // Unlike openLines, this does not place the layout: the caller must have called place with
        // the same one, or pieces[i] would be another body.
        const float zb = -board::kBaselineZ;
        const LevelPiece& m = l.pieces[i];
        const float reach = board::kStrikerRadius + board::kManRadius;
        for (int k = 2; k < 4; ++k) {
            const board::PocketXZ& p = board::kPocketCentres[k];
            const Vec3 M{m.x, kPieceY, m.z}, P{p.x, kPieceY, p.z};
            const Vec3 toPocket = P - M;
            const Vec3 u = toPocket.normalized();
            if (!(toPocket.magnitude() > 0)) continue;
            // The man's way to the pocket is the same for each striker spot, so one cast before
            // the sweep can rule the pocket out.
            auto second = world->sphereCast(M, board::kManRadius + kAimSlack, u, toPocket.magnitude());
            if (!second || second->body != pockets[k]) continue;
            const Vec3 G = M - u * reach;  // where the striker touches the man to send it there
            // The small margin on the end keeps rounding in the repeated additions from dropping
            // the last spot.
            for (float sx = board::kSliderMinX; sx <= board::kSliderMaxX + 1e-4f; sx += kSliderStep) {
                const Vec3 S{sx, kPieceY, zb};
                const Vec3 toG = G - S;
                // G must lie ahead of the baseline, since the striker goes forward.
                if (!(toG.z > 0)) continue;
                const Vec3 d = toG.normalized();
                // The dot product of the two unit directions is the cosine of the cut angle: a
                // straight shot gives 1, a 60 degree cut gives 0.5 and passes, a 70 degree cut
                // gives about 0.34 and is refused.
                if (d.x * u.x + d.z * u.z < kSteepestCut) continue;
                bool standsFree = true;
                for (const LevelPiece& q : l.pieces)
                    if (distanceTo(footprintOf(q), sx, zb) < board::kStrikerRadius + LevelCuration::GAP) standsFree = false;
                if (!standsFree) continue;
                // At G the two discs only just touch, so the cast runs 0.05 further to be sure to
                // report the man.
                auto first = world->sphereCast(S, board::kStrikerRadius + kAimSlack, d, toG.magnitude() + 0.05f);
                if (first && first->body == pieces[i]) return true;
            }
        }
        return false;
    }
};

// The factory must return a world, as the Probe adds the cushions and pockets to it at once.
LevelCuration::LevelCuration(WorldFactory makeWorld) : probe_(std::make_unique<Probe>(makeWorld())) {}
// Defined here because unique_ptr needs the complete Probe to delete it.
LevelCuration::~LevelCuration() = default;

// Returns the first fault found, so the order of the tests decides which one is named. It uses no
// physics world and is therefore the cheap test that the callers run before the shot tests.
std::string LevelCuration::placementFault(const LevelLayout& l) {
    if (l.men() == 0) return "no men";
    if (l.count(LevelLayout::COIN_BLACK) > kMostMenOfAColour) return "more black men than the board has";
    if (l.count(LevelLayout::COIN_WHITE) > kMostMenOfAColour) return "more white men than the board has";
    for (size_t i = 0; i < l.pieces.size(); ++i) {
        const Footprint f = footprintOf(l.pieces[i]);
        // The finite test is needed in its own right: comparisons with NaN are false, so such a
        // piece would pass the limits.
        if (!std::isfinite(f.x) || !std::isfinite(f.z) || std::abs(f.x) + f.r > board::kHalfSize ||
            std::abs(f.z) + f.r > board::kHalfSize)
            return pieceName(l, i) + " is not wholly on the playing surface";
        for (int k = 0; k < 4; ++k)
            if (distanceTo(f, board::kPocketCentres[k].x, board::kPocketCentres[k].z) < board::kPocketRadius + GAP)
                return pieceName(l, i) + " covers pocket " + kPocketNames[k];
        if (baselineRoom(f) < board::kStrikerRadius + GAP) return pieceName(l, i) + " lies under player 1's baseline";
        // Looking only at earlier pieces compares each pair once and no piece with itself.
        for (size_t j = 0; j < i; ++j)
            if (separation(footprintOf(l.pieces[j]), f) < GAP) return pieceName(l, j) + " and " + pieceName(l, i) + " overlap";
    }
    return "";
}

int LevelCuration::pocketShots(const LevelLayout& l) { return probe_->openLines(l); }

// The computer's own search answers, from the spots its sweep tries along player 1's baseline.
bool LevelCuration::hasPocketShot(const LevelLayout& l) {
    probe_->place(l);
    rules::MatchSetup setup;
    setup.mode = GAME_MODE::CHALLENGE;
    setup.freestyle = true;  // a level's every man is a target
    ai::SearchBoard b;
    b.world = probe_->world.get();
    b.strikerRadius = board::kStrikerRadius;
    // Links a piece's index to the number the search gives its man, with -1 for an obstacle: man,
    // obstacle, man becomes 0, -1, 1.
    std::vector<int> manOfPiece(l.pieces.size(), -1);
    int men = 0;
    // The search has room for kMen men, so the loop stops there rather than write past the setup's
    // arrays.
    for (size_t i = 0; i < l.pieces.size() && men < rules::kMen; ++i) {
        const LevelPiece& p = l.pieces[i];
        if (!LevelLayout::isMan(p.type)) continue;
        setup.types[size_t(men)] = p.type;
        setup.present[size_t(men)] = true;
        b.men.push_back({men, p.type, {p.x, kPieceY, p.z}, board::kManRadius});
        manOfPiece[i] = men++;
    }
    const rules::MatchState match = rules::newMatch(setup);
    // The board holds pointers to this local match and to the Probe's world, so it must not
    // outlive this call.
    b.match = &match;
    const std::vector<BodyId>& bodies = probe_->pieces;
    // Gives -1 for an obstacle through manOfPiece, and for cushions and pockets because they are
    // not in the list.
    b.manOf = [&](BodyId body) {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i] == body) return manOfPiece[i];
        return -1;
    };
    const ai::ValidLists lists = ai::validLists(b);
    ai::Candidates found;
    // The sweep goes in steps of 0.2 between the two ends, taking the range as even about zero,
    // and stops at the first spot that yields a pocket shot.
    for (float x = board::kSliderMinX; x < -board::kSliderMinX; x += 0.2f) {
        ai::probe(b, lists, {x, kPieceY, -board::kBaselineZ}, x, found);
        if (!found.pocketList.empty()) return true;
    }
    return false;
}

// Each man is tested with the other men taken away, so only obstacles can make him unreachable. A
// layout without men passes; placementFault is what refuses it.
bool LevelCuration::everyManReachable(const LevelLayout& l) {
    for (int m = 0; m < l.men(); ++m) {
        const LevelLayout alone = without(l, false, m, -1);
        probe_->place(alone);
        // Obstacles may come before the man in the list, so his index has to be looked up for
        // pocketable.
        size_t at = 0;
        while (at < alone.pieces.size() && !LevelLayout::isMan(alone.pieces[at].type)) ++at;
        if (at == alone.pieces.size() || !probe_->pocketable(alone, at)) return false;
    }
    return true;
}

std::string LevelCuration::check(const LevelLayout& l, LEVEL_FROM family) {
    std::string fault = placementFault(l);
    if (!fault.empty()) return fault;
    // The tests from here on depend on the family; only a skill shot goes on past the pocket shot
    // test.
    if (family == LEVEL_FROM::ORIGINAL && l.obstacles() > 0) return "a challenge level has obstacles";
    if (!hasPocketShot(l)) return "player 1 has no pocket shot from the baseline";
    if (family != LEVEL_FROM::SKILL_SHOT) return "";
    if (l.obstacles() == 0) return "a skill shot without obstacles";
    // The open lines of the men alone are the measure. Each obstacle is then put with the men by
    // itself and must lower the count: of 5 lines, 4 left is enough and 5 is a fault. With no open
    // line at all, no obstacle can pass.
    const int open = pocketShots(without(l, true, -1, -2));
    for (int o = 0; o < l.obstacles(); ++o)
        if (pocketShots(without(l, true, -1, o)) >= open) return "obstacle " + std::to_string(o + 1) + " blocks no line";
    if (!everyManReachable(l)) return "the obstacles leave a man no pocket line";
    return "";
}

// An obstacle weighs as much as one and a half men: 4 men and 2 obstacles give 7, the same as 7
// men.
float LevelCuration::difficulty(const LevelLayout& l) { return float(l.men()) + 1.5f * float(l.obstacles()); }

std::string LevelCuration::lineOf(const LevelLayout& l) {
    // Men in the file's crossed codes: a black man is written as 1, a white man as 0.
    std::string line;
    for (const LevelPiece& p : l.pieces) {
        // LevelFileLoader::pieceTypeFor turns these codes back, so the two must change together.
        // Obstacle types are written as they are.
        const int code = p.type == LevelLayout::COIN_BLACK ? 1 : p.type == LevelLayout::COIN_WHITE ? 0 : p.type;
        if (!line.empty()) line += ",";
        line += LevelGenerator::vector3ToString(p.x, LevelGenerator::PIECE_HEIGHT, p.z, code);
    }
    return line;
}

// Adds the obstacles one at a time, each drawn at random on an open line of the men and kept only
// when it passes the tests. On false the layout may already hold some of them, so the caller must
// drop it.
bool LevelCuration::addObstacles(LevelLayout& l, int count, int firstKind, std::uint64_t& state) {
    std::mt19937_64 rng(state);
    // The top 53 bits make a double from 0 up to but not including 1. Done by hand, the result
    // does not depend on how a standard library builds uniform_real_distribution.
    auto uniform = [&](float a, float b) { return a + (b - a) * float(double(rng() >> 11) / double(1ull << 53)); };
    const LevelLayout men = without(l, true, -1, -2);
    std::vector<Probe::Line> lines;
    // The lines are kept as coordinates, so they stay usable when later tests place other layouts
    // in the Probe.
    const int menLines = probe_->openLines(men, &lines);
    if (lines.empty()) return false;
    for (int j = 0; j < count; ++j) {
        // The kinds wrap round: with six kinds, a first kind of 4 and three obstacles, the offsets
        // are 4, 5 and 0.
        const int type = board::kFirstObstacleType + (firstKind + j) % board::kObstacleKinds;
        bool placed = false;
        for (int attempt = 0; attempt < 150 && !placed; ++attempt) {
            // Somewhere on an open line: the way of the man to its pocket, or of the striker to the man.
            const Probe::Line& line = lines[size_t(rng() % lines.size())];
            float ax = line.mx, az = line.mz, bx = line.px, bz = line.pz;
            if (rng() % 2) ax = line.sx, az = line.sz, bx = line.mx, bz = line.mz;
            // The order of the draws is part of the result: moving or adding one changes the
            // obstacles made from a given seed.
            const float along = uniform(0.3f, 0.7f), aside = uniform(-0.12f, 0.12f);
            const float len = std::hypot(bx - ax, bz - az);
            // Too short a stretch is given up, which also keeps the division below from a zero
            // length.
            if (!(len > 0.5f)) continue;
            const float ux = (bx - ax) / len, uz = (bz - az) / len;
            // (-uz, ux) is the unit direction square to the line, so aside shifts the piece off
            // it. From (0, 0) to (0, 1), with along 0.5 and aside 0.1, it lands at (-0.1, 0.5).
            LevelPiece o{type, ax + (bx - ax) * along - uz * aside, az + (bz - az) * along + ux * aside};
            LevelLayout tryLayout = l;
            tryLayout.pieces.push_back(o);
            if (!placementFault(tryLayout).empty()) continue;
            // The new obstacle is tested with the men only, as check does later; a line already
            // blocked by another obstacle earns it nothing.
            LevelLayout alone = men;
            alone.pieces.push_back(o);
            if (pocketShots(alone) >= menLines) continue;  // it must block something
            // These tests take the whole layout so far, since obstacles that are harmless singly
            // can close a man's last line together.
            if (!hasPocketShot(tryLayout) || !everyManReachable(tryLayout)) continue;
            l = std::move(tryLayout);
            placed = true;
        }
        if (!placed) {
            // The state moves on after a failure too, so the next level does not repeat the same
            // draws.
            state = rng();
            return false;
        }
    }
    state = rng();
    return true;
}

// The same seed drives both lists and the obstacles. The order of the steps matters: skill shots
// are sorted before they get obstacles, because their place decides how many they get, and again
// afterwards.
LevelCuration::Shipped LevelCuration::makeShippedLevels(std::uint64_t seed) {
    Shipped out;
    // Easier first: fewer pieces, and among levels of as many pieces, more open pocket lines.
    auto ordered = [this](std::vector<LevelLayout>& levels) {
        struct Ranked {
            float difficulty;
            int open;
            size_t index;
        };
        std::vector<Ranked> rank;
        for (size_t i = 0; i < levels.size(); ++i) rank.push_back({difficulty(levels[i]), pocketShots(levels[i]), i});
        // Levels equal in both values keep their former order, so ties do not make the result
        // vary.
        std::stable_sort(rank.begin(), rank.end(), [](const Ranked& a, const Ranked& b) {
            return a.difficulty != b.difficulty ? a.difficulty < b.difficulty : a.open > b.open;
        });
        std::vector<LevelLayout> sorted;
        // Each index occurs once in the ranking, so no layout is moved from twice.
        for (const Ranked& r : rank) sorted.push_back(std::move(levels[r.index]));
        levels = std::move(sorted);
    };
    // The placement test comes first and spares the costlier search for layouts that already fail.
    auto fits = [this](const LevelLayout& l) { return placementFault(l).empty() && hasPocketShot(l); };
    auto drawn = [&](const std::string& schedule, std::uint64_t s, int& leftOut, bool skillShots) {
        LevelGenerator gen;
        gen.seed(s);
        // A skill shot needs two lines at least: one for an obstacle to block, one to stay open.
        gen.acceptLayout = [&](const LevelLayout& l) {
            return fits(l) && (!skillShots || (pocketShots(l) >= 2 && everyManReachable(l)));
        };
        // The filter must be set before this call for the schedule's draws to pass through it.
        gen.runSchedule(schedule);
        leftOut = gen.levelsLeftOut();
        std::vector<LevelLayout> levels;
        for (const std::string& line : gen.challengeRowData) {
            // Reading a row back turns the file's codes into piece types. ORIGINAL, which keeps
            // men only, serves the skill shots too, as their obstacles are added later.
            LevelFileResult r = LevelFileLoader::load(line, LEVEL_FROM::ORIGINAL, LevelGenerator::FILE_NAME_TO_SAVE);
            if (!r.levels.empty()) levels.push_back(std::move(r.levels.front()));
        }
        ordered(levels);
        return levels;
    };

    // Challenge levels: the 1003-level schedule, each draw kept only when it may ship.
    for (const LevelLayout& l : drawn("generateQuorilLevels", seed, out.challengeLeftOut, false))
        out.challengeLines.push_back(lineOf(l));

    // Skill shots: the 200-level schedule; obstacles join them, one to three as the levels grow,
    // and the six kinds take turns.
    std::vector<LevelLayout> men = drawn("generate1000LevelsAuto_v2", seed + 1, out.skillShotLeftOut, true);
    std::vector<LevelLayout> skill;
    // One state runs through all the skill shots, so a change to the draws for one level can
    // change the obstacles of those after it.
    std::uint64_t state = seed * 2654435761u + 17;
    for (size_t i = 0; i < men.size(); ++i) {
        LevelLayout l = men[i];
        // The sorted list falls into thirds: of 200 levels, indexes 0 to 66 get one obstacle, 67
        // to 133 two and 134 to 199 three.
        const int count = 1 + int(3 * i / men.size());
        if (addObstacles(l, count, int(i % board::kObstacleKinds), state))
            skill.push_back(std::move(l));
        else
            ++out.skillShotsWithoutRoom;
    }
    // Obstacles raise the difficulty and close lines, so the earlier order no longer holds.
    ordered(skill);
    for (const LevelLayout& l : skill) out.skillShotLines.push_back(lineOf(l));
    return out;
}
