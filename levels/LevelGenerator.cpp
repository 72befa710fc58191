/*
 * Draws random level layouts and appends them as text lines to a level file. A schedule sets the
 * quarter, the piece count and the reflection flags, then has a level drawn: points are placed in
 * one quarter, mirrored into others, offered to the acceptLayout hook and kept as a line in
 * challengeRowData. Only when the whole schedule has run are the lines written out. The flags and
 * counts are members that carry over from one level to the next, and all randomness comes from
 * rng_, so the order of the draws decides what a seed produces.
 */
#include "levels/LevelGenerator.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>

#include "levels/LevelFileLoader.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Random.h"

using namespace engine;

namespace {

// to_chars writes the shortest text that reads back as the same float and ignores the locale, so a
// decimal comma can never clash with the commas between entries. It adds no terminator, hence the
// end pointer.
std::string number(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Quarters: 1 upper left, 2 upper right, 3 lower right, 4 lower left.
bool leftSide(int q) { return q == 1 || q == 4; }
bool upperSide(int q) { return q == 1 || q == 2; }

}  // namespace

// Each name here needs a branch of the same spelling in runSchedule, which compares the strings
// again.
const std::vector<std::string>& LevelGenerator::batchNames() {
    static const std::vector<std::string> names = {"generateQuorilLevels", "generate1000LevelsAuto",
                                                   "generate1000LevelsAuto_v2", "generate300LevelsAuto"};
    return names;
}

bool LevelGenerator::isBatch(const std::string& name) {
    for (const std::string& n : batchNames())
        if (n == name) return true;
    return false;
}

void LevelGenerator::seed(std::uint64_t s) {
    rng_.seed(s);
    // Tells start() to leave this seed alone.
    seeded_ = true;
}

// The upper bound is exclusive: integer(0, 4) gives 0 to 3, and integer(2, 4) gives 2 or 3. An
// empty range returns a without using up a random number.
int LevelGenerator::integer(int a, int b) {
    if (b <= a) return a;
    // Rejection keeps every value equally likely, the same with every standard library.
    const std::uint64_t span = std::uint64_t(std::int64_t(b) - std::int64_t(a));
    // The largest multiple of span that fits; draws at or above it are thrown away. If the
    // generator's highest value were 10 and span 4, limit would be 8: 8, 9 and 10 are drawn again,
    // and 0 to 7 give each remainder exactly twice.
    const std::uint64_t limit = (std::numeric_limits<std::uint64_t>::max() / span) * span;
    std::uint64_t v;
    do v = rng_();
    while (v >= limit);
    return int(std::int64_t(a) + std::int64_t(v % span));
}

float LevelGenerator::decimal(float a, float b) {
    if (b <= a) return a;
    // The top 53 bits are as many as a double holds exactly. Dividing by 2^53 - 1 rather than 2^53
    // lets u reach 1, so unlike integer() this can return b.
    const double u = double(rng_() >> 11) / double((std::uint64_t(1) << 53) - 1);  // 0 .. 1 inclusive
    return float(double(a) + (double(b) - double(a)) * u);
}

void LevelGenerator::start() {
    // A run of the tool draws from the game's seed unless it was given its own.
    if (!seeded_) seed(Random::rng()());
    // The error is not reported here; a directory that could not be made shows up when Save()
    // fails to open the file.
    std::error_code ec;
    if (!persistentDataPath.empty()) std::filesystem::create_directories(persistentDataPath, ec);
    {
        // Make sure the output file exists before the schedule runs.
        std::ofstream touch(getPath(), std::ios::app);
    }
    bool ok = runBatch(batchOnStart);
    // Shows the last level drawn, even when saving failed, since the lines are still in memory.
    if (!challengeRowData.empty()) showLine(challengeRowData.size() - 1);
    if (onFinished) {
        std::string msg = ok ? "wrote " + std::to_string(challengeRowData.size()) + " levels to " + getPath()
                             : lastError_;
        onFinished(ok, msg);
    }
}

std::string LevelGenerator::getPath() const {
    return (std::filesystem::path(persistentDataPath) / FILE_NAME_TO_SAVE).string();
}

// Drops the preview objects as well as the points, so the preview is gone as soon as a new draw
// begins.
void LevelGenerator::clearLayout() {
    mainQuadList.clear();
    reflective_1_QuadList.clear();
    reflective_2_QuadList.clear();
    reflective_3_QuadList.clear();
    reflective_4_QuadList.clear();
    for (GameObject* g : layoutList)
        if (g) GameObject::destroy(g);
    layoutList.clear();
}

void LevelGenerator::generatePositions() {
    for (int i = 0; i < Coin_Count; ++i) {
        // One draw serves as the inner bound for both coordinates of this piece; the outer bounds
        // come from the quarter's corner. x and z are drawn in separate statements, which fixes
        // their order and keeps a seed repeatable.
        const float m = decimal(0.0f, NOT_CENTER_POINT);
        LevelPoint p;
        switch (Quad_ToDraw) {
            case 1: p.x = decimal(Q1_Min_Vector2.x, m); p.z = decimal(m, Q1_Min_Vector2.z); break;
            case 2: p.x = decimal(m, Q2_Min_Vector2.x); p.z = decimal(m, Q2_Min_Vector2.z); break;
            case 3: p.x = decimal(m, Q3_Min_Vector2.x); p.z = decimal(Q3_Min_Vector2.z, m); break;
            case 4: p.x = decimal(Q4_Min_Vector2.x, m); p.z = decimal(Q4_Min_Vector2.z, m); break;
            // An unknown quarter adds no piece, though the draw of m has been used up.
            default: continue;
        }
        mainQuadList.push_back(p);
    }
    // Only the first flag that is set acts, in this order. That is why a schedule can switch on
    // Quad_ReflectAll while the diagonal flag from reRoll is still set.
    if (Quad_ReflectAll)
        copyReflectAll();
    else if (Quad_ReflectDiagnal)
        copyReflectDiagnol();
    else if (Quad_ReflectVertical)
        copyReflectVertical();
    else if (Quad_RelfectHorizontal)
        copyReflectHorizontal();
}

std::vector<LevelPoint>& LevelGenerator::quarterList(int q) {
    switch (q) {
        case 1: return reflective_1_QuadList;
        case 2: return reflective_2_QuadList;
        case 3: return reflective_3_QuadList;
        default: return reflective_4_QuadList;
    }
}

// A copy into another quarter turns x over when the two lie on different sides left and right,
// and y over when they lie on different sides up and down.
void LevelGenerator::copyTo(int to) {
    // The source is the quarter drawn last, held in mainQuadList. From 1 to 3 both sides differ,
    // so (-1, 2) becomes (1, -2); from 1 to 2 only x turns over, giving (1, 2).
    const int from = Quad_ToDraw;
    if (from < 1 || from > 4 || to == from) return;
    const float sx = leftSide(from) == leftSide(to) ? 1.0f : -1.0f;
    const float sy = upperSide(from) == upperSide(to) ? 1.0f : -1.0f;
    std::vector<LevelPoint>& out = quarterList(to);
    // Points are appended, so copying twice into one quarter without clearLayout() in between
    // doubles its pieces.
    for (const LevelPoint& p : mainQuadList) out.push_back({sx * p.x, sy * p.z});
}

// The source quarter is Quad_ToDraw whatever the first digit of the name, so copy_1to2 and
// copy_3to2 do the same.
void LevelGenerator::copy_1to2() { copyTo(2); }
void LevelGenerator::copy_1to3() { copyTo(3); }
void LevelGenerator::copy_1to4() { copyTo(4); }
void LevelGenerator::copy_2to1() { copyTo(1); }
void LevelGenerator::copy_2to3() { copyTo(3); }
void LevelGenerator::copy_2to4() { copyTo(4); }
void LevelGenerator::copy_3to1() { copyTo(1); }
void LevelGenerator::copy_3to2() { copyTo(2); }
void LevelGenerator::copy_3to4() { copyTo(4); }
void LevelGenerator::copy_4to1() { copyTo(1); }
void LevelGenerator::copy_4to2() { copyTo(2); }
void LevelGenerator::copy_4to3() { copyTo(3); }

void LevelGenerator::copyReflectAll() {
    for (int q = 1; q <= 4; ++q)
        if (q != Quad_ToDraw) copyTo(q);
}

void LevelGenerator::copyReflectDiagnol() {
    // Indexed by quarter, with slot 0 as padding: 1 pairs with 3 and 2 with 4, which turns both
    // coordinates over.
    static const int opposite[5] = {0, 3, 4, 1, 2};
    if (Quad_ToDraw >= 1 && Quad_ToDraw <= 4) copyTo(opposite[Quad_ToDraw]);
}

void LevelGenerator::copyReflectVertical() {
    // 1 pairs with 4 and 2 with 3, so only z turns over.
    static const int below[5] = {0, 4, 3, 2, 1};
    if (Quad_ToDraw >= 1 && Quad_ToDraw <= 4) copyTo(below[Quad_ToDraw]);
}

void LevelGenerator::copyReflectHorizontal() {
    // 1 pairs with 2 and 3 with 4, so only x turns over.
    static const int beside[5] = {0, 2, 1, 4, 3};
    if (Quad_ToDraw >= 1 && Quad_ToDraw <= 4) copyTo(beside[Quad_ToDraw]);
}

std::string LevelGenerator::vector3ToString(float x, float y, float z, int type) {
    return number(x) + ":" + number(y) + ":" + number(z) + ":" + std::to_string(type);
}

std::string LevelGenerator::currentLine() const {
    std::string line;
    for (const std::vector<LevelPoint>* list :
         {&mainQuadList, &reflective_1_QuadList, &reflective_2_QuadList, &reflective_3_QuadList, &reflective_4_QuadList}) {
        // The colour starts again at white for every quarter, so a mirrored piece has the colour
        // of its original. Three pieces in a quarter come out white, black, white there and in
        // each copy.
        int type = TYPE_WHITE_COIN;
        for (const LevelPoint& p : *list) {
            if (!line.empty()) line += ",";
            line += vector3ToString(p.x, PIECE_HEIGHT, p.z, type);
            type = type == TYPE_WHITE_COIN ? TYPE_BLACK_COIN : TYPE_WHITE_COIN;
        }
    }
    return line;
}

// Goes through the text and the file loader on purpose: the acceptance check and the preview then
// see the pieces as a reader of the file would, colour codes included. No points gives an empty
// layout.
LevelLayout LevelGenerator::currentLayout() const {
    LevelFileResult r = LevelFileLoader::load(currentLine(), LEVEL_FROM::ORIGINAL, FILE_NAME_TO_SAVE);
    return r.levels.empty() ? LevelLayout{} : r.levels.front();
}

void LevelGenerator::saveToMainList() {
    std::string line = currentLine();
    if (!line.empty()) challengeRowData.push_back(std::move(line));
}

bool LevelGenerator::Save() {
    // A last line left without its newline would have the first new level glued onto it.
    bool ended = true;
    // Opened at the end, so tellg() is the file size. A missing or empty file leaves ended true,
    // and no blank line is put before the first level.
    if (std::ifstream in(getPath(), std::ios::binary | std::ios::ate); in && in.tellg() > 0) {
        char last = '\n';
        in.seekg(-1, std::ios::end);
        ended = in.get(last) && last == '\n';
    }
    std::ofstream out(getPath(), std::ios::app | std::ios::binary);
    if (!out) {
        lastError_ = "cannot open " + getPath() + " to add the levels";
        return false;
    }
    if (!ended) out << '\n';
    for (const std::string& line : challengeRowData) out << line << '\n';
    // Flushing first brings out errors from data still in the stream's buffer, which the test
    // below would otherwise miss.
    out.flush();
    if (!out) {
        lastError_ = "could not write every level to " + getPath();
        return false;
    }
    return true;
}

// ---- preview ----

void LevelGenerator::showLayout(const LevelLayout& layout) {
    for (GameObject* g : layoutList)
        if (g) GameObject::destroy(g);
    layoutList.clear();
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) return;
    for (const LevelPiece& p : layout.pieces) {
        // Every type other than black is shown with the white template.
        GameObject* tmpl = p.type == LevelLayout::COIN_BLACK ? blackInstance : whiteInstance;
        auto* look = tmpl ? tmpl->getComponent<SpriteRenderer>() : nullptr;
        // A missing template, or one without a sprite, skips the piece; the rest of the layout is
        // still shown.
        if (!look) continue;
        GameObject* g = scene->createObject(tmpl->name(), tmpl->transform()->parent());
        auto* r = g->addComponent<SpriteRenderer>();
        r->picture = look->picture;
        r->size = look->size;
        r->color = look->color;
        r->sortingOrder = look->sortingOrder;
        g->transform()->setPosition({p.x, PIECE_HEIGHT, p.z});
        g->setActive(true);
        layoutList.push_back(g);
    }
}

void LevelGenerator::showSelectedLayout() { showLayout(currentLayout()); }

void LevelGenerator::showLine(size_t index) {
    // showNextLine() relies on this test to stop at the last line, and it also covers an empty
    // list.
    if (index >= challengeRowData.size()) return;
    shownLine = index;
    LevelFileResult r = LevelFileLoader::load(challengeRowData[index], LEVEL_FROM::ORIGINAL, FILE_NAME_TO_SAVE);
    const LevelLayout layout = r.levels.empty() ? LevelLayout{} : r.levels.front();
    showLayout(layout);
    if (previewCaption)
        previewCaption->text = "Line " + std::to_string(index + 1) + " of " + std::to_string(challengeRowData.size()) +
                               ": " + std::to_string(layout.men()) + " men";
}

void LevelGenerator::showPreviousLine() {
    // The index is unsigned, so going below 0 would wrap round to a huge number.
    if (shownLine > 0) showLine(shownLine - 1);
}

void LevelGenerator::showNextLine() { showLine(shownLine + 1); }

// ---- schedules ----

void LevelGenerator::oneLevel() {
    // A refused layout is drawn again with the same quarter, count and reflections; only the
    // positions change. With maxDraws 3, draws 0, 1 and 2 are tried before the slot is given up.
    // At least one draw is made whatever maxDraws is, and without a hook the first is kept.
    for (int draw = 0;; ++draw) {
        clearLayout();
        generatePositions();
        if (!acceptLayout || acceptLayout(currentLayout())) break;
        if (draw + 1 >= maxDraws) {
            // Clears the refused points so that they cannot be shown or saved as the current
            // layout.
            clearLayout();
            ++leftOut_;
            return;
        }
    }
    saveToMainList();
}

// Coin_Count is left alone, and with clearAll false so is Quad_ReflectAll. A level whose case sets
// neither therefore takes them over from the level before.
void LevelGenerator::reRoll(bool clearAll) {
    Quad_ToDraw = integer(1, 4);
    Queen_To_Be_Added = false;
    Quad_ReflectDiagnal = true;
    Quad_ReflectVertical = false;
    Quad_RelfectHorizontal = false;
    if (clearAll) Quad_ReflectAll = false;
}

void LevelGenerator::autoLevel() {
    Quad_ToDraw = integer(1, 4);
    Quad_ReflectAll = Quad_ReflectVertical = Quad_RelfectHorizontal = false;
    Quad_ReflectDiagnal = true;
    switch (integer(0, 4)) {
        // Counts are for one quarter: 5 to 8 pieces with the diagonal copy make 10 to 16 men. In
        // the next case 2 or 3 pieces in all four quarters make 8 or 12.
        case 0: Coin_Count = integer(5, 9); break;
        case 1: Quad_ReflectAll = true; Coin_Count = integer(2, 4); break;
        case 2: Coin_Count = integer(3, 5); break;
        case 3: Quad_ReflectVertical = true; Coin_Count = integer(3, 5); break;
    }
    oneLevel();
}

// Only fills challengeRowData; writing is left to runBatch(). Adding, removing or reordering a
// random draw changes the levels that follow it for the same seed.
bool LevelGenerator::runSchedule(const std::string& name) {
    auto horizontalOnly = [this](int quarter, int pieces) {
        Quad_ToDraw = quarter;
        Coin_Count = pieces;
        Quad_ReflectAll = Quad_ReflectDiagnal = Quad_ReflectVertical = false;
        Quad_RelfectHorizontal = true;
    };
    // Seven groups with 2 + 5 + 7 + 8 + 11 + 40 + 930 = 1003 slots. Slots that oneLevel() gives up
    // are not refilled, so fewer lines may result.
    if (name == "generateQuorilLevels") {
        for (int i = 0; i < 2; ++i) {
            horizontalOnly(1, 1);
            oneLevel();
        }
        for (int i = 0; i < 5; ++i) {
            reRoll(false);
            // Gives 0, 1 or 2. For 1 nothing is set below, so the level runs on what reRoll left
            // in place.
            int k = integer(0, 3);
            if (k == 0 || k == 2) Quad_ReflectAll = true, Coin_Count = 1;
            oneLevel();
        }
        for (int i = 0; i < 7; ++i) {
            reRoll(false);
            int k = integer(0, 3);
            if (k == 0) Quad_ReflectAll = true, Coin_Count = 1;
            if (k == 2) Quad_ReflectDiagnal = true, Coin_Count = 2;
            oneLevel();
        }
        for (int i = 0; i < 8; ++i) {
            reRoll(false);
            int k = integer(0, 3);
            if (k == 0) Quad_ReflectAll = true, Coin_Count = 2;
            if (k == 2) Quad_ReflectDiagnal = true, Coin_Count = integer(3, 5);
            oneLevel();
        }
        for (int i = 0; i < 11; ++i) {
            reRoll(true);
            switch (integer(0, 4)) {
                case 0: Quad_ReflectAll = true; Coin_Count = integer(1, 3); break;
                case 1: Quad_ReflectAll = true; Coin_Count = 2; break;
                case 2: Quad_ReflectDiagnal = true; Coin_Count = integer(4, 6); break;
                case 3: Quad_ReflectVertical = true; Coin_Count = integer(4, 6); break;
            }
            oneLevel();
        }
        for (int i = 0; i < 40; ++i) {
            reRoll(true);
            switch (integer(0, 4)) {
                case 0: Quad_ReflectAll = true; Coin_Count = integer(1, 4); break;
                case 1: Quad_ReflectAll = true; Coin_Count = integer(2, 4); break;
                case 2: Quad_ReflectDiagnal = true; Coin_Count = integer(4, 8); break;
                case 3: Quad_ReflectVertical = true; Coin_Count = integer(4, 8); break;
            }
            oneLevel();
        }
        for (int i = 0; i < 930; ++i) {
            reRoll(true);
            // Gives 0 to 5, and two of the six values lead to three pieces in every quarter, so a
            // third of these slots ask for 12 men.
            switch (integer(0, 6)) {
                case 0: Quad_ReflectAll = true; Coin_Count = 2; break;
                case 1:
                case 5: Quad_ReflectAll = true; Coin_Count = 3; break;
                case 2: Quad_ReflectDiagnal = true; Coin_Count = integer(6, 9); break;
                case 3: Quad_ReflectVertical = true; Coin_Count = integer(6, 9); break;
                case 4: Quad_RelfectHorizontal = true; Coin_Count = integer(6, 9); break;
            }
            oneLevel();
        }
        return true;
    }
    // 10 + 20 + 10 + 20 = 60 slots, without a random choice of quarter or count; only the
    // positions vary.
    if (name == "generate1000LevelsAuto") {
        Quad_ReflectAll = Quad_ReflectDiagnal = Quad_ReflectVertical = Quad_RelfectHorizontal = false;
        Quad_ToDraw = 1;
        Quad_RelfectHorizontal = true;
        Coin_Count = 1;
        for (int i = 0; i < 10; ++i) oneLevel();
        Coin_Count = 2;
        for (int i = 0; i < 20; ++i) oneLevel();
        Quad_RelfectHorizontal = false;
        // Coin_Count is still 2 from the group above, so each diagonal level has 4 men.
        Quad_ReflectDiagnal = true;
        Quad_ToDraw = 3;
        for (int i = 0; i < 10; ++i) oneLevel();
        Quad_ToDraw = 2;
        for (int i = 0; i < 20; ++i) oneLevel();
        return true;
    }
    // The two schedules share the automatic levels: v2 has 2 + 3 fixed openers and 195 automatic
    // ones, 200 slots in all, while the other has 300 automatic ones.
    if (name == "generate1000LevelsAuto_v2" || name == "generate300LevelsAuto") {
        int loop = 300;
        if (name == "generate1000LevelsAuto_v2") {
            for (int i = 0; i < 2; ++i) {
                horizontalOnly(1, 1);
                oneLevel();
            }
            for (int i = 0; i < 3; ++i) {
                horizontalOnly(1, 2);
                oneLevel();
            }
            loop = 195;
        }
        for (int i = 0; i < loop; ++i) autoLevel();
        return true;
    }
    lastError_ = "no level schedule is called '" + name + "'";
    return false;
}

// An unknown name stops before Save(), so no lines are written. Either way of failing leaves its
// reason in lastError_, which start() passes on.
bool LevelGenerator::runBatch(const std::string& name) { return runSchedule(name) && Save(); }

bool LevelGenerator::generateQuorilLevels() { return runBatch("generateQuorilLevels"); }
bool LevelGenerator::generate1000LevelsAuto() { return runBatch("generate1000LevelsAuto"); }
bool LevelGenerator::generate1000LevelsAuto_v2() { return runBatch("generate1000LevelsAuto_v2"); }
bool LevelGenerator::generate300LevelsAuto() { return runBatch("generate300LevelsAuto"); }
