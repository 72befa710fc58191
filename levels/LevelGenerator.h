#pragma once
// The level authoring tool: draws random men in one quarter of the board, mirrors them into one or
// all of the others, and appends each layout as one line of the level files' grammar to
// "QuorilLevelsV2.txt" in the data folder. Fixed schedules of batches make levels of growing size;
// the preview shows a layout with piece templates.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"
#include "rules/LevelLayout.h"

class LevelGenerator : public engine::Component {
public:
    static constexpr LevelPoint Q1_Min_Vector2{-2.75f, 2.07f};
    static constexpr LevelPoint Q2_Min_Vector2{1.911f, 2.07f};
    static constexpr LevelPoint Q3_Min_Vector2{1.911f, -2.58f};
    static constexpr LevelPoint Q4_Min_Vector2{-2.75f, -2.58f};
    static constexpr LevelPoint TopMost_Vector2{-0.4f, 2.37f};
    static constexpr LevelPoint LeftMost_Vector2{-3.09f, 0.27f};
    static constexpr LevelPoint RightMost_Vector2{2.25f, 0.27f};
    static constexpr LevelPoint BottomMost_Vector2{0.4f, -2.9f};
    static constexpr float NOT_CENTER_POINT = 0.8f;
    static constexpr int TYPE_BLACK_COIN = 0;
    static constexpr int TYPE_WHITE_COIN = 1;
    static constexpr int TYPE_QUEEN_COIN = 2;
    static constexpr float PIECE_HEIGHT = 3.6f;  // written in every entry, never read back
    static inline const std::string FILE_NAME_TO_SAVE = "QuorilLevelsV2.txt";

    // Settings: the quarter to draw in (1 upper left, 2 upper right, 3 lower right, 4 lower left),
    // the men drawn there, and the mirrors, tested in this order (the first one set wins).
    int Quad_ToDraw = 1;
    int Coin_Count = 1;
    bool Quad_ReflectAll = false;
    bool Quad_ReflectDiagnal = false;
    bool Quad_ReflectVertical = false;
    bool Quad_RelfectHorizontal = false;
    // Kept for the scene; the tool does not read them.
    bool Queen_To_Be_Added = false;
    bool isRangeProvided = false;
    float center_X = 0, center_Y = 0;
    float max_X = 11.16f, min_X = -11.16f, max_Y = 9.05f, min_Y = -13.53f;
    engine::GameObject* queenInstance = nullptr;

    // Points on the board plane: x, and y for the board's z.
    std::vector<LevelPoint> mainQuadList, reflective_1_QuadList, reflective_2_QuadList, reflective_3_QuadList,
        reflective_4_QuadList;
    // Preview: the templates copied for each piece, and the copies shown.
    engine::GameObject* blackInstance = nullptr;
    engine::GameObject* whiteInstance = nullptr;
    std::vector<engine::GameObject*> layoutList;
    // Finished lines, in the order they were made.
    std::vector<std::string> challengeRowData;

    // Where the output goes, and the schedule the scene runs when it starts.
    std::string persistentDataPath;
    std::string batchOnStart = "generateQuorilLevels";
    // Told once the schedule has run (and been saved): whether it went well, and a line saying so.
    std::function<void(bool ok, const std::string& message)> onFinished;
    // A drawn layout that this refuses is drawn again (up to maxDraws times, then that level is
    // left out). Unset, every draw is kept, as the schedules describe.
    std::function<bool(const LevelLayout&)> acceptLayout;
    int maxDraws = 400;

    // The four schedules, by name.
    static const std::vector<std::string>& batchNames();
    static bool isBatch(const std::string& name);

    // Draws come from the tool's own generator, so that a seed gives the same levels everywhere.
    void seed(std::uint64_t s);

    void start() override;

    // The output file: the data folder and the file name, joined with a separator.
    std::string getPath() const;
    void clearLayout();
    void generatePositions();
    void saveToMainList();
    // Appends every finished line to the output file; false (with lastError) when it cannot.
    bool Save();
    void showSelectedLayout();
    // Shows finished line `index` instead of the lists (the preview's paging), with a caption.
    void showLine(size_t index);
    void showPreviousLine();
    void showNextLine();
    engine::Text* previewCaption = nullptr;
    size_t shownLine = 0;
    // "x:height:z:type" in the shortest decimal text that reads back to the same numbers.
    static std::string vector3ToString(float x, float y, float z, int type);

    // The schedules; each one generates its levels and then saves.
    bool generateQuorilLevels();
    bool generate1000LevelsAuto();
    bool generate1000LevelsAuto_v2();
    bool generate300LevelsAuto();
    // Generates a schedule's levels without saving; false for an unknown name.
    bool runSchedule(const std::string& name);
    bool runBatch(const std::string& name);  // the schedule, then Save

    void copyReflectAll();
    void copyReflectDiagnol();
    void copyReflectVertical();
    void copyReflectHorizontal();
    void copy_1to2();
    void copy_1to3();
    void copy_1to4();
    void copy_2to1();
    void copy_2to3();
    void copy_2to4();
    void copy_3to1();
    void copy_3to2();
    void copy_3to4();
    void copy_4to1();
    void copy_4to2();
    void copy_4to3();

    // The layout the current lists make, as the level files' loader reads the line back.
    LevelLayout currentLayout() const;
    std::string currentLine() const;
    int levelsLeftOut() const { return leftOut_; }
    const std::string& lastError() const { return lastError_; }

    // Uniform draws: whole a .. b - 1 (a when b <= a), and decimal a .. b inclusive.
    int integer(int a, int b);
    float decimal(float a, float b);

private:
    void oneLevel();
    void reRoll(bool clearAll);
    void autoLevel();  // one level of the 195-level loop
    void copyTo(int to);
    std::vector<LevelPoint>& quarterList(int q);
    void showLayout(const LevelLayout& layout);

    std::mt19937_64 rng_{0x6c6576656c73ULL};
    bool seeded_ = false;
    int leftOut_ = 0;
    std::string lastError_;
};
