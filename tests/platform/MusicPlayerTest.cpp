// The music's cross-fades, on a real engine with its silent device, the clock stepped.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/MusicPlayer.h"
#include "platform/Time.h"

using namespace engine;

namespace {

constexpr float kMusicTick = 1.0f / 60.0f;

ClipPtr loopNamed(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(44100, 0);
    return c;
}

struct Music : ::testing::Test {
    Engine engine{Engine::Config{540, 960}};
    MusicPlayer* music = nullptr;
    ClipPtr menu = loopNamed("menu"), match = loopNamed("match");
    void SetUp() override {
        engine.registerScene("A", [this](Scene& s) {
            GameObject* g = s.createObject("Music");
            GameObject::dontDestroyOnLoad(g);
            music = g->addComponent<MusicPlayer>();
        });
        engine.registerScene("B", [](Scene&) {});
        engine.loadScene("A");
        engine.tick(kMusicTick);
    }
    void run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / kMusicTick)); ++i) engine.tick(kMusicTick);
    }
    int starts(const std::string& clip) {
        int n = 0;
        for (const SoundRecord& r : engine.soundLog()) n += r.clip == clip;
        return n;
    }
};

}  // namespace

TEST_F(Music, ALoopFadesInAndTheNextCrossFadesFromItAcrossAScene) {
    music->play(menu, 0.2f);
    EXPECT_EQ(music->playing(), menu);
    run(0.75f);
    EXPECT_NEAR(music->levelOf(menu), 0.1f, 0.01f);
    run(1.0f);
    EXPECT_FLOAT_EQ(music->levelOf(menu), 0.2f);

    engine.loadScene("B");  // the player outlasts the scene
    run(0.1f);
    music->play(match, 0.2f);
    EXPECT_EQ(music->playing(), match);
    run(0.75f);
    EXPECT_NEAR(music->levelOf(menu), 0.1f, 0.01f);  // halfway: both sound
    EXPECT_NEAR(music->levelOf(match), 0.1f, 0.01f);
    run(1.0f);
    EXPECT_EQ(music->levelOf(menu), 0.0f);
    EXPECT_FLOAT_EQ(music->levelOf(match), 0.2f);

    // The loop playing is not started again; going back to the first fades it in afresh.
    music->play(match, 0.2f);
    EXPECT_EQ(starts("match"), 1);
    music->play(menu, 0.2f);
    run(0.5f);
    music->play(match, 0.2f);  // changed its mind halfway: the match's loop comes back from where it was
    EXPECT_EQ(starts("match"), 1);
    run(2.0f);
    EXPECT_FLOAT_EQ(music->levelOf(match), 0.2f);
    EXPECT_EQ(music->levelOf(menu), 0.0f);
}

TEST_F(Music, StopFadesOutAndAPausedGameStillFades) {
    music->play(menu, 0.2f, 0.0f);
    EXPECT_FLOAT_EQ(music->levelOf(menu), 0.2f);
    Time::timeScale = 0;
    music->stop(1.0f);
    EXPECT_EQ(music->playing(), nullptr);
    run(1.1f);
    Time::timeScale = 1;
    EXPECT_EQ(music->levelOf(menu), 0.0f);
    EXPECT_FALSE(music->animates());
}
