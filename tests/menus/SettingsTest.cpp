// The music, sound and vibration switches.
#include "MenuTestSupport.h"

#include <filesystem>

#include "menus/profile/SettingsManager.h"
#include "platform/Time.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

using namespace engine;
using namespace menutest;

namespace {

// Taps the settings switches and checks that the stored flag, the off mark on the switch and the
// menu music stay in step. The tests cover the settings view, a pause panel built for the purpose,
// and a restart over a store on disk. Flags are strings, with "1" for on, and live in the
// preferences, so a test can set one before the start or read it after a tap. This lookup gives
// null when no switches are found, so callers assert on it and look it up again after a new start.
SettingsManager* settingsOf(Engine& e) {
    GameObject* g = e.findObject("SettingsSwitches");
    return g ? g->getComponent<SettingsManager>() : nullptr;
}

// True when the player's current clip is the menu loop; a missing player or another clip counts as
// not playing.
bool musicLoopPlaying(const UI_Manager* ui) { return ui->music && ui->music->playing() == ui->menuMusic; }

}  // namespace

TEST_F(MenuFixture, MusicTappedTwiceIsOnAgainAndTheMenuMusicFollows) {
    startHome();
    ASSERT_TRUE(musicLoopPlaying(ui()));
    const SoundRecord& first = engine->soundLog().front();
    EXPECT_EQ(first.clip, "Sounds/music_background");
    EXPECT_TRUE(first.loop);
    run(2.0f);  // faded in
    // Two seconds are enough for the fade to reach its full level, 0.2.
    EXPECT_FLOAT_EQ(ui()->music->levelOf(ui()->menuMusic), 0.2f);

    tap("Settings");
    run(0.8f);
    SettingsManager* sm = settingsOf(*engine);
    ASSERT_NE(sm, nullptr);
    for (GameObject* off : {sm->musicOff, sm->sfxOff, sm->vibrateOff}) EXPECT_FALSE(shown(off));

    tap("Music");
    // The "?" fallback tells a key that was never written from one stored as "0".
    EXPECT_EQ(Prefs::getString("settings_music", "?"), "0");
    EXPECT_TRUE(shown(sm->musicOff));
    // The test runs no time between the tap and this check, so the loop must stop with the tap
    // itself, not after a fade.
    EXPECT_FALSE(musicLoopPlaying(ui()));
    tap("Music");
    EXPECT_EQ(Prefs::getString("settings_music", "?"), "1");
    EXPECT_FALSE(shown(sm->musicOff));
    EXPECT_TRUE(musicLoopPlaying(ui()));

    // Sound effects, vibration and the aim guide only flip their own flag.
    EXPECT_FALSE(shown(sm->aimGuideOff));  // the aim guide is on from the start
    tap("Sound");
    tap("Vibration");
    tap("Aim guide");
    EXPECT_EQ(Prefs::getString("settings_sfx", "?"), "0");
    EXPECT_EQ(Prefs::getString("settings_vibrate", "?"), "0");
    EXPECT_EQ(Prefs::getString("settings_aimguide", "?"), "0");
    // The three other taps must leave the music flag as it was.
    EXPECT_EQ(Prefs::getString("settings_music", "?"), "1");
    EXPECT_TRUE(shown(sm->sfxOff));
    EXPECT_TRUE(shown(sm->vibrateOff));
    EXPECT_TRUE(shown(sm->aimGuideOff));
    tap("Aim guide");
    EXPECT_EQ(Prefs::getString("settings_aimguide", "?"), "1");
    EXPECT_FALSE(shown(sm->aimGuideOff));
}

TEST_F(MenuFixture, AStoredFlagOtherThanOneReadsAsOffAndOneTapTurnsItOn) {
    // Only the exact text "1" means on. "01" and " 1" would pass if the value were parsed as a
    // number, and "true" if it were read as a word.
    for (const char* stored : {"0", "", "true", "yes", "01", " 1"}) {
        SCOPED_TRACE(std::string("stored \"") + stored + "\"");
        // Each pass ends with the flag at "1", so the next value is written before the menu starts
        // again.
        Prefs::setString("settings_sfx", stored);
        startHome();
        tap("Settings");
        run(0.5f);
        SettingsManager* sm = settingsOf(*engine);
        ASSERT_NE(sm, nullptr);
        EXPECT_TRUE(shown(sm->sfxOff));
        tap("Sound");
        EXPECT_EQ(Prefs::getString("settings_sfx", "?"), "1");
        EXPECT_FALSE(shown(sm->sfxOff));
        key("escape");
        run(0.3f);
    }
}

TEST_F(MenuFixture, NoMenuMusicWhileItsFlagIsOff) {
    Prefs::setString("settings_music", "0");
    startHome();
    EXPECT_FALSE(musicLoopPlaying(ui()));
    // The log may be empty, and front() on an empty container is undefined, so emptiness is tested
    // first.
    EXPECT_TRUE(engine->soundLog().empty() || engine->soundLog().front().clip != "Sounds/music_background");
}

TEST_F(MenuFixture, PausePanelSwitchesShowTheFlagsAsTheyAreWhenShown) {
    startHome();
    engine->registerScene("Panel", [](Scene& s) {
        GameObject* canvas = scenes::makeCanvas(s, "PauseCanvas");
        GameObject* panel = scenes::makePanel(s, "Paused", canvas->transform(), {0, 0, 0, 0.5f});
        scenes::buildSettingsSwitches(s, panel->transform());
        // Hidden from the start, so the flag can change between building the switches and showing
        // them.
        panel->setActive(false);
    });
    // As during a match: the menu canvas and the top bar are away.
    ui()->hideMainCanvas();
    hub()->hideBottomBar();
    start("Panel");
    // Changed after the scene has started but before the panel is shown: switches that read their
    // flags only when built would miss it.
    Prefs::setString("settings_vibrate", "0");
    find("PauseCanvas")->transform()->find("Paused")->gameObject()->setActive(true);
    SettingsManager* sm = settingsOf(*engine);
    ASSERT_NE(sm, nullptr);
    run(0.2f);
    EXPECT_TRUE(shown(sm->vibrateOff));
    EXPECT_FALSE(shown(sm->musicOff));
    tap("Vibration");
    EXPECT_EQ(Prefs::getString("settings_vibrate", "?"), "1");
}

namespace {
// The same game over a store on disk that can be closed and opened again.
class SettingsOnDisk : public MenuFixture {
protected:
    // The process id in the file name keeps parallel runs apart, and removing the file first gives
    // each test an empty store. The fixture keeps ownership in disk and hands out a plain pointer,
    // so disk must outlive its users.
    PreferenceStore* store() override {
        path = (std::filesystem::temp_directory_path() /
                ("tivolan-settings-" + std::to_string(::getpid()) + ".db"))
                   .string();
        std::filesystem::remove(path);
        std::string warning;
        disk = SqlitePreferenceStore::open(path, warning);
        return disk.get();
    }
    // The base fixture is taken down while the store is still open. The store is then closed
    // before its file is removed.
    void TearDown() override {
        MenuFixture::TearDown();
        disk.reset();
        std::filesystem::remove(path);
    }
    // Mimics closing and reopening the game. The engine goes first, then Prefs lets go of the
    // store before it is destroyed, so no pointer to it is left behind. LocalStorage is reset so
    // that values held in memory cannot pass for saved ones. The same file is then opened without
    // being removed, and installed before the new engine is made.
    void restart() {
        engine.reset();
        Prefs::install(nullptr);
        disk.reset();
        LocalStorage::resetForTests();
        std::string warning;
        disk = SqlitePreferenceStore::open(path, warning);
        ASSERT_TRUE(warning.empty()) << warning;
        Prefs::install(disk.get());
        makeEngine();
    }
    std::string path;
    std::unique_ptr<SqlitePreferenceStore> disk;
};
}  // namespace

TEST_F(SettingsOnDisk, TheSoundFlagSurvivesARestart) {
    startHome();
    tap("Settings");
    run(0.5f);
    tap("Sound");
    ASSERT_EQ(Prefs::getString("settings_sfx", "?"), "0");

    restart();
    startHome();
    // After restart() this value can only have come from the file.
    EXPECT_EQ(Prefs::getString("settings_sfx", "?"), "0");
    tap("Settings");
    run(0.5f);
    SettingsManager* sm = settingsOf(*engine);
    ASSERT_NE(sm, nullptr);
    EXPECT_TRUE(shown(sm->sfxOff));
    // The untouched music switch must still read as on, so the restart has not simply turned
    // everything off.
    EXPECT_FALSE(shown(sm->musicOff));
}
