// The game's generated sounds: every name the game loads exists, and each clip is clean (level,
// DC, fades or seamless loop), deterministic and has the character its name promises.
// Set TIVOLAN_SOUND_DUMP=<folder> to also write every clip there as a WAV file to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/SoundAssets.h"
#include "platform/Synth.h"

using namespace engine;
using namespace engine::synth;

namespace {

enum class Kind { Contact, Effect, Loop, Music };

struct Expected {
    std::string name;
    Kind kind;
};

const std::vector<Expected>& expectedClips() {
    static const std::vector<Expected> list = [] {
        std::vector<Expected> v;
        for (int n = 0; n <= 24; ++n) {
            v.push_back({"sfx_puck_hits_edge_" + std::to_string(n), Kind::Contact});
            v.push_back({"sfx_puck_hits_puck_" + std::to_string(n), Kind::Contact});
            v.push_back({"sfx_striker_hits_puck_" + std::to_string(n), Kind::Contact});
        }
        for (int n = 1; n <= 4; ++n) v.push_back({"sfx_striker_shoot_" + std::to_string(n), Kind::Contact});
        for (const char* n : {"sfx_goal", "sfx_foul", "obstacle"}) v.push_back({n, Kind::Contact});
        for (const char* n : {"music_background", "music_drum", "music_endgame", "music_results"}) v.push_back({n, Kind::Music});
        for (const char* n : {"sfx_loseRain", "sfx_TimeRunningOut", "OpponentFinding"}) v.push_back({n, Kind::Loop});
        for (const char* n :
             {"sfx_WinMusic", "mWin", "sfx_TurnChange", "sfx_cardplace", "sfx_coinsCollected", "coin_sfx_1",
              "sfx_starEarned1", "sfx_starEarned2", "sfx_starEarned3", "sfx_streak2", "cheer_happyword", "cheer_foul",
              "sfx2_won", "sfx2_levelfail", "sfx2_queenpotted", "sfx2_queencovered", "sfx2_levelstart", "sfx2_gameover",
              "sfx2_button2", "sfx2_buttonClick", "sfx_chatOpen", "chat_sound", "MatchMakingStart", "OpponentFound"})
            v.push_back({n, Kind::Effect});
        return v;
    }();
    return list;
}

bool loops(Kind k) { return k == Kind::Loop || k == Kind::Music; }

class SoundAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resources_ = std::make_unique<Resources>();
        registerSoundAssets(*resources_);
        for (const Expected& e : expectedClips()) {
            ClipPtr clip = resources_->loadClip("Sounds/" + e.name);
            if (clip) signals_.emplace(e.name, fromClip(*clip));
        }
    }
    static void TearDownTestSuite() {
        resources_.reset();
        signals_.clear();
    }
    static const Signal& sound(const std::string& name) {
        auto it = signals_.find(name);
        if (it == signals_.end()) {
            ADD_FAILURE() << "no clip " << name;
            static const Signal empty;
            return empty;
        }
        return it->second;
    }
    static ClipPtr clip(const std::string& name) { return resources_->loadClip("Sounds/" + name); }

    static std::unique_ptr<Resources> resources_;
    static std::map<std::string, Signal> signals_;  // the clips as float signals, for measuring
};

std::unique_ptr<Resources> SoundAssets::resources_;
std::map<std::string, Signal> SoundAssets::signals_;

std::span<const float> part(const Signal& s, float from, float seconds) {
    std::size_t a = s.indexAt(from), n = std::min(s.size() - a, std::size_t(seconds * float(s.rate)));
    return std::span<const float>(s.samples).subspan(a, n);
}

float pitchAt(const Signal& s, float at, float lo, float hi) { return pitchHz(part(s, at, 0.06f), s.rate, lo, hi); }

// Time from the start until the sound first reaches half its peak.
float attackSeconds(const Signal& s) {
    float half = 0.5f * peakOf(s.samples);
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) >= half) return float(i) / float(s.rate);
    return s.duration();
}

// Separate bursts of sound: 5 ms windows within belowPeakDb of the peak, split by quieter gaps.
int countBursts(const Signal& s, float belowPeakDb) {
    const std::size_t w = std::size_t(0.005f * float(s.rate));
    const float limit = peakOf(s.samples) * dbToGain(-belowPeakDb);
    int bursts = 0;
    bool in = false;
    for (std::size_t a = 0; a + w <= s.size(); a += w) {
        bool loud = peakOf(std::span<const float>(s.samples).subspan(a, w)) > limit;
        if (loud && !in) ++bursts;
        in = loud;
    }
    return bursts;
}

// n samples of a loop from a position, wrapping at both ends.
std::vector<float> loopPart(const Signal& s, long from, std::size_t n) {
    const long size = long(s.size());
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = s.samples[std::size_t(((from + long(i)) % size + size) % size)];
    return v;
}

// How alike the spectra just before and just after a point of a loop are (cosine, 0..1, below 8.6 kHz).
float continuityAt(const Signal& s, long at) {
    constexpr std::size_t w = 1024;
    std::vector<float> a = magnitudeSpectrum(loopPart(s, at - long(w), w), w);
    std::vector<float> b = magnitudeSpectrum(loopPart(s, at, w), w);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t k = 1; k < 200; ++k) {
        ab += double(a[k]) * b[k];
        aa += double(a[k]) * a[k];
        bb += double(b[k]) * b[k];
    }
    return aa > 1e-12 && bb > 1e-12 ? float(ab / std::sqrt(aa * bb)) : 1.0f;
}

}  // namespace

TEST_F(SoundAssets, EveryClipTheGameLoadsIsRegisteredAndMade) {
    for (const Expected& e : expectedClips()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(resources_->hasClip("Sounds/" + e.name));
        ClipPtr c = clip(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, "Sounds/" + e.name);
        EXPECT_EQ(c->sampleRate, 44100);
        EXPECT_GE(c->length(), 0.03f);
        EXPECT_LE(c->length(), e.kind == Kind::Music ? 90.0f : 30.0f);
        EXPECT_EQ(c, clip(e.name));  // made once, then cached
    }
    // And nothing beyond them.
    std::vector<std::string> names = assets::soundAssetNames();
    EXPECT_EQ(names.size(), expectedClips().size());
}

TEST_F(SoundAssets, UnknownNamesYieldNothing) {
    for (const char* name : {"Sounds/sfx_puck_hits_edge_25", "Sounds/sfx_striker_shoot_5", "Sounds/sfx_starEarned4",
                             "Sounds/nothing", "sfx_goal", "Sounds/", "Sounds/SFX_GOAL"}) {
        EXPECT_FALSE(resources_->hasClip(name)) << name;
        EXPECT_EQ(resources_->loadClip(name), nullptr) << name;
    }
}

TEST_F(SoundAssets, LevelsLeaveHeadroomAndNothingClips) {
    for (const Expected& e : expectedClips()) {
        SCOPED_TRACE(e.name);
        ClipPtr c = clip(e.name);
        ASSERT_NE(c, nullptr);
        int maxAbs = 0;
        for (std::int16_t v : c->samples) maxAbs = std::max(maxAbs, std::abs(int(v)));
        const float peakDb = gainToDb(float(maxAbs) / 32767.0f);
        EXPECT_LT(maxAbs, 32767);  // never at full scale
        EXPECT_LE(peakDb, -1.0f);
        EXPECT_GE(peakDb, -14.0f);  // still clearly audible
        if (e.kind == Kind::Contact) {
            // Contacts sit near full scale; the game sets their loudness from the speed.
            EXPECT_NEAR(peakDb, -3.0f, 0.5f);
        }
        if (e.kind == Kind::Music) {
            EXPECT_LE(peakDb, -6.0f);  // music stays under the effects
        }
        EXPECT_NEAR(meanOf(sound(e.name).samples), 0.0f, 0.002f);  // no DC offset
    }
}

TEST_F(SoundAssets, OneShotsFadeInAndOut) {
    for (const Expected& e : expectedClips()) {
        if (loops(e.kind)) continue;
        SCOPED_TRACE(e.name);
        const Signal& s = sound(e.name);
        ASSERT_GT(s.size(), 16u);
        const float pk = peakOf(s.samples);
        EXPECT_LE(std::fabs(s[0]), 1.0f / 32767.0f);
        EXPECT_LE(std::fabs(s[s.size() - 1]), 1.0f / 32767.0f);
        // The first samples rise from silence rather than jump; the last have settled to silence.
        EXPECT_LE(peakOf(part(s, 0.0f, 4.0f / 44100.0f)), 0.2f * pk);
        EXPECT_LE(peakOf(std::span<const float>(s.samples).last(8)), 0.02f * pk);
    }
}

TEST_F(SoundAssets, LoopsJoinWithoutASeam) {
    for (const Expected& e : expectedClips()) {
        if (!loops(e.kind)) continue;
        SCOPED_TRACE(e.name);
        const Signal& s = sound(e.name);
        ASSERT_GT(s.size(), 44100u / 2);
        const std::size_t n = s.size();
        // Across the join the wave steps no more than it does between its own neighbouring samples.
        const float seam = std::fabs(s[0] - s[n - 1]);
        const float around = std::max({std::fabs(s[1] - s[0]), std::fabs(s[n - 1] - s[n - 2]), 2.0f / 32767.0f});
        EXPECT_LE(seam, 2.0f * around);
        // A first play from silence starts without a step.
        EXPECT_LE(std::fabs(s[0]), 0.01f);
        // The loudness runs on through the join: no gap, no cut off tail.
        auto level = [](std::span<const float> x) { return std::max(-60.0f, gainToDb(rmsOf(x))); };
        const float before = level(std::span<const float>(s.samples).last(882));
        const float after = level(std::span<const float>(s.samples).first(882));
        EXPECT_NEAR(before, after, 6.0f);
        // The join sounds like any other moment of the loop: no voice stops dead there. Loops hold
        // their first event back a little, so the moments around the join are free of attacks.
        std::vector<float> elsewhere;
        for (long p = 11025; p + 11025 < long(n); p += 2205) elsewhere.push_back(continuityAt(s, p));
        std::sort(elsewhere.begin(), elsewhere.end());
        const float typical = elsewhere[elsewhere.size() / 20];
        for (long p = -882; p <= 2205; p += 110) EXPECT_GE(continuityAt(s, p), typical - 0.1f) << "at sample " << p;
    }
    EXPECT_NEAR(sound("sfx_loseRain").duration(), 6.0f, 1.0f);
    EXPECT_NEAR(sound("sfx_TimeRunningOut").duration(), 1.0f, 0.1f);
    EXPECT_NEAR(sound("OpponentFinding").duration(), 2.0f, 0.25f);
    // The menu's, the match's, the tense end's and the results' loops: a minute or more each, so
    // that a match does not hear the same bars over and over; and no two alike.
    const char* music[] = {"music_background", "music_drum", "music_endgame", "music_results"};
    for (std::size_t i = 0; i < std::size(music); ++i)
        for (std::size_t j = i + 1; j < std::size(music); ++j) {
            const float ca = spectralCentroid(sound(music[i]).samples, 44100), cb = spectralCentroid(sound(music[j]).samples, 44100);
            EXPECT_GT(std::fabs(ca - cb), 0.03f * std::max(ca, cb)) << music[i] << " and " << music[j] << " sound alike";
        }
    for (const char* m : music) {
        EXPECT_GE(sound(m).duration(), 60.0f) << m;
        EXPECT_LE(sound(m).duration(), 90.0f) << m;
        // Music is steady: no stretch of the loop falls silent or jumps out.
        const Signal& s = sound(m);
        const float overall = rmsOf(s.samples);
        for (float t = 0.0f; t + 1.0f <= s.duration(); t += 1.0f) {
            float r = rmsOf(part(s, t, 1.0f));
            EXPECT_GT(r, overall * 0.35f) << m << " at " << t;
            EXPECT_LT(r, overall * 2.0f) << m << " at " << t;
        }
    }
}

TEST_F(SoundAssets, SameNameAlwaysGivesTheSameSamples) {
    // A second set, made in the opposite order: a clip depends on its name only.
    Resources again;
    registerSoundAssets(again);
    const auto& list = expectedClips();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        ClipPtr a = clip(it->name), b = again.loadClip("Sounds/" + it->name);
        ASSERT_NE(b, nullptr) << it->name;
        EXPECT_EQ(a->samples, b->samples) << it->name;
    }
}

TEST_F(SoundAssets, NeighbouringPiecesSoundDifferent) {
    for (const char* family : {"sfx_puck_hits_edge_", "sfx_puck_hits_puck_", "sfx_striker_hits_puck_"}) {
        for (int n = 0; n < 24; ++n) {
            const Signal& lower = sound(family + std::to_string(n));
            const Signal& higher = sound(family + std::to_string(n + 1));
            SCOPED_TRACE(family + std::to_string(n));
            EXPECT_NE(lower.samples, higher.samples);
            // Not just other noise: the piece's pitch moves.
            float a = dominantHz(lower.samples, lower.rate), b = dominantHz(higher.samples, higher.rate);
            EXPECT_GT(std::fabs(a - b) / std::min(a, b), 0.02f) << a << " " << b;
        }
    }
}

TEST_F(SoundAssets, ContactsAreShortStrikesOfTheRightMaterial) {
    for (int n = 0; n <= 24; ++n) {
        const std::string i = std::to_string(n);
        const Signal& edge = sound("sfx_puck_hits_edge_" + i);
        const Signal& puck = sound("sfx_puck_hits_puck_" + i);
        const Signal& striker = sound("sfx_striker_hits_puck_" + i);
        SCOPED_TRACE(i);
        for (const Signal* s : {&edge, &puck, &striker}) {
            EXPECT_LT(attackSeconds(*s), 0.002f);  // struck, not swelled
            EXPECT_LT(s->duration(), 0.3f);
        }
        // Man on man is the sharpest and shortest click; the striker's is fuller and lower; the
        // wooden cushion is a dull knock.
        EXPECT_LT(puck.duration(), striker.duration());
        EXPECT_LT(dominantHz(striker.samples, 44100), dominantHz(puck.samples, 44100));
        EXPECT_GT(dominantHz(puck.samples, 44100), 1500.0f);
        EXPECT_LT(dominantHz(edge.samples, 44100), 400.0f);
        EXPECT_LT(spectralCentroid(edge.samples, 44100), 1000.0f);
        EXPECT_LT(spectralCentroid(edge.samples, 44100), spectralCentroid(striker.samples, 44100));
        EXPECT_LT(spectralCentroid(striker.samples, 44100), spectralCentroid(puck.samples, 44100));
    }
    for (int v = 1; v <= 4; ++v) {
        const Signal& shot = sound("sfx_striker_shoot_" + std::to_string(v));
        EXPECT_LT(attackSeconds(shot), 0.003f);
        EXPECT_LT(shot.duration(), 0.2f);
        if (v > 1) {
            EXPECT_NE(shot.samples, sound("sfx_striker_shoot_" + std::to_string(v - 1)).samples);
        }
    }
    // The metal obstacle rings brighter and longer than a wooden knock.
    const Signal& metal = sound("obstacle");
    EXPECT_LT(attackSeconds(metal), 0.002f);
    EXPECT_GT(dominantHz(metal.samples, 44100), 800.0f);
    EXPECT_GT(metal.duration(), sound("sfx_puck_hits_edge_0").duration());
    // A pocketed man: a soft, low thud.
    const Signal& pot = sound("sfx_goal");
    EXPECT_LT(dominantHz(pot.samples, 44100), 200.0f);
    EXPECT_LT(spectralCentroid(pot.samples, 44100), 800.0f);
}

TEST_F(SoundAssets, MelodicClipsMoveTheWayTheyShould) {
    // The "uh-oh" of a pocketed striker: low, and the second syllable is lower.
    const Signal& foul = sound("sfx_foul");
    float uh = pitchAt(foul, 0.05f, 80.0f, 500.0f), oh = pitchAt(foul, 0.5f, 80.0f, 500.0f);
    EXPECT_LT(uh, 260.0f);
    EXPECT_LT(oh, uh * 0.85f);
    // Level failed and game over fall; the combo arpeggio climbs.
    const Signal& fail = sound("sfx2_levelfail");
    EXPECT_LT(pitchAt(fail, 0.9f, 100.0f, 1000.0f), pitchAt(fail, 0.05f, 100.0f, 1000.0f) * 0.8f);
    const Signal& over = sound("sfx2_gameover");
    EXPECT_LT(pitchAt(over, 1.5f, 80.0f, 600.0f), pitchAt(over, 0.1f, 80.0f, 600.0f) * 0.9f);
    const Signal& combo = sound("sfx_streak2");
    EXPECT_GT(dominantHz(part(combo, 0.23f, 0.1f), 44100, 300.0f, 5000.0f),
              1.8f * dominantHz(part(combo, 0.0f, 0.05f), 44100, 300.0f, 5000.0f));
    // Stars rise: the third is the highest.
    float s1 = pitchAt(sound("sfx_starEarned1"), 0.01f, 300.0f, 3000.0f);
    float s2 = pitchAt(sound("sfx_starEarned2"), 0.01f, 300.0f, 3000.0f);
    float s3 = pitchAt(sound("sfx_starEarned3"), 0.01f, 300.0f, 3000.0f);
    EXPECT_GT(s1, 300.0f);
    EXPECT_GT(s2, s1 * 1.05f);
    EXPECT_GT(s3, s2 * 1.05f);
    // The turn chime: two notes, the second higher.
    const Signal& chime = sound("sfx_TurnChange");
    EXPECT_GT(dominantHz(part(chime, 0.3f, 0.1f), 44100, 300.0f, 2000.0f),
              dominantHz(part(chime, 0.0f, 0.1f), 44100, 300.0f, 2000.0f) * 1.2f);
    EXPECT_NEAR(sound("sfx_WinMusic").duration(), 3.0f, 0.5f);
}

TEST_F(SoundAssets, RhythmicLoopsHaveTheirBeats) {
    EXPECT_EQ(countBursts(sound("sfx_TimeRunningOut"), 20.0f), 2);  // tick and tock
    EXPECT_EQ(countBursts(sound("OpponentFinding"), 6.0f), 4);      // four blips over their echoes
    const Signal& rain = sound("sfx_loseRain");
    EXPECT_EQ(pitchHz(part(rain, 1.0f, 0.1f), rain.rate, 80.0f, 2000.0f), 0.0f);  // noise, no tone
    EXPECT_GT(spectralCentroid(rain.samples, rain.rate), 800.0f);
}

TEST_F(SoundAssets, DumpsWavFilesWhenAsked) {
    const char* dir = std::getenv("TIVOLAN_SOUND_DUMP");
    if (!dir || !*dir) GTEST_SKIP() << "set TIVOLAN_SOUND_DUMP=<folder> to write the clips as WAV files";
    std::filesystem::create_directories(dir);
    for (const Expected& e : expectedClips()) {
        const std::string path = std::string(dir) + "/" + e.name + ".wav";
        EXPECT_TRUE(writeWav(path, *clip(e.name))) << path;
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * clip(e.name)->samples.size());
    }
}
