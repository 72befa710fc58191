// The computer's level on the computer's view: three buttons under the game type.
#include "menus/widgets/ButtonBase.h"
#include "menus/home/ComputerLevelSwitch.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace scenes::menu {

void computerLevelRow(Scene& s, Transform* parent, float y) {
    const Vec2 top{0.5f, 0.0f};
    label(s, "ComputerLevelCaption", parent, "Computer", 42, colour::muted, top, {0, y - 90}, {800, 60});
    auto* sw = parent->gameObject()->addComponent<ComputerLevelSwitch>();
    const struct {
        const char* name;
        AI_LEVEL level;
        float x;
    } buttons[] = {{"ClassicButton", AI_LEVEL::CLASSIC, -310}, {"ClubButton", AI_LEVEL::CLUB, 0},
                   {"ChampionButton", AI_LEVEL::CHAMPION, 310}};
    for (int i = 0; i < 3; ++i) {
        AI_LEVEL level = buttons[i].level;
        ButtonBase* b = button(s, buttons[i].name, parent, ComputerLevel::nameOf(level), top, {buttons[i].x, y}, {290, 110},
                               colour::gold, [sw, level] { sw->select(level); });
        sw->levelBg[i] = b->getComponent<Image>();
        sw->levelText[i] = b->transform()->find("Text")->gameObject()->getComponent<Text>();
    }
    sw->selectedColor = colour::gold;
    sw->idleColor = Color::rgb8(112, 76, 50);
    sw->selectedTextColor = colour::ink;
    sw->idleTextColor = colour::muted;
}

}  // namespace scenes::menu
