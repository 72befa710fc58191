/*
 * Tests a sound synthesis library by rendering short signals and measuring them, so sounds are
 * judged by pitch, level, mean and spectrum, not against stored audio. Usually a silent buffer
 * from ofSeconds is filled sample by sample, the function under test changes it in place, and a
 * measurement is compared within a tolerance. Oscillators, filters and random generators carry
 * state from one sample to the next, so a fresh one is built wherever a clean start matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/Synth.h"

using namespace engine;
using namespace engine::synth;

namespace {

// One oscillator fills the whole buffer, so its phase runs on between samples. At amplitude 1 the
// RMS is 0.7071, the figure the filter test divides by.
Signal sine(float hz, float seconds, float amp = 1.0f) {
    Signal s = Signal::ofSeconds(seconds);
    Oscillator o(Wave::Sine);
    for (float& x : s.samples) x = amp * o.next(hz);
    return s;
}

}  // namespace

TEST(SynthRng, SameSeedSameSequenceAndValuesInRange) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        std::uint32_t va = a.next(), vb = b.next(), vc = c.next();
        EXPECT_EQ(va, vb);
        differs |= va != vc;
    }
    EXPECT_TRUE(differs);

    Rng r(7);
    double sum = 0.0;
    int counts[5] = {};
    for (int i = 0; i < 20000; ++i) {
        float u = r.uniform();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
        int k = r.below(5);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
        ++counts[k];
        float v = r.uniform(-3.0f, 2.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LT(v, 2.0f);
    }
    // The mean of 20000 uniform draws strays by about 0.002 and each count by about 57, so both
    // limits allow some five deviations; the fixed seed makes the result repeatable.
    EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
    for (int k : counts) EXPECT_NEAR(k, 4000, 300);
    EXPECT_EQ(hashName("sfx"), hashName("sfx"));
    EXPECT_NE(hashName("sfx_1"), hashName("sfx_2"));
}

TEST(SynthPitch, NotesAndLevels) {
    EXPECT_FLOAT_EQ(noteHz(69.0f), 440.0f);
    EXPECT_NEAR(noteHz(60.0f), 261.626f, 0.01f);
    EXPECT_NEAR(dbToGain(-6.0206f), 0.5f, 1e-4f);
    EXPECT_NEAR(gainToDb(0.5f), -6.0206f, 1e-3f);
    for (double t : {0.0, 0.1, 0.25, 0.3333, 0.77, 1.5, -0.2, 12.125})
        EXPECT_NEAR(sinTurns(t), std::sin(2.0 * 3.14159265358979 * t), 1e-5) << t;
}

TEST(SynthOscillator, EveryWaveIsInTuneAndBounded) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        Signal s = Signal::ofSeconds(0.5f);
        Oscillator o(w);
        for (float& x : s.samples) x = o.next(441.0f);
        EXPECT_NEAR(dominantHz(s.samples, s.rate), 441.0f, 2.0f) << int(w);
        EXPECT_NEAR(pitchHz(std::span<const float>(s.samples).first(4096), s.rate, 100.0f, 2000.0f), 441.0f, 1.0f);
        EXPECT_LE(peakOf(s.samples), 1.2f);
        // 441 Hz has a period of 100 samples, so 22050 samples end half a period over; the mean
        // comes close to zero but need not reach it.
        EXPECT_NEAR(meanOf(s.samples), 0.0f, 0.01f);
    }
}

TEST(SynthOscillator, BandLimitedSawHasLittleAliasing) {
    // A naive saw at 5 kHz folds strong partials back below the fundamental; polyBLEP keeps them low.
    Signal s = Signal::ofSeconds(0.37f);
    Oscillator o(Wave::Saw);
    for (float& x : s.samples) x = o.next(5000.0f);
    std::vector<float> mag = magnitudeSpectrum(s.samples, 16384);
    const float binHz = 44100.0f / 16384.0f;
    float fundamental = mag[std::size_t(5000.0f / binHz)];
    float below = 0.0f;
    // A true saw has nothing below its fundamental, while a folded partial can land there: the
    // eighth, at 40 kHz, folds to 44.1 - 40 = 4.1 kHz. The range stops at 4500 Hz to keep clear of
    // the fundamental's own spread.
    for (std::size_t k = std::size_t(100.0f / binHz); k < std::size_t(4500.0f / binHz); ++k) below = std::max(below, mag[k]);
    EXPECT_LT(below, fundamental * 0.1f);
}

TEST(SynthPluck, IsInTuneAndDecaysOnTime) {
    for (float hz : {110.0f, 293.66f, 880.0f, 1318.5f}) {
        Rng rng(1);
        Pluck p(hz, 1.0f, 0.5f, rng);
        Signal s = Signal::ofSeconds(1.5f);
        p.render(s.samples);
        std::span<const float> all(s.samples);
        EXPECT_NEAR(pitchHz(all.subspan(4410, 4096), s.rate, 60.0f, 2000.0f), hz, hz * 0.004f) << hz;
        // Asked for 60 dB in a second; upper partials go a little sooner, so allow some slack.
        float early = rmsOf(all.subspan(2205, 2205)), late = rmsOf(all.subspan(44100, 2205));
        // The two windows start 44100 - 2205 = 41895 samples apart, which is 0.95 s.
        float dbPerSecond = gainToDb(late / early) / 0.95f;
        EXPECT_LT(dbPerSecond, -52.0f) << hz;
        EXPECT_GT(dbPerSecond, -75.0f) << hz;
    }
}

TEST(SynthEnvelope, RenderMatchesPointwiseEvaluation) {
    // A point holds a time, a level and an optional curve, which bends the stretch that leads up
    // to that point.
    Envelope e({{0.01f, 0.0f}, {0.05f, 1.0f, 3.0f}, {0.2f, 0.4f}, {0.5f, 0.0f, -4.0f}});
    std::vector<float> r = e.render(30000);
    ASSERT_EQ(r.size(), 30000u);
    for (std::size_t i = 0; i < r.size(); i += 7) EXPECT_NEAR(r[i], e.at(float(i) / 44100.0f), 2e-4f) << i;
    EXPECT_EQ(e.at(0.0f), 0.0f);
    EXPECT_EQ(e.at(0.05f), 1.0f);
    EXPECT_EQ(r.back(), 0.0f);  // held at the last level
    // Curves: positive starts slowly, negative starts fast.
    EXPECT_LT(e.at(0.03f), 0.5f);
    // 0.35 s is halfway through the last stretch, where a straight line from 0.4 to 0 would give
    // 0.2. In the same way a straight rise would give 0.5 at 0.03 s.
    EXPECT_LT(e.at(0.35f), 0.2f);
}

TEST(SynthFilters, PassAndStopWhereTheyShould) {
    // The filter is taken by value, so its state belongs to this one measurement. The first 4410
    // samples are left out because the filter is still settling from rest.
    auto gainAt = [](auto filter, float hz) {
        Signal s = sine(hz, 0.3f);
        apply(s, filter);
        return rmsOf(std::span<const float>(s.samples).subspan(4410)) / 0.70710678f;
    };
    EXPECT_NEAR(gainAt(Biquad(Biquad::Type::Lowpass, 1000.0f, 0.707f), 100.0f), 1.0f, 0.02f);
    EXPECT_LT(gainAt(Biquad(Biquad::Type::Lowpass, 1000.0f, 0.707f), 8000.0f), 0.03f);
    EXPECT_NEAR(gainAt(Biquad(Biquad::Type::Highpass, 1000.0f, 0.707f), 8000.0f), 1.0f, 0.03f);
    EXPECT_LT(gainAt(Biquad(Biquad::Type::Highpass, 1000.0f, 0.707f), 100.0f), 0.03f);
    EXPECT_NEAR(gainAt(Biquad(Biquad::Type::Bandpass, 2000.0f, 4.0f), 2000.0f), 1.0f, 0.03f);
    EXPECT_LT(gainAt(Biquad(Biquad::Type::Bandpass, 2000.0f, 4.0f), 500.0f), 0.1f);
    EXPECT_NEAR(gainAt(Biquad(Biquad::Type::Peak, 2000.0f, 2.0f, 6.0f), 2000.0f), 2.0f, 0.05f);
    EXPECT_NEAR(gainAt(OnePole::lowpass(500.0f), 500.0f), 0.707f, 0.03f);
    EXPECT_NEAR(gainAt(OnePole::highpass(500.0f), 5000.0f), 1.0f, 0.05f);

    Signal offset = sine(300.0f, 1.0f, 0.5f);
    for (float& x : offset.samples) x += 0.3f;
    DcBlocker dc;
    apply(offset, dc);
    // The second half holds 150 whole periods of 300 Hz, so the sine adds nothing to the mean and
    // what is left is offset.
    EXPECT_NEAR(meanOf(std::span<const float>(offset.samples).subspan(22050)), 0.0f, 0.002f);
}

TEST(SynthModes, RingAtTheirFrequencyAndDecayByTheirTime) {
    Signal s = Signal::ofSeconds(0.5f);
    Mode m[] = {{1000.0f, 0.8f, 0.05f}};
    addModes(s, m, 0.1f);
    EXPECT_EQ(s[s.indexAt(0.1f)], 0.0f);  // starts at zero phase: no step
    EXPECT_EQ(peakOf(std::span<const float>(s.samples).first(s.indexAt(0.1f))), 0.0f);
    std::span<const float> all(s.samples);
    // Both windows span ten periods and start 50 periods apart, so their peaks compare like with
    // like; 0.05 s is one decay time, which leaves 1/e = 0.368 of the level.
    float a = peakOf(all.subspan(s.indexAt(0.1f), 441)), b = peakOf(all.subspan(s.indexAt(0.15f), 441));
    EXPECT_NEAR(b / a, std::exp(-1.0f), 0.03f);
    EXPECT_NEAR(dominantHz(all, s.rate), 1000.0f, 3.0f);
}

TEST(SynthMixing, LoopedMixWrapsAroundTheEnd) {
    Signal loop = Signal::ofSeconds(1.0f), plain = Signal::ofSeconds(1.0f);
    Signal ramp = Signal::ofSeconds(0.2f);
    // The ramp counts 1 to 8820, so a value tells which sample it came from. Halves of whole
    // numbers this small are exact in float, so plain equality works.
    std::iota(ramp.samples.begin(), ramp.samples.end(), 1.0f);
    mixLooped(loop, ramp, 0.9f, 0.5f);
    mixInto(plain, ramp, 0.9f, 0.5f);
    // With the start at 39690 the tail is 4410 samples: loop[0] gets ramp value 4411, and the last
    // value, 8820, lands at index 4409.
    const std::size_t at = loop.indexAt(0.9f), tail = loop.size() - at;
    EXPECT_EQ(loop[at], 0.5f);
    EXPECT_EQ(loop[0], 0.5f * float(tail + 1));  // the rest of the ramp continues at the start
    EXPECT_EQ(loop[ramp.size() - tail - 1], 0.5f * float(ramp.size()));
    EXPECT_EQ(plain[0], 0.0f);  // a plain mix drops it
    EXPECT_EQ(plain[loop.size() - 1], loop[loop.size() - 1]);
    // Mixing at a time past the end or before the start wraps too.
    Signal again = Signal::ofSeconds(1.0f);
    mixLooped(again, ramp, 1.9f, 0.5f);
    EXPECT_EQ(again.samples, loop.samples);
}

TEST(SynthMixing, LoopedFilterLeavesNoSeam) {
    // A square wave with a whole number of periods is a perfect loop; filtered as a loop it stays one:
    // the result equals the steady state reached by filtering many repeats in a row.
    Signal loop = Signal::ofSeconds(0.1f);
    Oscillator sq(Wave::Square);
    for (float& x : loop.samples) x = sq.next(100.0f);
    Signal looped = loop;
    Biquad f(Biquad::Type::Lowpass, 300.0f, 0.9f);
    applyLooped(looped, f);
    Biquad g(Biquad::Type::Lowpass, 300.0f, 0.9f);
    Signal steady = loop;
    // The buffer goes back to the raw loop on each pass but g keeps its state, so the start-up
    // transient dies away and the last pass is the steady state.
    for (int pass = 0; pass < 5; ++pass) {
        steady = loop;
        apply(steady, g);
    }
    for (std::size_t i = 0; i < loop.size(); i += 13) EXPECT_NEAR(looped[i], steady[i], 1e-4f) << i;
    // A one-shot pass starts from rest instead and differs at the start.
    Signal once = loop;
    Biquad h(Biquad::Type::Lowpass, 300.0f, 0.9f);
    apply(once, h);
    EXPECT_GT(std::fabs(once[5] - looped[5]), 0.01f);
}

TEST(SynthMixing, UpsampleInterpolatesAndWrapsWhenLooped) {
    Signal s;
    s.rate = 11025;
    s.samples = {0.5f, 1.0f, -1.0f};
    Signal up = upsample(s, 4, true);
    EXPECT_EQ(up.rate, 44100);
    ASSERT_EQ(up.size(), 12u);
    EXPECT_FLOAT_EQ(up[0], 0.5f);
    // New samples lie on straight lines between old ones: index 2 is halfway from 0.5 to 1, index
    // 6 halfway from 1 to -1.
    EXPECT_FLOAT_EQ(up[2], 0.75f);
    EXPECT_FLOAT_EQ(up[4], 1.0f);
    EXPECT_FLOAT_EQ(up[6], 0.0f);
    EXPECT_FLOAT_EQ(up[10], -0.25f);  // back towards the first sample
    Signal plain = upsample(s, 4, false);
    EXPECT_FLOAT_EQ(plain[10], -0.5f);  // towards silence
    EXPECT_FLOAT_EQ(plain[11], -0.25f);
}

TEST(SynthFinishing, FadesNormaliseTrimAndConvert) {
    Signal s = sine(500.0f, 0.5f, 0.3f);
    for (float& x : s.samples) x += 0.1f;
    // The offset goes before the fades: subtracting it afterwards would push the faded ends away
    // from zero. Normalising only scales, so it can come last.
    removeDc(s);
    EXPECT_NEAR(meanOf(s.samples), 0.0f, 1e-5f);
    fadeIn(s, 0.01f);
    fadeOut(s, 0.01f);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[s.size() - 1], 0.0f);
    EXPECT_LT(std::fabs(s[10]), 0.01f);
    normalizePeak(s, -3.0f);
    EXPECT_NEAR(gainToDb(peakOf(s.samples)), -3.0f, 1e-3f);

    Signal t = Signal::ofSeconds(1.0f);
    t[100] = 1.0f;
    t[2000] = 0.01f;  // -40 dB
    trimTail(t, -30.0f, 0.001f);
    // Sample 100 is the last one above -30 dB, so 101 samples stay, plus 0.001 s of tail, which is
    // 44 samples.
    EXPECT_EQ(t.size(), 101u + 44u);

    Signal c;
    c.samples = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 3.0f / 32767.0f};
    AudioClip clip = toClip(c);
    EXPECT_EQ(clip.sampleRate, 44100);
    // The scale is 32767: 0.5 gives 16383.5, which rounds to 16384, and values beyond 1 are
    // clamped to the same size on both sides.
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 3}));
    Signal back = fromClip(clip);
    EXPECT_NEAR(back[1], 0.5f, 1e-4f);
}

TEST(SynthFinishing, LoopStartMovesToAQuietPointWithoutChangingTheLoop) {
    Signal s = Signal::ofSeconds(0.2f);
    Oscillator o(Wave::Sine, 0.3);
    for (float& x : s.samples) x = o.next(50.0f);  // 10 whole periods, starting off zero
    Signal before = s;
    startLoopAtQuietPoint(s, 0.05f);
    EXPECT_LT(std::fabs(s[0]) + std::fabs(s[s.size() - 1]), 0.02f);
    EXPECT_GT(std::fabs(before[0]), 0.9f);
    // Still the same loop, only turned.
    auto at = std::search(before.samples.begin(), before.samples.end(), s.samples.begin(), s.samples.begin() + 50);
    // The search finds how far the loop was turned. Turning the old copy by as much must give
    // exact equality, as samples are moved and not recomputed.
    ASSERT_NE(at, before.samples.end());
    std::rotate(before.samples.begin(), at, before.samples.end());
    EXPECT_EQ(before.samples, s.samples);
}

TEST(SynthMeasuring, PitchOfHarmonicToneIsTheFundamental) {
    // Strong upper partials, weak fundamental: the spectrum peaks at 660, the pitch is 220.
    Signal s = Signal::ofSeconds(0.2f);
    Oscillator f(Wave::Sine), h2(Wave::Sine), h3(Wave::Sine);
    for (float& x : s.samples) x = 0.3f * f.next(220.0f) + 0.6f * h2.next(440.0f) + 1.0f * h3.next(660.0f);
    EXPECT_NEAR(dominantHz(s.samples, s.rate), 660.0f, 3.0f);
    EXPECT_NEAR(pitchHz(s.samples, s.rate, 80.0f, 1000.0f), 220.0f, 1.0f);
    Rng rng(3);
    Signal noise = Signal::ofSeconds(0.2f);
    for (float& x : noise.samples) x = rng.bipolar();
    // Exactly zero is the answer when no pitch is found, which tells noise from a tone.
    EXPECT_EQ(pitchHz(noise.samples, noise.rate, 80.0f, 1000.0f), 0.0f);
    EXPECT_GT(spectralCentroid(noise.samples, noise.rate), 8000.0f);
    EXPECT_LT(spectralCentroid(sine(300.0f, 0.2f).samples, 44100), 600.0f);
}

TEST(SynthWav, EncodesA16BitMonoRiffFile) {
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples = {0, 1, -1, 32767, -32768};
    std::vector<std::uint8_t> b = encodeWav(clip);
    ASSERT_EQ(b.size(), 44u + 10u);
    // Values are put together byte by byte, low byte first, so the check does not depend on the
    // machine's byte order.
    auto u32 = [&](std::size_t at) { return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    auto u16 = [&](std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(u32(4), 36u + 10u);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 44100u);  // bytes a second
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 10u);
    // Sample 2 sits at byte 48; its bytes read as 65535, and the signed cast turns that into -1.
    EXPECT_EQ(std::int16_t(u16(44 + 2 * 2)), -1);
    EXPECT_EQ(std::int16_t(u16(44 + 4 * 2)), -32768);
}
