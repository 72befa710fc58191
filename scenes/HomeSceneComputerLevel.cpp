// The computer's level on the computer's view: the level in force between an easier and a harder
// one, its rating and the player's under it.
#include "menus/widgets/ButtonBase.h"
#include "menus/home/ComputerLevelSwitch.h"
#include "progress/ProgressService.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace scenes::menu {

void computerLevelRow(Scene& s, Transform* parent, float y) {
    const Vec2 top{0.5f, 0.0f};
    label(s, "ComputerLevelCaption", parent, "Computer", 42, colour::muted, top, {0, y - 90}, {800, 60});
    auto* sw = parent->gameObject()->addComponent<ComputerLevelSwitch>();
    sw->easier = button(s, "EasierButton", parent, "<", top, {-380, y}, {150, 110}, colour::woodLight,
                        [sw] { sw->step(-1); }, colour::cream);
    sw->harder = button(s, "HarderButton", parent, ">", top, {380, y}, {150, 110}, colour::woodLight,
                        [sw] { sw->step(+1); }, colour::cream);
    Image* plate = box(s, "ComputerLevel", parent, colour::gold, top, {0, y}, {560, 110}, 55);
    sw->levelName = label(s, "Name", plate->transform(), "", 46, colour::ink, {0.5f, 0.5f}, {0, 0}, {540, 100},
                          TextAlign::Center, true);
    sw->levelNote = label(s, "ComputerLevelNote", parent, "", 32, colour::muted, top, {0, y + 80}, {900, 46});
    sw->playerRating = [] { return ProgressService::instance().rating(); };
}

}  // namespace scenes::menu
