/*
 * Sets up the scene where a LevelGenerator runs one schedule and the layouts it made can be paged
 * through on a board. The schedule name, output folder and completion callback come from one
 * shared options object, read while the scene is built, so they must be filled in before
 * buildLevelTool runs. The buttons then call the generator directly: two step through its lines,
 * three run a further batch and show the first line that batch added.
 */
#include "scenes/LevelToolScene.h"

#include "levels/LevelGenerator.h"
#include "match/CameraBound.h"
#include "platform/Components.h"
#include "platform/UI.h"
#include "board/BoardGeometry.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace scenes {

// Returns the one instance by reference, made with the header's defaults on the first call, so a
// caller changes the options in place.
LevelToolOptions& levelToolOptions() {
    static LevelToolOptions o;
    return o;
}

void buildLevelTool(Scene& s) {
    const LevelToolOptions& opt = levelToolOptions();
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    // Ten units up and pitched by 90 degrees, the camera looks straight down on the board lying in
    // the XZ plane.
    cam->transform()->setPosition({0, 10, 0});
    cam->transform()->setEulerAngles({90, 0, 0});
    cam->addComponent<Camera>()->backgroundColor = menu::colour::background;
    auto* bound = cam->addComponent<CameraBound>();
    // The width is the full playing surface plus a cushion on both sides, with 0.2 to spare, or
    // 0.1 a side.
    bound->targetSize = {2 * (board::kHalfSize + board::kCushionThickness) + 0.2f, 1, 9.5f};

    GameObject* boardPic = s.createObject("Board");
    auto* br = boardPic->addComponent<SpriteRenderer>();
    br->picture = "board/surface";
    br->size = {7.2f, 7.2f};

    // The templates the preview copies for each man.
    auto piece = [&](const std::string& name, const std::string& pic) {
        GameObject* g = s.createObject(name);
        auto* r = g->addComponent<SpriteRenderer>();
        r->picture = pic;
        r->size = {2 * board::kManRadius, 2 * board::kManRadius};
        r->sortingOrder = 2;
        // The template itself must not appear as a man, so it waits inactive and well off the
        // board.
        g->transform()->setPosition({0, board::kPieceY, -20});
        g->setActive(false);
        return g;
    };
    GameObject* toolObj = s.createObject("LevelGenerator");
    auto* gen = toolObj->addComponent<LevelGenerator>();
    gen->blackInstance = piece("BlackInstance", "board/man_black");
    gen->whiteInstance = piece("WhiteInstance", "board/man_white");
    gen->persistentDataPath = opt.dataDir;
    gen->batchOnStart = opt.batch;
    gen->onFinished = opt.onFinished;

    // The caption of the layout shown, paging, and the other schedules.
    using namespace menu;
    GameObject* canvas = makeCanvas(s, "ToolCanvas", 10);
    GameObject* top = element(s, "Top", canvas->transform(), {0.5f, 0}, {0, 140}, {1080, 200});
    label(s, "Title", top->transform(), "Level tool", 64, colour::gold, {0.5f, 0.5f}, {0, -40}, {1000, 90},
          TextAlign::Center, true);
    gen->previewCaption = label(s, "Caption", top->transform(), "", 44, colour::cream, {0.5f, 0.5f}, {0, 45},
                                {1000, 70});
    GameObject* bottom = element(s, "Bottom", canvas->transform(), {0.5f, 1}, {0, -230}, {1080, 400});
    button(s, "PreviousButton", bottom->transform(), "Previous", {0.5f, 0.5f}, {-260, -120}, {400, 120}, colour::gold,
           [gen] { gen->showPreviousLine(); });
    button(s, "NextButton", bottom->transform(), "Next", {0.5f, 0.5f}, {260, -120}, {400, 120}, colour::gold,
           [gen] { gen->showNextLine(); });
    const char* more[3] = {"generate1000LevelsAuto", "generate1000LevelsAuto_v2", "generate300LevelsAuto"};
    const char* captions[3] = {"60 more", "200 more", "300 more"};
    for (int i = 0; i < 3; ++i) {
        // The click handler keeps its own copy of the name, because the arrays and the loop index
        // are gone by the time it runs.
        std::string batch = more[i];
        // The centres fall at x = -300, 0 and 300; with a width of 260 that leaves gaps of 40.
        button(s, std::string("Batch") + std::to_string(i + 1), bottom->transform(), captions[i], {0.5f, 0.5f},
               {float(i - 1) * 300, 60}, {260, 110}, colour::woodLight,
               [gen, batch] {
                   // The count of lines so far is also the index of the first new one: with 60
                   // lines held, the new batch starts at index 60.
                   size_t before = gen->challengeRowData.size();
                   // Save appends every line made this run: only the new ones are written.
                   std::vector<std::string> earlier = std::move(gen->challengeRowData);
                   // A moved-from vector is valid but its contents are unspecified, so it is
                   // emptied explicitly before the batch adds to it.
                   gen->challengeRowData.clear();
                   gen->runBatch(batch);
                   // The earlier lines go back in front, which keeps their indices unchanged for
                   // paging.
                   earlier.insert(earlier.end(), gen->challengeRowData.begin(), gen->challengeRowData.end());
                   gen->challengeRowData = std::move(earlier);
                   // A batch that added nothing leaves the size equal to before, which would be an
                   // index past the end, so the preview is left alone.
                   if (gen->challengeRowData.size() > before) gen->showLine(before);
               },
               colour::cream);
    }
}

}  // namespace scenes
