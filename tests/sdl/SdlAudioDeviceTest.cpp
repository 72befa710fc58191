// The mixer on SDL's dummy audio driver, which plays to nowhere in real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backends/sdl/SdlAudioDevice.h"

using namespace engine;

namespace {

// A constant tone, since the tests ask just whether a voice plays. The sample count is cut to a
// whole number: 0.05 s at 22050 gives 1102.
ClipPtr clip(float seconds, int rate = 44100) {
    auto c = std::make_shared<AudioClip>();
    c->name = "Sounds/test";
    c->sampleRate = rate;
    c->samples.assign(std::size_t(seconds * float(rate)), 1000);
    return c;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the device is created, because SDL reads the variable when it opens
        // audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = createSdlAudioDevice(error);
        // A machine without even the dummy driver skips these tests instead of failing them.
        if (!device) GTEST_SKIP() << "no audio device with the dummy driver: " << error;
    }
    std::string error;
    std::unique_ptr<AudioDevice> device;
};

TEST_F(SdlAudio, LoopingVoicePlaysUntilStopped) {
    ClipPtr hum = clip(0.05f, 22050);  // far shorter than the test: only looping keeps it going
    VoiceId loop = device->play(hum, 0.5f, true);
    ASSERT_NE(loop, kNoVoice);
    EXPECT_TRUE(device->isPlaying(loop));
    device->setVolume(loop, 0.2f);
    EXPECT_TRUE(device->isPlaying(loop));
    device->stop(loop);
    EXPECT_FALSE(device->isPlaying(loop));
    device->stop(loop);  // twice is harmless

    VoiceId a = device->play(hum, 1.0f, true);
    // Ten seconds outlast the test, so after stopAll it is the stop, not the clip's end, that
    // silences this voice.
    VoiceId b = device->play(clip(10), 1.0f, false);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->isPlaying(a));
    EXPECT_TRUE(device->isPlaying(b));
    device->stopAll();
    EXPECT_FALSE(device->isPlaying(a));
    EXPECT_FALSE(device->isPlaying(b));
}

TEST_F(SdlAudio, ManyOneShotsTakeOverTheOldestButNeverALoop) {
    ClipPtr music = clip(0.1f);
    ClipPtr hit = clip(10);  // long enough never to end by itself during the test
    VoiceId loop = device->play(music, 1.0f, true);
    std::vector<VoiceId> shots;
    // With 32 channels and one held by the loop, 31 shots fit. The other 9 each take over the
    // oldest shot, so the first 9 end and 31 still play.
    for (int i = 0; i < 40; ++i) shots.push_back(device->play(hit, 0.3f, false));
    for (VoiceId v : shots) ASSERT_NE(v, kNoVoice);
    EXPECT_TRUE(device->isPlaying(loop));
    EXPECT_FALSE(device->isPlaying(shots.front()));  // taken over
    EXPECT_TRUE(device->isPlaying(shots.back()));
    int playing = 0;
    for (VoiceId v : shots) playing += device->isPlaying(v) ? 1 : 0;
    EXPECT_EQ(playing, 31);  // every channel but the loop's
}

TEST_F(SdlAudio, NothingToPlayGivesNoVoice) {
    EXPECT_EQ(device->play(nullptr, 1.0f, false), kNoVoice);
    auto empty = std::make_shared<AudioClip>();
    EXPECT_EQ(device->play(empty, 1.0f, true), kNoVoice);
    // A copy of a good clip with samples in it, so the zero rate is the sole reason to refuse it.
    auto badRate = std::make_shared<AudioClip>(*clip(0.1f));
    badRate->sampleRate = 0;
    EXPECT_EQ(device->play(badRate, 1.0f, false), kNoVoice);
    EXPECT_FALSE(device->isPlaying(kNoVoice));
    // An id that was never handed out counts as not playing.
    EXPECT_FALSE(device->isPlaying(12345));
}

TEST_F(SdlAudio, AClipDroppedWhilePlayingPlaysOn) {
    ClipPtr shot = clip(10);
    VoiceId v = device->play(shot, 1.0f, false);
    // Drops the test's own reference while the voice is sounding, so the device must keep alive
    // what it still needs.
    shot.reset();
    // Converting another clip tidies away the conversions of dead clips, but not one still sounding.
    VoiceId w = device->play(clip(10, 48000), 1.0f, false);
    EXPECT_TRUE(device->isPlaying(v));
    EXPECT_TRUE(device->isPlaying(w));
}

TEST_F(SdlAudio, OnlyOneDeviceAtATime) {
    std::string second;
    EXPECT_FALSE(createSdlAudioDevice(second));
    EXPECT_FALSE(second.empty());
    // Destroying the first device frees the place for the next, so a replacement must be created
    // after the old one is gone.
    device.reset();
    auto again = createSdlAudioDevice(second);
    EXPECT_TRUE(again) << second;
}

// Not on the fixture, whose device would already be open and make creation fail for another
// reason.
TEST(SdlAudioOpen, NoDriverIsAnErrorNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(createSdlAudioDevice(error));
    EXPECT_FALSE(error.empty());
    // The environment belongs to the whole process, so the dummy driver is put back for whatever
    // runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
