#pragma once
// The menu's building blocks and the parts of the long-lived menu, shared by the home scene, the
// results scene and the match's pause panel.
#include <functional>
#include <string>

#include "platform/Components.h"
#include "platform/UI.h"

class ButtonBase;
class DataManager;
class PopupManager;
class SettingsManager;
class UI_Manager;

namespace scenes::menu {

// Colours of the menus: dark warm wood with gold.
namespace colour {
inline constexpr engine::Color background = engine::Color::rgb8(34, 20, 14);
inline constexpr engine::Color wood = engine::Color::rgb8(120, 72, 38);
inline constexpr engine::Color woodDark = engine::Color::rgb8(74, 42, 24);
inline constexpr engine::Color woodLight = engine::Color::rgb8(160, 104, 58);
inline constexpr engine::Color card = engine::Color::rgb8(62, 38, 24, 235);
inline constexpr engine::Color gold = engine::Color::rgb8(240, 190, 80);
inline constexpr engine::Color goldLight = engine::Color::rgb8(255, 222, 140);
inline constexpr engine::Color cream = engine::Color::rgb8(250, 236, 208);
inline constexpr engine::Color muted = engine::Color::rgb8(206, 176, 140);
inline constexpr engine::Color ink = engine::Color::rgb8(52, 30, 16);
inline constexpr engine::Color green = engine::Color::rgb8(86, 176, 92);
inline constexpr engine::Color red = engine::Color::rgb8(214, 84, 64);
inline constexpr engine::Color field = engine::Color::rgb8(36, 22, 14);
inline constexpr engine::Color dim = engine::Color(0, 0, 0, 0.68f);
}  // namespace colour

// Top-left anchored placement inside the parent: `pos` is the element's centre in canvas units
// from the parent's anchor point.
engine::GameObject* element(engine::Scene& s, const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                            engine::Vec2 pos, engine::Vec2 size);
engine::GameObject* stretched(engine::Scene& s, const std::string& name, engine::Transform* parent);
// A 1080 x 1920 column in the middle of its parent: screens laid out for the reference size stay
// centred on taller or wider windows.
engine::GameObject* column(engine::Scene& s, const std::string& name, engine::Transform* parent);
engine::Image* image(engine::Scene& s, const std::string& name, engine::Transform* parent, const std::string& sprite,
                     engine::Color c, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
engine::Image* box(engine::Scene& s, const std::string& name, engine::Transform* parent, engine::Color c,
                   engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, int radius = 40, bool shaded = true);
engine::Text* label(engine::Scene& s, const std::string& name, engine::Transform* parent, const std::string& text,
                    float fontSize, engine::Color c, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                    engine::TextAlign align = engine::TextAlign::Center, bool bold = false);
// A shaded button with its caption as its first child (what `tap-text` reads).
ButtonBase* button(engine::Scene& s, const std::string& name, engine::Transform* parent, const std::string& caption,
                   engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color c,
                   std::function<void()> onClick, engine::Color textColour = colour::ink, const std::string& icon = "");
// A popup: a dimmed full-screen root that takes every touch, and its card "Bg".
engine::GameObject* popup(engine::Scene& s, const std::string& name, engine::Transform* parent, engine::Vec2 cardSize,
                          engine::GameObject** bg);
engine::InputField* nameField(engine::Scene& s, const std::string& name, engine::Transform* parent,
                              const std::string& placeholder, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// A row with its caption and an ON / OFF switch that `toggle` runs; returns the "OFF" cover, shown
// while the choice is off.
engine::GameObject* switchRow(engine::Scene& s, engine::Transform* parent, const std::string& caption, engine::Vec2 anchor,
                              engine::Vec2 pos, engine::Vec2 size, std::function<void()> toggle);
// Picture and canvas of a scene's background.
void background(engine::Scene& s);

// The data hub, the UI_Manager and the long-lived menu canvases, made once per run. `inHome`:
// built by the home scene (else the menu starts hidden, as it is during a match).
struct MenuHandles {
    DataManager* hub = nullptr;
    UI_Manager* ui = nullptr;
    PopupManager* popups = nullptr;
};
MenuHandles ensureMenus(engine::Scene& s, bool inHome);

// Parts of the long-lived menu (HomeSceneViews.cpp, HomeScenePopups.cpp).
struct Menu {
    UI_Manager* ui = nullptr;
    DataManager* dm = nullptr;
    engine::GameObject* mainCanvas = nullptr;
    engine::GameObject* topCanvas = nullptr;
    engine::GameObject* overlay = nullptr;
    PopupManager* popups = nullptr;
    ButtonBase* rewardsButton = nullptr;  // on the home view; the rewards, made later, wire it
    // The home view's two bands, side by side on a wide screen: the emblem with the rewards and
    // shop buttons, and the ways to play.
    engine::Transform* homeHero = nullptr;
    engine::Transform* homePlay = nullptr;
};
void buildTopBar(engine::Scene& s, Menu& m);
void buildMainMenu(engine::Scene& s, Menu& m);
void buildViews(engine::Scene& s, Menu& m);
void buildShop(engine::Scene& s, Menu& m);  // HomeSceneShop.cpp, with its button on the home view
void buildBottomBar(engine::Scene& s, Menu& m);
void buildPopups(engine::Scene& s, Menu& m);
void buildTutorial(engine::Scene& s, Menu& m);
void buildHowToPages(engine::Scene& s, Menu& m);
// The computer's level, three buttons centred at canvas height `y` of the parent (HomeSceneComputerLevel.cpp).
void computerLevelRow(engine::Scene& s, engine::Transform* parent, float y);
void buildRewards(engine::Scene& s, Menu& m);
void buildLevelViews(engine::Scene& s, Menu& m);  // HomeSceneLevels.cpp
// The rooms and the finding-opponent screen; the connection watch (HomeSceneOnline.cpp).
void buildOnline(engine::Scene& s, Menu& m);
void buildConnectionWatch(engine::Scene& s, Menu& m);

}  // namespace scenes::menu
