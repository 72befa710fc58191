#include "assets/SoundAssets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/Synth.h"

using namespace engine::synth;

namespace {

// Levels: contacts near full scale so the game's volume (speed squared) sets their loudness;
// jingles and chimes a little under; UI and ambience softer; music well under the effects.
constexpr float kHitDb = -3.0f;
// These levels go to normalizePeak as the last finishing step. As amplitude ratios, -4 dB is about
// 0.63, -6 dB about 0.50, -9 dB about 0.35 and -10 dB about 0.32.
constexpr float kEffectDb = -4.0f;
constexpr float kUiDb = -6.0f;
constexpr float kAmbientDb = -10.0f;
constexpr float kMusicDb = -9.0f;

// Sets both the number of contact clips registered and the modulus in piecePitch. It must stay
// above 1, because piecePitch divides by one less, and must not be a multiple of 7, or pieces
// would share pitches.
constexpr int kPieceCount = 25;  // contact clips exist for pieces 0..24

// Loops start a moment before their first event, so the seam lies between sounds, not on an attack.
constexpr float kLoopLead = 0.08f;

// ---------------------------------------------------------------------------------------------
// Finishing

Signal finishOneShot(Signal s, float peakDb, float fadeInSeconds = 0.001f, float fadeOutSeconds = 0.012f) {
    // The order matters: the tail is cut first so that the fade-out falls on the clip's new end,
    // and the level is set last because removing DC and fading both change the peak.
    trimTail(s, -66.0f, fadeOutSeconds);
    removeDc(s);
    fadeIn(s, fadeInSeconds);
    fadeOut(s, fadeOutSeconds);
    normalizePeak(s, peakDb);
    return s;
}

// No trimming and no fades here: a loop's length belongs to its rhythm, and a fade would be heard
// as a dip on each repeat.
Signal finishLoop(Signal s, float peakDb) {
    removeDc(s);
    startLoopAtQuietPoint(s, 0.05f);
    normalizePeak(s, peakDb);
    return s;
}

// A frequency with a whole number of cycles in the loop, so a steady tone wraps without a seam.
float loopHz(float hz, float loopSeconds) { return std::max(1.0f, std::round(hz * loopSeconds)) / loopSeconds; }

// ---------------------------------------------------------------------------------------------
// Voices

std::vector<Mode> scaledModes(std::initializer_list<Mode> modes, float pitch, Rng& rng, float jitter) {
    std::vector<Mode> out;
    for (Mode m : modes) {
        // With the jitter of 0.12 used by the contacts, a draw of 1 raises the frequency by only
        // 0.12 percent, the amplitude by 12 percent and the decay by 6 percent. Takes therefore
        // differ in colour but stay on the pitch given by the caller.
        m.hz *= pitch * (1.0f + 0.01f * jitter * rng.bipolar());
        m.amp *= 1.0f + jitter * rng.bipolar();
        m.tau *= 1.0f + 0.5f * jitter * rng.bipolar();
        out.push_back(m);
    }
    return out;
}

// A tuned percussive tone: partial ratios, relative amplitudes and relative decays.
struct Partial {
    // ratio multiplies the note's frequency and tauScale its decay time. A bell at 440 Hz with tau
    // 0.4 gets its second partial at 880 Hz, at 0.3 of the level, with a decay of 0.2 s. In the
    // tables below higher partials are weaker and die sooner, as in struck objects.
    float ratio, amp, tauScale;
};
constexpr std::array<Partial, 4> kBellPartials{{{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 0.5f}, {3.0f, 0.12f, 0.33f}, {4.2f, 0.06f, 0.2f}}};
// The upper ratios are not whole numbers, which makes the tone sound like a struck bar rather than
// a string or a horn.
constexpr std::array<Partial, 3> kChimePartials{{{1.0f, 1.0f, 1.0f}, {2.76f, 0.18f, 0.35f}, {5.4f, 0.05f, 0.15f}}};
// The second partial lies just under two octaves above the first and fades in a quarter of its
// time, leaving a nearly pure tone after a woody attack.
constexpr std::array<Partial, 3> kMarimbaPartials{{{1.0f, 1.0f, 1.0f}, {3.93f, 0.22f, 0.25f}, {9.2f, 0.05f, 0.1f}}};

// Adds to what dst already holds, so calls can be layered in one buffer. hz, tau and at are the
// note's frequency, its base decay and its start in seconds; N lets tables of different lengths
// share the code.
template <std::size_t N>
void addTone(Signal& dst, const std::array<Partial, N>& partials, float hz, float tau, float at, float gain) {
    std::vector<Mode> modes;
    for (const Partial& p : partials) modes.push_back({hz * p.ratio, p.amp, tau * p.tauScale});
    addModes(dst, modes, at, gain);
}

// Karplus-Strong note with a short ramp so it starts without a step.
Signal pluckNote(float hz, float seconds, float decay, float brightness, Rng& rng, int rate = kSampleRate) {
    Signal s = Signal::ofSeconds(seconds, rate);
    // The string must run at the same rate as the buffer it fills, otherwise its pitch and decay
    // would be wrong on playback.
    Pluck p(hz, decay, brightness, rng, rate);
    p.render(s.samples);
    // rate / 500 samples is 2 ms at whatever rate is used, and min keeps the ramp inside a very
    // short note.
    const std::size_t ramp = std::min<std::size_t>(std::size_t(rate / 500), s.size());
    for (std::size_t i = 0; i < ramp; ++i) s[i] *= float(i) / float(ramp);
    fadeOut(s, 0.05f);
    return s;
}

// Soft pad: two detuned triangles and a sine an octave down, slow attack and release.
Signal padNote(float hz, float hold, float attack, float release, int rate) {
    Signal s = Signal::ofSeconds(hold + release, rate);
    // hold is measured from the start of the note, attack included, so attack must be shorter than
    // hold. The background music passes hold 6 s and release 1.8 s, which makes a note of 7.8 s
    // that overlaps the next chord by its release.
    Envelope env({{0.0f, 0.0f}, {attack, 1.0f, 2.0f}, {hold, 0.85f}, {hold + release, 0.0f, -3.0f}});
    Oscillator a(Wave::Triangle, 0.0, rate), b(Wave::Triangle, 0.37, rate), c(Wave::Sine, 0.11, rate);
    const std::vector<float> e = env.render(s.size(), rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The triangles sit 0.35 percent above and below the note. At 220 Hz that is 220.77 and
        // 219.23 Hz, a slow beat of about 1.5 per second that gives the pad its movement.
        s[i] = e[i] * (0.5f * a.next(hz * 1.0035f) + 0.5f * b.next(hz * 0.9965f) + 0.35f * c.next(hz * 0.5f));
    }
    return s;
}

// Horn-like note: a saw through a low-pass that opens on the attack, a little late vibrato.
Signal brassNote(float hz, float hold, float release = 0.12f, float brightness = 1.0f) {
    Signal s = Signal::ofSeconds(hold + release);
    // max keeps the sustain point behind the attack point at 0.025 s when a caller asks for a very
    // short hold; envelope points have to run forward in time.
    Envelope amp({{0.0f, 0.0f}, {0.025f, 1.0f}, {std::max(0.03f, hold), 0.8f}, {hold + release, 0.0f, -3.0f}});
    Envelope open({{0.0f, 0.2f}, {0.04f, 1.0f, -2.0f}, {hold + release, 0.45f}});
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Biquad lp;
    const std::vector<float> a = amp.render(s.size()), o = open.render(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(s.rate);
        // The cutoff is renewed every 16 samples to save work, and index 0 passes the test, so the
        // filter is set before its first use. For a 392 Hz note at brightness 1 it opens from 784
        // Hz to 2352 Hz; 9000 Hz is the ceiling for high notes.
        if ((i & 15) == 0) lp.set(Biquad::Type::Lowpass, std::min(9000.0f, hz * (1.0f + 5.0f * brightness * o[i])), 0.8f);
        // The vibrato reaches its full depth of 0.5 percent after 0.25 s, so short notes stay
        // almost straight.
        float vib = 1.0f + 0.005f * std::min(1.0f, t / 0.25f) * sinTurns(5.5 * t);
        s[i] = a[i] * lp.process(0.7f * saw.next(hz * vib) + 0.3f * sub.next(hz * vib));
    }
    return s;
}

// Sine blip with a pitch glide (bubbles, pops, UI tones).
Signal glideTone(float fromHz, float toHz, float glideSeconds, float attack, float tau, float seconds,
                 float secondHarmonic = 0.0f, int rate = kSampleRate) {
    Signal s = Signal::ofSeconds(seconds, rate);
    Oscillator o(Wave::Sine, 0.0, rate), h(Wave::Sine, 0.0, rate);
    // Exponential glide and decay, each advanced by one multiply a sample.
    const std::size_t glideEnd = s.indexAt(glideSeconds);
    // Multiplying by this ratio glideEnd times takes fromHz exactly to toHz, so both must be
    // positive. Equal frequencies give a ratio of 1 and a steady tone. The max avoids dividing by
    // zero when the glide is shorter than a sample.
    const double glideStep = std::pow(double(toHz) / fromHz, 1.0 / double(std::max<std::size_t>(1, glideEnd)));
    // After tau seconds the level has fallen to 1/e, about 37 percent.
    const double fall = std::exp(-1.0 / (double(tau) * s.rate));
    // The inner max limits the rise to one step a sample, so an attack of zero needs no special
    // case.
    const double rise = 1.0 / std::max(1.0, double(attack) * s.rate);
    double hz = fromHz, decay = 1.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The decay already runs during the attack, so the peak stays a little under 1 when the
        // attack is long compared with tau.
        float env = float(std::min(1.0, double(i) * rise) * decay);
        float x = o.next(float(hz));
        // The overtone is advanced at twice the current frequency, so it keeps step with the
        // fundamental during the glide as well.
        if (secondHarmonic != 0.0f) x += secondHarmonic * h.next(float(2.0 * hz));
        s[i] = env * x;
        if (i < glideEnd) hz *= glideStep;
        decay *= fall;
    }
    return s;
}

// Noise through a band-pass whose centre follows an envelope (swooshes, whooshes).
Signal sweptNoise(float seconds, const Envelope& centreHz, const Envelope& amp, float q, Rng& rng) {
    Signal s = Signal::ofSeconds(seconds);
    // Takes one value from the caller's generator, so adding or removing a sweep shifts the random
    // values the caller draws afterwards.
    PinkNoise pink(rng.next());
    Biquad bp;
    const std::vector<float> c = centreHz.render(s.size()), a = amp.render(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The filter follows the centre curve in steps of 16 samples; the first step falls on
        // sample 0, before any noise passes through.
        if ((i & 15) == 0) bp.set(Biquad::Type::Bandpass, c[i], q);
        s[i] = a[i] * bp.process(pink.next() * 3.0f);
    }
    return s;
}

// One synthesized voice of a crowd: a buzzing source through three moving formants.
struct Vowel {
    // time is in seconds from the start of the voice, the rest are formant centres in Hz. A list
    // must not be empty and must be sorted by time, because the lookup takes the first key later
    // than t.
    float time, f1, f2, f3;
};

// Renders one speaker: a saw plus a little breath noise feeds three parallel band-passes whose
// centres move through the vowel list. f0 is the speaker's own pitch in Hz and the pitch envelope
// only multiplies it, so one curve serves low and high voices alike.
Signal crowdVoice(float f0, float seconds, const Envelope& pitch, const std::vector<Vowel>& vowels,
                  const Envelope& amp, Rng& rng) {
    Signal s = Signal::ofSeconds(seconds);
    Oscillator glottis(Wave::Saw, rng.uniform());
    Biquad b1, b2, b3;
    OnePole soften = OnePole::lowpass(3500.0f);
    const float vibRate = rng.uniform(4.5f, 6.5f), vibDepth = rng.uniform(0.008f, 0.02f);
    const double vibPhase = rng.uniform();
    // Blends from the previous key to the next with a smooth step and holds the last vowel after
    // the final key. In the happy cheer, t = 0.06 lies halfway between keys 0 and 0.12, so f1 is
    // (300 + 760) / 2 = 530 Hz.
    auto formantAt = [&](float t) {
        Vowel v = vowels.back();
        for (std::size_t k = 1; k < vowels.size(); ++k) {
            if (t < vowels[k].time) {
                const Vowel& a = vowels[k - 1];
                const Vowel& b = vowels[k];
                float u = std::clamp((t - a.time) / std::max(1e-3f, b.time - a.time), 0.0f, 1.0f);
                u = u * u * (3.0f - 2.0f * u);
                return Vowel{t, a.f1 + (b.f1 - a.f1) * u, a.f2 + (b.f2 - a.f2) * u, a.f3 + (b.f3 - a.f3) * u};
            }
        }
        return v;
    };
    // Each speaker's vocal tract is a little different.
    const float tract = rng.uniform(0.92f, 1.12f);
    const std::vector<float> pitchCurve = pitch.render(s.size()), level = amp.render(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(s.rate);
        // Formants move slowly enough to be renewed every 32 samples; sample 0 is included, so the
        // three filters are set before use.
        if ((i & 31) == 0) {
            Vowel v = formantAt(t);
            b1.set(Biquad::Type::Bandpass, v.f1 * tract, 5.0f);
            b2.set(Biquad::Type::Bandpass, v.f2 * tract, 9.0f);
            b3.set(Biquad::Type::Bandpass, v.f3 * tract, 12.0f);
        }
        // Rate, depth and phase of the vibrato are drawn per speaker, which keeps a crowd from
        // wobbling as one voice.
        float hz = f0 * pitchCurve[i] * (1.0f + vibDepth * sinTurns(vibPhase + vibRate * t));
        // The breath noise draws once a sample from the generator shared by the whole crowd, so
        // changing one voice's length also changes the speakers after it.
        float src = soften.process(glottis.next(hz)) + 0.12f * rng.bipolar();
        s[i] = level[i] * (b1.process(src) + 0.7f * b2.process(src) + 0.3f * b3.process(src));
    }
    return s;
}

// Builds a crowd from one seed by drawing each speaker's onset, length, pitch and loudness in
// turn, then lays a bed of noise under the sum. attack, stretched by up to 1.3, has to end before
// the release of the shortest voice begins at 0.8 * seconds - release. The happy cheer keeps well
// clear of this: 0.065 s against 0.63 s.
Signal crowd(std::uint64_t seed, int voices, float seconds, float f0Lo, float f0Hi, const Envelope& pitch,
             const std::vector<Vowel>& vowels, float attack, float release) {
    Rng rng(seed);
    Signal out = Signal::ofSeconds(seconds + 0.1f);
    for (int v = 0; v < voices; ++v) {
        // The latest onset is 0.08 s and the longest voice lasts the full time, so the extra 0.1 s
        // in the buffer holds every tail.
        float onset = rng.uniform(0.0f, 0.08f);
        float length = seconds * rng.uniform(0.8f, 1.0f);
        float f0 = rng.uniform(f0Lo, f0Hi);
        Envelope amp({{0.0f, 0.0f}, {attack * rng.uniform(0.8f, 1.3f), 1.0f, -2.0f},
                      {length - release, 0.8f}, {length, 0.0f, -2.0f}});
        Signal voice = crowdVoice(f0, length, pitch, vowels, amp, rng);
        mixInto(out, voice, onset, rng.uniform(0.7f, 1.0f));
    }
    // The hubbub under the voices.
    Signal air = sweptNoise(seconds, Envelope({{0.0f, 1200.0f}}),
                            Envelope({{0.0f, 0.0f}, {attack, 0.25f}, {seconds - release, 0.2f}, {seconds, 0.0f}}), 0.7f, rng);
    // The bed grows with the number of speakers, for example to 0.5 for ten, so that it keeps its
    // share of the mix.
    mixInto(out, air, 0.02f, float(voices) * 0.05f);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Piece contacts

// Neighbouring pieces get pitches far apart in a ±1.2 semitone range (7 is coprime with 25).
float piecePitch(int n) {
    // Piece 0 gives 0 / 24 - 0.5 = -0.5, that is -1.2 semitones or a factor of 0.933. Piece 1
    // gives 7 / 24 - 0.5, about -0.5 semitones, and piece 7 gives 49 % 25 = 24, the top at +1.2
    // semitones or 1.072.
    float spread = float((n * 7) % kPieceCount) / float(kPieceCount - 1) - 0.5f;
    return std::exp2(spread * 2.4f / 12.0f);
}

// A man against the wooden cushion: low body modes, quick decay, dull contact noise.
Signal edgeHit(int n, std::uint64_t seed) {
    Rng rng(seed);
    const float p = piecePitch(n);
    // The slowest mode decays in about 0.03 s, so the buffer spans more than eight decay times and
    // the ring is over before it ends.
    Signal s = Signal::ofSeconds(0.26f);
    auto modes = scaledModes({{185.0f, 1.0f, 0.030f}, {410.0f, 0.65f, 0.020f}, {770.0f, 0.35f, 0.012f},
                              {1330.0f, 0.14f, 0.006f}, {96.0f, 0.45f, 0.022f}},
                             p, rng, 0.12f);
    addModes(s, modes, 0.0005f);
    Signal knock = Signal::ofSeconds(0.05f);
    addNoiseBurst(knock, rng, 0.0f, 0.0004f, 0.003f, 0.6f);
    // The knock is filtered in its own buffer before mixing, so this lower cutoff, which follows
    // the piece's pitch, leaves the body modes alone.
    Biquad lp(Biquad::Type::Lowpass, 1600.0f * p, 0.7f);
    apply(knock, lp);
    mixInto(s, knock, 0.0f);
    // This second low-pass covers body and knock together and is the same for every piece.
    Biquad dull(Biquad::Type::Lowpass, 2400.0f, 0.7f);
    apply(s, dull);
    return finishOneShot(std::move(s), kHitDb, 0.0008f, 0.02f);
}

// Man on man: hard, bright and very short.
Signal puckHit(int n, std::uint64_t seed) {
    Rng rng(seed);
    const float p = piecePitch(n);
    Signal s = Signal::ofSeconds(0.08f);
    auto modes = scaledModes({{2350.0f, 1.0f, 0.0060f}, {3900.0f, 0.7f, 0.0042f}, {5650.0f, 0.45f, 0.0030f},
                              {7400.0f, 0.22f, 0.0020f}, {930.0f, 0.22f, 0.0075f}},
                             p, rng, 0.12f);
    addModes(s, modes, 0.0003f);
    Signal click = Signal::ofSeconds(0.02f);
    addNoiseBurst(click, rng, 0.0f, 0.0002f, 0.0011f, 0.7f);
    // Removing the low part of the click leaves only its edge, so the weight of the sound comes
    // from the 930 Hz mode alone.
    Biquad hp(Biquad::Type::Highpass, 1500.0f, 0.7f);
    apply(click, hp);
    mixInto(s, click, 0.0f);
    return finishOneShot(std::move(s), kHitDb, 0.0005f, 0.008f);
}

// Striker on man: the heavier striker gives a fuller, lower click with some body under it.
Signal strikerHit(int n, std::uint64_t seed) {
    Rng rng(seed);
    const float p = piecePitch(n);
    Signal s = Signal::ofSeconds(0.13f);
    // The 530 and 265 Hz modes are the body: they are quieter than the main click but have the
    // longest decays, so they remain once the bright modes are gone.
    auto modes = scaledModes({{1520.0f, 1.0f, 0.010f}, {2620.0f, 0.6f, 0.007f}, {3900.0f, 0.38f, 0.005f},
                              {5200.0f, 0.18f, 0.003f}, {530.0f, 0.5f, 0.015f}, {265.0f, 0.3f, 0.020f}},
                             p, rng, 0.12f);
    addModes(s, modes, 0.0004f);
    Signal click = Signal::ofSeconds(0.03f);
    addNoiseBurst(click, rng, 0.0f, 0.0003f, 0.0018f, 0.6f);
    // Cuts at 800 Hz, lower than the 1500 Hz used for man on man, so more of the click's weight
    // stays in.
    Biquad hp(Biquad::Type::Highpass, 800.0f, 0.7f);
    apply(click, hp);
    mixInto(s, click, 0.0f);
    return finishOneShot(std::move(s), kHitDb, 0.0006f, 0.012f);
}

// ---------------------------------------------------------------------------------------------
// Board events

// A man dropping into a pocket: soft thud on the rim, a hollow knock in the pocket, a small bounce.
Signal goal(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.5f);
    // Phone speakers barely play the thud's fundamental; its second partial carries it there.
    auto thud = [&](float at, float gain, float hz) {
        // Each blow starts 1.4 times too high and drops to its pitch within 0.08 s, for the first
        // one from about 129 to 92 Hz.
        Signal t = glideTone(hz * 1.4f, hz, 0.08f, 0.003f, 0.055f, 0.4f, 0.45f);
        mixInto(s, t, at, gain);
        Signal n = Signal::ofSeconds(0.08f);
        // gain is applied here, to the rim mode and to the tone's mix, so a weaker blow keeps the
        // balance of its three layers.
        addNoiseBurst(n, rng, 0.0f, 0.001f, 0.012f, 0.5f * gain);
        OnePole lp = OnePole::lowpass(450.0f);
        apply(n, lp);
        mixInto(s, n, at);
        Mode rim[] = {{215.0f, 0.35f * gain, 0.03f}};
        addModes(s, rim, at);
    };
    thud(0.0f, 1.0f, 92.0f);
    // The hollow drop: a cavity resonance falling in pitch, with breathy noise around it.
    Signal hollow = glideTone(540.0f, 320.0f, 0.09f, 0.004f, 0.05f, 0.25f, 0.15f);
    // Starts at 0.07 s together with the filtered air below, so the two are heard as one hollow
    // knock after the thud.
    mixInto(s, hollow, 0.07f, 0.45f);
    Signal air = Signal::ofSeconds(0.2f);
    addNoiseBurst(air, rng, 0.0f, 0.004f, 0.035f, 0.35f);
    Biquad bp(Biquad::Type::Bandpass, 430.0f, 4.0f);
    apply(air, bp);
    mixInto(s, air, 0.07f);
    // The bounce is the same blow at about a third of the level and slightly higher, 104 Hz
    // instead of 92.
    thud(0.17f, 0.32f, 104.0f);
    Biquad soft(Biquad::Type::Lowpass, 2800.0f, 0.7f);
    apply(s, soft);
    return finishOneShot(std::move(s), kHitDb, 0.002f, 0.03f);
}

// Striker pocketed: a low buzzing "uh-oh", the second syllable falling.
Signal foul(std::uint64_t /*seed*/) {
    const float total = 0.85f;
    Signal s = Signal::ofSeconds(total);
    Oscillator saw(Wave::Saw), sq(Wave::Square, 0.1);
    Biquad formant(Biquad::Type::Peak, 620.0f, 2.5f, 9.0f), lp(Biquad::Type::Lowpass, 1700.0f, 0.7f);
    // The level dips to 0.15 at 0.24 s, which separates the two syllables. The pitch curve below
    // makes its jump from 194 to 150 Hz between 0.22 and 0.26 s, inside that dip, so no slide is
    // heard between them.
    Envelope amp({{0.0f, 0.0f}, {0.02f, 1.0f}, {0.19f, 0.9f}, {0.24f, 0.15f}, {0.28f, 0.95f}, {0.62f, 0.75f},
                  {total, 0.0f, -2.0f}});
    Envelope pitch({{0.0f, 196.0f}, {0.22f, 194.0f}, {0.26f, 150.0f}, {total, 128.0f}});
    const std::vector<float> a = amp.render(s.size()), f = pitch.render(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(s.rate);
        float hz = f[i] * (1.0f + 0.012f * sinTurns(5.0 * t));
        float x = 0.65f * saw.next(hz) + 0.35f * sq.next(hz);
        // The peak filter first lifts the region around 620 Hz, which gives the buzz its vowel
        // colour, and the low-pass then takes off the harsh top.
        s[i] = a[i] * lp.process(formant.process(x));
    }
    return finishOneShot(std::move(s), kHitDb, 0.005f, 0.03f);
}

// Metal or stone obstacle: bright inharmonic modes that ring briefly, a close pair beating.
Signal obstacle(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.45f);
    // The modes at 1180 and 1195 Hz lie 15 Hz apart and so beat 15 times a second, which gives the
    // ring its metallic shimmer. The frequencies are fixed; the generator serves only the click.
    Mode modes[] = {{1180.0f, 1.0f, 0.12f}, {1195.0f, 0.5f, 0.10f}, {2740.0f, 0.7f, 0.08f},
                    {5010.0f, 0.5f, 0.05f}, {7820.0f, 0.3f, 0.03f}, {11060.0f, 0.15f, 0.02f}};
    addModes(s, modes, 0.0004f);
    Signal click = Signal::ofSeconds(0.03f);
    addNoiseBurst(click, rng, 0.0f, 0.0002f, 0.0015f, 0.8f);
    Biquad hp(Biquad::Type::Highpass, 2000.0f, 0.7f);
    apply(click, hp);
    mixInto(s, click, 0.0f);
    return finishOneShot(std::move(s), kHitDb, 0.0005f, 0.04f);
}

// The flick of a finger against the striker: a snap of band-passed noise over a tiny thump.
Signal strikerShoot(int variant, std::uint64_t seed) {
    Rng rng(seed);
    const float centres[] = {1800.0f, 2250.0f, 2650.0f, 2000.0f};
    // Variants count from 1, and the mask keeps the index within the four centres: variant 4 picks
    // index 3, 2000 Hz, and a fifth would start again at 1800 Hz.
    const float centre = centres[(variant - 1) & 3];
    Signal s = Signal::ofSeconds(0.13f);
    Signal snap = Signal::ofSeconds(0.06f);
    // Higher variants snap a little longer: the last time here runs from 8.5 ms for variant 1 to
    // 13 ms for variant 4.
    addNoiseBurst(snap, rng, 0.0f, 0.0005f, 0.007f + 0.0015f * float(variant), 1.0f);
    Biquad bp(Biquad::Type::Bandpass, centre, 1.3f);
    apply(snap, bp);
    mixInto(s, snap, 0.0f, 2.2f);
    Mode body[] = {{180.0f * (1.0f + 0.08f * float(variant)), 0.45f, 0.012f},
                   {3200.0f + 150.0f * float(variant), 0.3f, 0.003f}};
    addModes(s, body, 0.0008f);
    // The striker starting to slide.
    Signal swish = Signal::ofSeconds(0.09f);
    addNoiseBurst(swish, rng, 0.0f, 0.012f, 0.02f, 0.25f);
    Biquad band(Biquad::Type::Bandpass, 4500.0f, 0.8f);
    apply(swish, band);
    mixInto(s, swish, 0.01f);
    return finishOneShot(std::move(s), kHitDb, 0.0006f, 0.015f);
}

// ---------------------------------------------------------------------------------------------
// Music

// Calm loop in D major at 80 beats a minute: soft pad chords, a sine bass, a plucked pentatonic
// tune with an echo. Everything is mixed round the loop point, so the end flows into the start.
Signal musicBackground(std::uint64_t seed) {
    Rng rng(seed);
    const float beat = 0.75f;
    constexpr int kPasses = 3;  // the progression three times, the tune answered differently each time
    const float length = kPasses * 32 * beat;  // 72 s
    // Pad and bass have nothing above 1.3 kHz: made at a quarter of the rate, then raised.
    constexpr int kPadRate = kSampleRate / 4;
    Signal pad = Signal::ofSeconds(length, kPadRate), tune = Signal::ofSeconds(length);

    struct Chord {
        float beat;
        std::array<int, 4> notes;
        int bass;
    };
    const Chord chords[] = {{0, {54, 57, 62, 64}, 50},    // D add9
                            {8, {54, 57, 59, 62}, 47},    // Bm7
                            {16, {55, 59, 62, 66}, 43},   // Gmaj7
                            {24, {57, 62, 64, 69}, 45}};  // A sus
    for (int pass = 0; pass < kPasses; ++pass)
        for (const Chord& c : chords) {
            const float at = c.beat + 32.0f * float(pass);
            for (int note : c.notes) {
                Signal v = padNote(noteHz(float(note)), 8 * beat, 1.3f, 1.8f, kPadRate);
                mixLooped(pad, v, kLoopLead + at * beat, 0.13f);
            }
            for (int bar = 0; bar < 2; ++bar) {
                Signal b = glideTone(noteHz(float(c.bass)), noteHz(float(c.bass)), 1.0f, 0.06f, 1.2f, 3.0f, 0.25f, kPadRate);
                fadeOut(b, 0.4f);
                mixLooped(pad, b, kLoopLead + (at + 4.0f * float(bar)) * beat, 0.22f);
            }
        }
    OnePole padTone = OnePole::lowpass(1300.0f, kPadRate);
    applyLooped(pad, padTone);
    pad = upsample(pad, kSampleRate / kPadRate, true);
    OnePole padSmooth = OnePole::lowpass(1300.0f);
    applyLooped(pad, padSmooth);

    struct Note {
        float beat;
        int midi;
        float beats;
    };
    const Note melody[] = {
        {0, 66, 1},  {1, 69, 1},    {2, 71, 0.5},  {2.5, 69, 1.5},                  // bar 1
        {4, 66, 1},  {5, 64, 1},    {6, 62, 2},                                     // bar 2
        {8, 66, 1},  {9, 69, 0.5},  {9.5, 71, 0.5}, {10, 74, 1.5}, {11.5, 71, 0.5}, // bar 3
        {12, 69, 1}, {13, 66, 1},   {14, 69, 2},                                    // bar 4
        {16, 71, 1}, {17, 74, 1},   {18, 76, 0.5}, {18.5, 74, 1.5},                 // bar 5
        {20, 71, 1}, {21, 69, 1},   {22, 66, 2},                                    // bar 6
        {24, 64, 1}, {25, 66, 0.5}, {25.5, 69, 0.5}, {26, 71, 1}, {27, 69, 1},      // bar 7
        {28, 64, 1.5}, {29.5, 66, 0.5}, {30, 64, 2},                                // bar 8
    };
    // The tune as written, then an answer a fifth above over the same chords (its long notes
    // held for an octave leap), then the tune again with its ends turned down a step.
    const std::array<int, 3> shift = {0, 7, 0};
    for (int pass = 0; pass < kPasses; ++pass)
        for (const Note& n : melody) {
            int midi = n.midi + shift[std::size_t(pass)];
            if (pass == 1 && n.beats >= 2.0f) midi = n.midi + 12;
            if (pass == 2 && n.beats >= 2.0f && std::fmod(n.beat, 8.0f) >= 6.0f) midi -= 2;
            float seconds = std::min(3.0f, n.beats * beat + 1.2f);
            Signal v = pluckNote(noteHz(float(midi)), seconds, 1.6f, pass == 1 ? 0.36f : 0.42f, rng);
            float accent = std::fmod(n.beat, 4.0f) == 0.0f ? 1.0f : 0.8f;
            mixLooped(tune, v, kLoopLead + (n.beat + 32.0f * float(pass)) * beat + 0.005f * rng.bipolar(),
                      (pass == 1 ? 1.2f : 1.5f) * accent);
        }
    OnePole tuneTone = OnePole::lowpass(3200.0f);
    applyLooped(tune, tuneTone);
    Echo echo(0.75f * beat, 0.3f, 0.32f, 0.45f);
    applyLooped(tune, echo);

    Signal mix = Signal::ofSeconds(length);
    mixInto(mix, pad, 0.0f);
    mixInto(mix, tune, 0.0f);
    return finishLoop(std::move(mix), kMusicDb);
}

// The strokes of a tabla pair: the small right drum rings with near-harmonic partials, the big left
// drum gives a low note that bends up under the palm.
enum class Stroke { Na, Tin, Ti, Ge, Ke, Dha, Dhi };

// Renders one stroke from two building blocks, a ringing right drum and a bending left drum, plus
// short noises for the damped strokes. The combined strokes are made by calling both blocks into
// the same buffer.
Signal tablaStroke(Stroke k, std::uint64_t seed) {
    Rng rng(seed);
    const float sa = noteHz(62.0f);  // the right drum is tuned to the tonic, D
    Signal s = Signal::ofSeconds(0.9f);
    auto right = [&](bool open) {
        if (open) {
            // In the open stroke the second partial is louder than the fundamental, which sounds
            // bright. The other branch is nearly all fundamental and sounds rounder.
            Mode m[] = {{sa, 0.55f, 0.22f},       {sa * 2.0f, 0.7f, 0.16f}, {sa * 3.0f, 0.42f, 0.11f},
                        {sa * 4.02f, 0.22f, 0.07f}, {sa * 5.05f, 0.1f, 0.045f}};
            addModes(s, m, 0.0f);
        } else {
            Mode m[] = {{sa, 0.8f, 0.25f}, {sa * 2.0f, 0.25f, 0.09f}, {sa * 3.0f, 0.1f, 0.05f}};
            addModes(s, m, 0.0f);
        }
        Signal c = Signal::ofSeconds(0.02f);
        addNoiseBurst(c, rng, 0.0f, 0.0003f, 0.0018f, 0.3f);
        OnePole lp = OnePole::lowpass(4500.0f);
        apply(c, lp);
        mixInto(s, c, 0.0f);
    };
    auto left = [&](float gain) {
        Signal g = Signal::ofSeconds(0.9f);
        Oscillator o(Wave::Sine), h(Wave::Sine);
        // The pitch rises from 96 to 122 Hz in the first 60 ms and sinks to 110 Hz by 0.35 s. This
        // bend gives the left drum its character, and the overtone below follows it at twice the
        // frequency.
        Envelope bend({{0.0f, 96.0f}, {0.06f, 122.0f, -2.0f}, {0.35f, 110.0f}});
        const std::vector<float> f = bend.render(g.size());
        const float fall = std::exp(-1.0f / (0.3f * float(g.rate)));
        float decay = 1.0f;
        // decay is advanced in the loop header, so each sample is scaled first and the level
        // lowered afterwards. The 3 ms ramp starts the tone at zero.
        for (std::size_t i = 0; i < g.size(); ++i, decay *= fall) {
            float t = float(i) / float(g.rate);
            g[i] = std::min(1.0f, t / 0.003f) * decay * (o.next(f[i]) + 0.3f * h.next(2.0f * f[i]));
        }
        mixInto(s, g, 0.0f, gain);
        Signal thump = Signal::ofSeconds(0.06f);
        addNoiseBurst(thump, rng, 0.0f, 0.001f, 0.01f, 0.3f * gain);
        OnePole lp = OnePole::lowpass(400.0f);
        apply(thump, lp);
        mixInto(s, thump, 0.0f);
    };
    // A new stroke needs a case here and a larger kStrokes in musicDrum, which creates its takes
    // by casting 0 to kStrokes - 1 to Stroke.
    switch (k) {
        case Stroke::Na: right(true); break;
        case Stroke::Tin: right(false); break;
        case Stroke::Ti: {
            Mode m[] = {{sa * 2.0f, 0.3f, 0.025f}, {sa * 3.1f, 0.25f, 0.018f}};
            addModes(s, m, 0.0f);
            Signal c = Signal::ofSeconds(0.05f);
            addNoiseBurst(c, rng, 0.0f, 0.0003f, 0.006f, 0.35f);
            Biquad bp(Biquad::Type::Bandpass, 2500.0f, 1.0f);
            apply(c, bp);
            mixInto(s, c, 0.0f, 1.5f);
            break;
        }
        case Stroke::Ge: left(1.0f); break;
        case Stroke::Ke: {
            Signal c = Signal::ofSeconds(0.1f);
            addNoiseBurst(c, rng, 0.0f, 0.0005f, 0.015f, 0.6f);
            OnePole lp = OnePole::lowpass(800.0f);
            apply(c, lp);
            mixInto(s, c, 0.0f);
            Mode m[] = {{85.0f, 0.5f, 0.03f}};
            addModes(s, m, 0.0f);
            break;
        }
        case Stroke::Dha: right(true); left(0.8f); break;
        case Stroke::Dhi: right(false); left(0.8f); break;
    }
    fadeIn(s, 0.0005f);
    fadeOut(s, 0.1f);
    return s;
}

// Calm tabla loop in an eight-beat cycle over a plucked drone of tonic and fifth.
Signal musicDrum(std::uint64_t seed) {
    Rng rng(seed);
    const float step = 0.375f;     // eighth notes at 80 beats a minute
    const float cycle = 8 * step;  // 3 s
    const int cycles = 24;
    const float length = cycle * float(cycles);  // 72 s
    // The drone stays under 2 kHz: made at half the rate, then raised.
    constexpr int kDroneRate = kSampleRate / 2;
    Signal drums = Signal::ofSeconds(length), drone = Signal::ofSeconds(length, kDroneRate);

    // Two takes of every stroke so repeats are not identical.
    constexpr int kStrokes = 7;
    std::vector<Signal> takes;
    for (int k = 0; k < kStrokes; ++k)
        for (int v = 0; v < 2; ++v) takes.push_back(tablaStroke(Stroke(k), seed + std::uint64_t(k * 2 + v + 1)));
    auto hit = [&](Stroke k, float at, float gain) {
        const Signal& take = takes[std::size_t(int(k) * 2 + rng.below(2))];
        mixLooped(drums, take, at + 0.004f * rng.bipolar(), gain * rng.uniform(0.88f, 1.0f));
    };

    const Stroke theka[] = {Stroke::Dha, Stroke::Ge, Stroke::Na, Stroke::Ti,
                            Stroke::Na,  Stroke::Ke, Stroke::Dhi, Stroke::Na};
    const float accent[] = {1.0f, 0.6f, 0.75f, 0.6f, 0.8f, 0.55f, 0.85f, 0.7f};
    for (int c = 0; c < cycles; ++c) {
        const float t0 = kLoopLead + float(c) * cycle;
        const bool fill = c % 4 == 3;
        for (int i = 0; i < 8; ++i) {
            if (fill && i >= 6) continue;
            hit(theka[i], t0 + float(i) * step, accent[i]);
        }
        if (c % 8 == 5) hit(Stroke::Tin, t0 + 1.5f * step, 0.4f);  // the middle of a phrase breathes
        if (fill) {  // a quick ti-ra-ki-ta into the next cycle
            const Stroke run[] = {Stroke::Ti, Stroke::Ti, Stroke::Ke, Stroke::Na};
            for (int j = 0; j < 4; ++j) hit(run[j], t0 + 6.0f * step + float(j) * step * 0.5f, 0.55f + 0.1f * float(j));
        } else if (c % 2 == 1) {
            hit(Stroke::Ge, t0 + 3.5f * step, 0.35f);  // a soft ghost on the off-beat
        }
    }

    // Drone: plucked fifth and tonics, like a tanpura, with a faint steady tonic under them.
    const int strings[] = {45, 50, 50, 38};
    for (int i = 0; i < int(length / (2 * step)); ++i) {
        Signal p = pluckNote(noteHz(float(strings[i % 4])), 3.5f, 3.2f, 0.55f, rng, kDroneRate);
        mixLooped(drone, p, kLoopLead + float(i) * 2.0f * step + 0.1f, 0.55f);
    }
    // In the middle third a low plucked line walks the raga's notes over the drums.
    const int line[] = {62, 64, 66, 69, 71, 69, 66, 64};
    for (int c = 8; c < 16; ++c)
        for (int k = 0; k < 2; ++k) {
            const int note = line[std::size_t((c * 2 + k) % 8)] - 12;
            Signal p = pluckNote(noteHz(float(note)), 2.0f, 1.4f, 0.5f, rng, kDroneRate);
            mixLooped(drone, p, kLoopLead + float(c) * cycle + float(k) * 4.0f * step, 0.4f);
        }
    const float toneHz = loopHz(noteHz(50.0f), length), fifthHz = loopHz(noteHz(57.0f), length);
    for (std::size_t i = 0; i < drone.size(); ++i) {
        double t = double(i) / drone.rate;
        drone[i] += 0.08f * sinTurns(toneHz * t) + 0.045f * sinTurns(fifthHz * t);
    }
    OnePole droneTone = OnePole::lowpass(2000.0f, kDroneRate);
    applyLooped(drone, droneTone);
    drone = upsample(drone, kSampleRate / kDroneRate, true);

    Signal mix = Signal::ofSeconds(length);
    mixInto(mix, drums, 0.0f);
    mixInto(mix, drone, 0.0f);
    OnePole soft = OnePole::lowpass(6000.0f);
    applyLooped(mix, soft);
    return finishLoop(std::move(mix), kMusicDb);
}

// A struck tone on its own, so that it can be mixed round a loop's join.
template <std::size_t N>
Signal struckNote(const std::array<Partial, N>& partials, float hz, float tau) {
    Signal t = Signal::ofSeconds(std::min(4.0f, 5.0f * tau + 0.05f));
    addTone(t, partials, hz, tau, 0.0f, 1.0f);
    fadeOut(t, 0.05f);
    return t;
}

// The end of a match is close: D minor at 120 beats a minute, a bass pulsing in eighths under
// Dm - Bb - C - A, the tabla's strokes on every beat and a pad that climbs each four bars. 64 s.
Signal musicEndgame(std::uint64_t seed) {
    Rng rng(seed);
    const float beat = 0.5f;
    const int bars = 32;
    const float length = float(bars) * 4.0f * beat;
    constexpr int kPadRate = kSampleRate / 4;
    Signal pad = Signal::ofSeconds(length, kPadRate), pulse = Signal::ofSeconds(length), drums = Signal::ofSeconds(length);
    struct Chord {
        std::array<int, 3> notes;
        int bass;
    };
    const Chord chords[] = {{{62, 65, 69}, 38}, {{62, 65, 70}, 34}, {{64, 67, 72}, 36}, {{61, 64, 69}, 33}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[std::size_t(bar % 4)];
        const float at = kLoopLead + float(bar) * 4.0f * beat;
        const int lift = (bar / 8) % 2 == 1 ? 12 : 0;  // every other eight bars the pad sits an octave up
        for (int note : c.notes) {
            Signal v = padNote(noteHz(float(note + lift)), 4.0f * beat, 0.4f, 0.9f, kPadRate);
            mixLooped(pad, v, at, 0.1f);
        }
        for (int e = 0; e < 8; ++e) {
            const int note = c.bass + (e % 4 == 3 ? 12 : 0);
            Signal b = glideTone(noteHz(float(note)), noteHz(float(note)), 0.1f, 0.004f, 0.12f, 0.24f, 0.5f);
            fadeOut(b, 0.05f);
            mixLooped(pulse, b, at + float(e) * 0.5f * beat, e % 2 == 0 ? 0.5f : 0.35f);
        }
    }
    OnePole padTone = OnePole::lowpass(1500.0f, kPadRate);
    applyLooped(pad, padTone);
    pad = upsample(pad, kSampleRate / kPadRate, true);
    OnePole pulseTone = OnePole::lowpass(1200.0f);
    applyLooped(pulse, pulseTone);

    std::vector<Signal> takes;
    for (int k = 0; k < 7; ++k) takes.push_back(tablaStroke(Stroke(k), seed + std::uint64_t(k + 1)));
    const Stroke beats[] = {Stroke::Dha, Stroke::Na, Stroke::Ge, Stroke::Na};
    for (int b = 0; b < bars * 4; ++b) {
        const float at = kLoopLead + float(b) * beat;
        mixLooped(drums, takes[std::size_t(int(beats[b % 4]))], at + 0.003f * rng.bipolar(), b % 4 == 0 ? 0.9f : 0.6f);
        // The last beat stays plain, so the loop's join falls between strokes.
        const bool last = b == bars * 4 - 1;
        if (b % 2 == 1 && !last) mixLooped(drums, takes[std::size_t(int(Stroke::Ti))], at + 0.5f * beat, 0.35f);
        if (b % 16 == 15 && !last)  // a roll into the next phrase
            for (int j = 1; j < 4; ++j) mixLooped(drums, takes[std::size_t(int(Stroke::Ke))], at + 0.25f * beat * float(j), 0.3f);
    }

    Signal mix = Signal::ofSeconds(length);
    mixInto(mix, pad, 0.0f);
    mixInto(mix, pulse, 0.0f, 0.8f);
    mixInto(mix, drums, 0.0f, 0.9f);
    return finishLoop(std::move(mix), kMusicDb);
}

// After the match: G major at 96 beats a minute, marimba arpeggios in eighths over warm pad chords
// (G - Em - C - D, then C - D - Bm - Em), bells on the phrase tops. 60 s.
Signal musicResults(std::uint64_t seed) {
    Rng rng(seed);
    const float beat = 0.625f;
    const int bars = 24;
    const float length = float(bars) * 4.0f * beat;
    constexpr int kPadRate = kSampleRate / 4;
    Signal pad = Signal::ofSeconds(length, kPadRate), keys = Signal::ofSeconds(length);
    const std::array<std::array<int, 4>, 8> chords = {{{55, 59, 62, 67},
                                                       {52, 55, 59, 64},
                                                       {48, 55, 60, 64},
                                                       {50, 57, 62, 66},
                                                       {48, 55, 60, 64},
                                                       {50, 57, 62, 66},
                                                       {47, 54, 59, 62},
                                                       {52, 55, 59, 64}}};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& c = chords[std::size_t(bar % 8)];
        const float at = kLoopLead + float(bar) * 4.0f * beat;
        for (int k = 1; k < 4; ++k) {
            Signal v = padNote(noteHz(float(c[std::size_t(k)])), 4.0f * beat, 0.6f, 1.2f, kPadRate);
            mixLooped(pad, v, at, 0.1f);
        }
        Signal b = glideTone(noteHz(float(c[0] - 12)), noteHz(float(c[0] - 12)), 0.1f, 0.01f, 0.9f, 2.0f, 0.3f, kPadRate);
        fadeOut(b, 0.3f);
        mixLooped(pad, b, at, 0.25f);
        // Up and down the chord an octave higher, a note an eighth; the third pass of eight bars
        // turns the pattern round.
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e) {
            const int idx = (bar / 8) == 2 ? order[std::size_t(7 - e)] : order[std::size_t(e)];
            const int note = c[std::size_t(idx)] + 12;
            mixLooped(keys, struckNote(kMarimbaPartials, noteHz(float(note)), 0.35f),
                      at + float(e) * 0.5f * beat + 0.004f * rng.bipolar(), e == 0 ? 0.34f : 0.24f);
        }
        if (bar % 2 == 1) mixLooped(keys, struckNote(kBellPartials, noteHz(float(c[3] + 24)), 0.8f), at + 3.0f * beat, 0.08f);
    }
    OnePole padTone = OnePole::lowpass(1400.0f, kPadRate);
    applyLooped(pad, padTone);
    pad = upsample(pad, kSampleRate / kPadRate, true);
    Echo echo(0.75f * beat, 0.25f, 0.25f, 0.5f);
    applyLooped(keys, echo);

    Signal mix = Signal::ofSeconds(length);
    mixInto(mix, pad, 0.0f);
    mixInto(mix, keys, 0.0f);
    return finishLoop(std::move(mix), kMusicDb);
}

// ---------------------------------------------------------------------------------------------
// Results and events

// A short triumphant run up the C major chord to a held top C over a full chord.
Signal winMusic(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(3.1f);
    struct N {
        float at;
        int midi;
        float hold;
    };
    // Start time, MIDI note and hold. The last entry, the top C at 1.0 s, is tied to the chord and
    // the shimmer below, which start at the same literal time; moving one means moving all three.
    const N run[] = {{0.0f, 67, 0.11f}, {0.12f, 72, 0.11f}, {0.24f, 76, 0.11f}, {0.36f, 79, 0.3f},
                     {0.70f, 76, 0.11f}, {0.84f, 79, 0.11f}, {1.0f, 84, 1.3f}};
    for (const N& n : run) {
        mixInto(s, brassNote(noteHz(float(n.midi)), n.hold, 0.15f), n.at, 0.5f);
        // A quiet bell an octave above doubles each horn note and gives it a clear attack.
        addTone(s, kBellPartials, noteHz(float(n.midi + 12)), 0.35f, n.at, 0.12f);
    }
    for (int midi : {48, 60, 64, 67, 72}) mixInto(s, brassNote(noteHz(float(midi)), 1.25f, 0.6f, 0.5f), 1.0f, 0.18f);
    Signal shimmer = sweptNoise(2.0f, Envelope({{0.0f, 7000.0f}}),
                                Envelope({{0.0f, 0.0f}, {0.05f, 1.0f}, {2.0f, 0.0f, -4.0f}}), 1.5f, rng);
    mixInto(s, shimmer, 1.0f, 0.12f);
    fadeOut(s, 0.6f);
    return finishOneShot(std::move(s), kEffectDb, 0.002f, 0.05f);
}

// Win sting: a quick rising run, a bright chord stab and a scatter of sparkles.
Signal winSting(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(1.9f);
    const int run[] = {72, 74, 76, 79};
    // The four notes start at 0, 0.07, 0.14 and 0.21 s, so the chord at 0.3 s arrives as the next
    // step of the run.
    for (int i = 0; i < 4; ++i) addTone(s, kMarimbaPartials, noteHz(float(run[i])), 0.25f, 0.07f * float(i), 0.35f);
    for (int midi : {60, 67, 72, 76, 79}) mixInto(s, brassNote(noteHz(float(midi)), 0.35f, 0.9f), 0.3f, 0.2f);
    for (int midi : {84, 88, 91}) addTone(s, kBellPartials, noteHz(float(midi)), 0.7f, 0.3f, 0.15f);
    // These are the notes C, D, E, G, A and C, a pentatonic scale that fits the C major chord, so
    // a random pick never clashes with it.
    const int sparkle[] = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 10; ++i)
        addTone(s, kChimePartials, noteHz(float(sparkle[rng.below(6)])), 0.12f, rng.uniform(0.35f, 1.2f), 0.06f);
    return finishOneShot(std::move(s), kEffectDb, 0.002f, 0.1f);
}

// Soft rain: filtered pink noise breathing slowly, with many small drops on top.
Signal loseRain(std::uint64_t seed) {
    Rng rng(seed);
    const float length = 6.0f;
    Signal s = Signal::ofSeconds(length);
    PinkNoise pink(rng.next());
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / s.rate;
        // Whole cycles per loop, so the swell wraps cleanly.
        float swell = 1.0f + 0.15f * sinTurns(2.0 * t / length) + 0.07f * sinTurns(5.0 * t / length + 0.3);
        s[i] = pink.next() * swell;
    }
    // The two filters leave a band from roughly 250 to 2600 Hz, without rumble or hiss. Both are
    // applied wrapped, as the rain has to repeat.
    Biquad lp(Biquad::Type::Lowpass, 2600.0f, 0.7f), hp(Biquad::Type::Highpass, 250.0f, 0.7f);
    applyLooped(s, lp);
    applyLooped(s, hp);
    Signal drops = Signal::ofSeconds(length);
    for (int i = 0; i < 260; ++i) {
        // Water drops ring with a rising pitch.
        float hz = rng.uniform(1600.0f, 4200.0f), tau = rng.uniform(0.004f, 0.012f);
        // Five decay times bring the drop below 1 percent of its level, and the fade that follows
        // closes the rest.
        Signal d = glideTone(hz, hz * 1.25f, 0.01f, 0.0008f, tau, 5.0f * tau);
        fadeOut(d, tau);
        // Multiplying by a second random number favours quiet drops, so a few stand out from a
        // soft patter. Drops near the end wrap to the start, which keeps the density even over the
        // seam.
        mixLooped(drops, d, rng.uniform(0.0f, length), rng.uniform(0.02f, 0.12f) * rng.uniform());
    }
    OnePole dropTone = OnePole::lowpass(5000.0f);
    applyLooped(drops, dropTone);
    mixInto(s, drops, 0.0f, 1.2f);
    return finishLoop(std::move(s), kAmbientDb);
}

// The turn passes: a soft rising two-note chime.
Signal turnChange(std::uint64_t) {
    Signal s = Signal::ofSeconds(1.3f);
    // The two notes, E and A, are a fourth apart, and the second enters at 0.15 s while the first
    // still rings.
    addTone(s, kChimePartials, noteHz(76.0f), 0.35f, 0.002f, 0.5f);
    addTone(s, kChimePartials, noteHz(81.0f), 0.4f, 0.15f, 0.5f);
    OnePole soft = OnePole::lowpass(5000.0f);
    apply(s, soft);
    return finishOneShot(std::move(s), kEffectDb, 0.004f, 0.15f);
}

// Ticking clock, a tick and a lower tock per second, made to repeat.
Signal timeRunningOut(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(1.0f);
    auto tick = [&](float at, float pitch, float gain) {
        // Every mode scales with pitch, so the tock is the same clock sounding lower: at 0.68 the
        // main mode moves from 2600 to 1768 Hz.
        Mode m[] = {{2600.0f * pitch, 0.8f, 0.006f}, {4100.0f * pitch, 0.5f, 0.004f}, {6300.0f * pitch, 0.3f, 0.0025f},
                    {620.0f * pitch, 0.35f, 0.01f}};
        Signal t = Signal::ofSeconds(0.08f);
        addModes(t, m, 0.0003f);
        Signal c = Signal::ofSeconds(0.02f);
        addNoiseBurst(c, rng, 0.0f, 0.0002f, 0.0012f, 0.5f);
        Biquad bp(Biquad::Type::Bandpass, 3000.0f * pitch, 1.2f);
        apply(c, bp);
        mixInto(t, c, 0.0f);
        // Each tick brings its own fades, because finishLoop applies none.
        fadeIn(t, 0.0004f);
        fadeOut(t, 0.01f);
        mixLooped(s, t, at, gain);
    };
    tick(kLoopLead, 1.0f, 1.0f);
    // Half a second after the tick in a loop of one second, so the gap across the seam equals the
    // gap inside it.
    tick(kLoopLead + 0.5f, 0.68f, 0.85f);
    return finishLoop(std::move(s), kUiDb);
}

// A popup appears: a soft card swoosh that lands with a light tap.
Signal cardPlace(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.38f);
    Signal swoosh = sweptNoise(0.3f, Envelope({{0.0f, 700.0f}, {0.1f, 2600.0f, -2.0f}, {0.3f, 1300.0f}}),
                               Envelope({{0.0f, 0.0f}, {0.09f, 1.0f, 2.0f}, {0.3f, 0.0f, -3.0f}}), 0.9f, rng);
    mixInto(s, swoosh, 0.0f);
    Mode tap[] = {{310.0f, 0.35f, 0.012f}, {720.0f, 0.2f, 0.008f}};
    // The tap falls at 0.2 s, when the swoosh is past its peak at 0.09 s and fading, so it is
    // heard as the landing.
    addModes(s, tap, 0.2f);
    return finishOneShot(std::move(s), kUiDb, 0.004f, 0.04f);
}

// One coin: high inharmonic modes with a long ring.
void addCoin(Signal& s, Rng& rng, float at, float gain, float ring) {
    const float base = rng.uniform(2900.0f, 4100.0f);
    // ring stretches the four upper modes only. The low one keeps its 0.02 s and acts as a short
    // knock however long the coin sings.
    std::vector<Mode> m = {{base, 1.0f, 0.14f * ring}, {base * 1.47f, 0.6f, 0.1f * ring}, {base * 2.09f, 0.4f, 0.07f * ring},
                           {base * 2.58f, 0.25f, 0.05f * ring}, {base * 0.41f, 0.2f, 0.02f}};
    // Random phases vary the attack from coin to coin. They also let a mode start away from zero,
    // which the short fade-in below smooths.
    for (Mode& x : m) x.phase = rng.uniform();
    // The buffer grows with the ring: 0.9 s for ring 1, while ring 1.8 would need 1.62 s and is
    // held at 1 s.
    Signal c = Signal::ofSeconds(std::min(1.0f, 0.9f * ring));
    addModes(c, m, 0.0f);
    addNoiseBurst(c, rng, 0.0f, 0.0002f, 0.001f, 0.4f);
    fadeIn(c, 0.0006f);
    fadeOut(c, 0.02f);
    mixInto(s, c, at, gain);
}

Signal coinsCollected(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(1.4f);
    float t = 0.0f;
    for (int i = 0; i < 16; ++i) {
        addCoin(s, rng, t, rng.uniform(0.35f, 0.7f), 1.0f);
        // The gaps widen as i grows, by a factor of 1.54 at coin 9 for example, so the pour thins
        // out towards the end.
        t += rng.uniform(0.025f, 0.07f) * (1.0f + 0.06f * float(i));
    }
    return finishOneShot(std::move(s), kEffectDb, 0.001f, 0.1f);
}

Signal coinClink(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.6f);
    // One loud coin with a long ring; the bounce 45 ms later has under a third of its level and
    // the normal ring.
    addCoin(s, rng, 0.0f, 1.0f, 1.8f);
    addCoin(s, rng, 0.045f, 0.3f, 1.0f);  // a tiny bounce
    return finishOneShot(std::move(s), kEffectDb, 0.0008f, 0.06f);
}

// A star: a bell note with a little sparkle above it; the third star is the highest.
Signal starEarned(int star, std::uint64_t seed) {
    Rng rng(seed);
    const float midi[] = {81.0f, 85.0f, 88.0f};
    // Numbers outside 1 to 3 take the nearest star instead of reading past the array. The notes A,
    // C sharp and E form a major chord, so three stars earned in a row spell it out.
    const float hz = noteHz(midi[std::clamp(star, 1, 3) - 1]);
    Signal s = Signal::ofSeconds(1.0f);
    addTone(s, kBellPartials, hz, 0.4f, 0.001f, 0.6f);
    // Five faint chimes from 2 to 3 times the note's frequency, 45 ms apart, climb above the bell.
    for (int i = 0; i < 5; ++i)
        addTone(s, kChimePartials, hz * (2.0f + 0.25f * float(i)), 0.05f, 0.03f + 0.045f * float(i), 0.07f);
    return finishOneShot(std::move(s), kEffectDb, 0.002f, 0.1f);
}

// Combo: a quick arpeggio up two octaves.
Signal streak(std::uint64_t) {
    Signal s = Signal::ofSeconds(0.75f);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        float hz = noteHz(float(notes[i]));
        Signal n = Signal::ofSeconds(0.4f);
        Oscillator sq(Wave::Square);
        const std::vector<float> env = Envelope({{0.0f, 0.0f}, {0.002f, 1.0f}, {0.4f, 0.012f, -8.0f}}).render(n.size());
        // The raw square is harsh; the low-pass after the loop rounds it before it is mixed.
        for (std::size_t k = 0; k < n.size(); ++k) n[k] = env[k] * sq.next(hz);
        Biquad lp(Biquad::Type::Lowpass, 4500.0f, 0.7f);
        apply(n, lp);
        mixInto(s, n, 0.055f * float(i), 0.3f);
        // The bell doubles the note an octave higher and must use the same start time as the mix
        // above, or the two would be heard as separate notes.
        addTone(s, kBellPartials, hz * 2.0f, 0.15f, 0.055f * float(i), 0.2f);
    }
    return finishOneShot(std::move(s), kEffectDb, 0.001f, 0.08f);
}

// A small happy crowd: "yaaay", rising then settling.
Signal cheerHappy(std::uint64_t seed) {
    // Multiplies each speaker's own pitch: with voices between 190 and 360 Hz the peak of 1.22
    // lies between about 232 and 439 Hz.
    Envelope pitch({{0.0f, 1.0f}, {0.2f, 1.22f, -2.0f}, {0.6f, 1.15f}, {1.1f, 1.04f}});
    std::vector<Vowel> vowels = {{0.0f, 300.0f, 2200.0f, 3000.0f},
                                 {0.12f, 760.0f, 1300.0f, 2600.0f},
                                 {0.6f, 700.0f, 1500.0f, 2600.0f},
                                 {1.0f, 450.0f, 2100.0f, 2900.0f}};
    Signal s = crowd(seed, 10, 1.1f, 190.0f, 360.0f, pitch, vowels, 0.05f, 0.25f);
    return finishOneShot(std::move(s), kEffectDb, 0.005f, 0.08f);
}

// A disappointed crowd: "aww", falling.
Signal cheerFoul(std::uint64_t seed) {
    // The pitch falls from 1.12 to 0.76 of each speaker's own, and the formants below sink with
    // it, which darkens the vowel as the voices drop.
    Envelope pitch({{0.0f, 1.12f}, {0.15f, 1.02f}, {1.15f, 0.76f, -1.0f}});
    std::vector<Vowel> vowels = {{0.0f, 650.0f, 1100.0f, 2500.0f},
                                 {0.4f, 600.0f, 1000.0f, 2450.0f},
                                 {1.1f, 420.0f, 800.0f, 2400.0f}};
    Signal s = crowd(seed, 10, 1.2f, 150.0f, 280.0f, pitch, vowels, 0.08f, 0.35f);
    return finishOneShot(std::move(s), kEffectDb, 0.008f, 0.1f);
}

// Toasts.
Signal toastWon(std::uint64_t) {
    Signal s = Signal::ofSeconds(1.2f);
    const int notes[] = {84, 88, 91, 96};
    // The notes start 0.08 s apart, and the highest is mixed softer so that it does not stick out
    // of the chord.
    for (int i = 0; i < 4; ++i) addTone(s, kBellPartials, noteHz(float(notes[i])), 0.45f, 0.08f * float(i), i == 3 ? 0.3f : 0.5f);
    return finishOneShot(std::move(s), kEffectDb, 0.002f, 0.12f);
}

Signal toastLevelFail(std::uint64_t) {
    Signal s = Signal::ofSeconds(1.35f);
    struct N {
        float at, hold;
        int midi;
    };
    // G, E flat and C, a falling minor chord. Each note starts while the release of the one before
    // still sounds.
    const N notes[] = {{0.0f, 0.22f, 67}, {0.27f, 0.22f, 63}, {0.55f, 0.55f, 60}};
    for (const N& n : notes) {
        Signal v = Signal::ofSeconds(n.hold + 0.25f);
        Oscillator tri(Wave::Triangle), sine(Wave::Sine);
        Envelope amp = Envelope::attackHoldRelease(0.02f, n.hold, 0.25f);
        const float hz = noteHz(float(n.midi));
        const std::vector<float> a = amp.render(v.size());
        for (std::size_t k = 0; k < v.size(); ++k) {
            float t = float(k) / float(v.rate);
            // Only the last note sags, by 3 percent a second after its first 0.25 s. It is
            // recognized by its MIDI number 60, so changing that note in the table means changing
            // it here as well.
            float droop = n.midi == 60 ? 1.0f - 0.03f * std::max(0.0f, t - 0.25f) : 1.0f;
            v[k] = a[k] * (0.6f * tri.next(hz * droop) + 0.4f * sine.next(hz * droop * 2.0f));
        }
        mixInto(s, v, n.at, 0.5f);
    }
    OnePole lp = OnePole::lowpass(2500.0f);
    apply(s, lp);
    return finishOneShot(std::move(s), kEffectDb, 0.003f, 0.06f);
}

// Queen pocketed: a regal rising fourth on horns, a bell on top.
Signal queenPotted(std::uint64_t) {
    Signal s = Signal::ofSeconds(1.25f);
    mixInto(s, brassNote(noteHz(67.0f), 0.2f, 0.08f), 0.0f, 0.5f);
    mixInto(s, brassNote(noteHz(72.0f), 0.6f, 0.35f), 0.25f, 0.5f);
    // An inner voice under the second horn note, at half its level and with less brightness, so
    // the tune stays in front.
    mixInto(s, brassNote(noteHz(64.0f), 0.6f, 0.35f, 0.6f), 0.25f, 0.25f);
    addTone(s, kBellPartials, noteHz(84.0f), 0.5f, 0.25f, 0.2f);
    return finishOneShot(std::move(s), kEffectDb, 0.003f, 0.06f);
}

// Queen covered: ta-ta-ta-taaa, the last note over a full chord.
Signal queenCovered(std::uint64_t) {
    Signal s = Signal::ofSeconds(1.4f);
    // Hold and release add up to 0.12 s at a spacing of 0.1 s, so the three short notes just
    // touch.
    for (int i = 0; i < 3; ++i) mixInto(s, brassNote(noteHz(67.0f), 0.07f, 0.05f), 0.1f * float(i), 0.45f);
    mixInto(s, brassNote(noteHz(72.0f), 0.65f, 0.4f), 0.3f, 0.5f);
    for (int midi : {60, 64, 67}) mixInto(s, brassNote(noteHz(float(midi)), 0.65f, 0.4f, 0.6f), 0.3f, 0.2f);
    addTone(s, kBellPartials, noteHz(91.0f), 0.5f, 0.3f, 0.15f);
    return finishOneShot(std::move(s), kEffectDb, 0.003f, 0.08f);
}

// Level start: a rising whoosh that lands on a bright open fifth.
Signal levelStart(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(1.1f);
    // The noise peaks at 0.32 s, which is also when the two chimes below start; the landing
    // depends on these times staying equal.
    Signal whoosh = sweptNoise(0.4f, Envelope({{0.0f, 300.0f}, {0.35f, 3200.0f, 2.0f}}),
                               Envelope({{0.0f, 0.0f}, {0.32f, 1.0f, 2.0f}, {0.4f, 0.0f}}), 1.4f, rng);
    mixInto(s, whoosh, 0.0f, 0.8f);
    addTone(s, kChimePartials, noteHz(79.0f), 0.5f, 0.32f, 0.5f);
    addTone(s, kChimePartials, noteHz(86.0f), 0.45f, 0.32f, 0.35f);
    addTone(s, kBellPartials, noteHz(91.0f), 0.3f, 0.36f, 0.2f);
    return finishOneShot(std::move(s), kEffectDb, 0.003f, 0.1f);
}

// Game over: a falling "wah wah wah waaah" on a muted horn.
Signal gameOver(std::uint64_t) {
    Signal s = Signal::ofSeconds(2.3f);
    struct N {
        float at, hold;
        int midi;
    };
    const N notes[] = {{0.0f, 0.26f, 55}, {0.36f, 0.26f, 54}, {0.72f, 0.26f, 53}, {1.08f, 0.9f, 52}};
    for (const N& n : notes) {
        // The long final note is found by its pitch, so 52 must stay unique in the table and
        // change in both places.
        const bool last = n.midi == 52;
        const float release = last ? 0.2f : 0.07f;  // short releases keep each "wah" apart
        Signal v = Signal::ofSeconds(n.hold + release);
        Oscillator saw(Wave::Saw);
        Biquad wah;
        Envelope amp = Envelope::attackHoldRelease(0.03f, n.hold, release);
        // A cutoff curve in Hz: opening from 350 to 1500 Hz and closing again to 600 Hz makes the
        // "wah" on each note.
        Envelope mute({{0.0f, 350.0f}, {0.08f, 1500.0f, -2.0f}, {n.hold + release, 600.0f}});
        const float hz = noteHz(float(n.midi));
        const std::vector<float> a = amp.render(v.size()), m = mute.render(v.size());
        for (std::size_t k = 0; k < v.size(); ++k) {
            float t = float(k) / float(v.rate);
            if ((k & 15) == 0) wah.set(Biquad::Type::Lowpass, m[k], 2.5f);
            // Only the last note wavers. Its vibrato grows over 0.3 s while the pitch sinks by 2
            // percent a second, about 2.2 percent by the end of its 1.1 s.
            float vib = last ? 1.0f + 0.02f * std::min(1.0f, t / 0.3f) * sinTurns(5.0 * t) - 0.02f * t : 1.0f;
            v[k] = a[k] * wah.process(saw.next(hz * vib));
        }
        mixInto(s, v, n.at, 0.5f);
    }
    return finishOneShot(std::move(s), kEffectDb, 0.004f, 0.1f);
}

// UI.
Signal button2(std::uint64_t) {
    // The rise takes 35 ms against a decay of 28 ms, so the glide is heard while the blip is still
    // loud.
    Signal s = glideTone(480.0f, 1100.0f, 0.035f, 0.0015f, 0.028f, 0.13f, 0.15f);
    return finishOneShot(std::move(s), kUiDb, 0.001f, 0.02f);
}

Signal buttonClick(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.07f);
    Mode m[] = {{1800.0f, 1.0f, 0.008f}, {3400.0f, 0.5f, 0.004f}, {600.0f, 0.3f, 0.006f}};
    addModes(s, m, 0.0003f);
    Signal c = Signal::ofSeconds(0.01f);
    addNoiseBurst(c, rng, 0.0f, 0.0002f, 0.001f, 0.4f);
    // Applied to the noise alone, so the 600 Hz mode still gives the click some body.
    Biquad hp(Biquad::Type::Highpass, 2000.0f, 0.7f);
    apply(c, hp);
    mixInto(s, c, 0.0f);
    return finishOneShot(std::move(s), kUiDb, 0.0005f, 0.01f);
}

Signal chatOpen(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.36f);
    mixInto(s, glideTone(620.0f, 660.0f, 0.05f, 0.006f, 0.05f, 0.12f), 0.0f, 0.5f);
    // The second, higher pop starts at 0.07 s, before the first has ended at 0.12 s, so the two
    // run together as one gesture.
    mixInto(s, glideTone(950.0f, 990.0f, 0.05f, 0.006f, 0.07f, 0.28f, 0.1f), 0.07f, 0.5f);
    Signal air = sweptNoise(0.2f, Envelope({{0.0f, 1500.0f}, {0.2f, 3500.0f}}),
                            Envelope({{0.0f, 0.0f}, {0.06f, 1.0f}, {0.2f, 0.0f}}), 1.0f, rng);
    mixInto(s, air, 0.0f, 0.15f);
    return finishOneShot(std::move(s), kUiDb, 0.003f, 0.03f);
}

Signal chatSound(std::uint64_t) {
    Signal s = Signal::ofSeconds(0.7f);
    // Two notes, B and the E a fourth above; the second starts 0.1 s later and rings longer.
    addTone(s, kMarimbaPartials, noteHz(83.0f), 0.18f, 0.001f, 0.5f);
    addTone(s, kMarimbaPartials, noteHz(88.0f), 0.25f, 0.1f, 0.5f);
    return finishOneShot(std::move(s), kUiDb, 0.002f, 0.06f);
}

// Online screens.
Signal matchMakingStart(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(0.85f);
    Signal sweep = glideTone(300.0f, 1200.0f, 0.35f, 0.15f, 0.25f, 0.4f, 0.2f);
    fadeOut(sweep, 0.06f);
    mixInto(s, sweep, 0.0f, 0.35f);
    Signal whoosh = sweptNoise(0.4f, Envelope({{0.0f, 500.0f}, {0.4f, 4000.0f}}),
                               Envelope({{0.0f, 0.0f}, {0.3f, 1.0f, 2.0f}, {0.4f, 0.0f}}), 1.2f, rng);
    mixInto(s, whoosh, 0.0f, 0.4f);
    // Lands at 0.38 s, just before the sweep and the whoosh both end at 0.4 s, so no gap opens
    // before the note.
    addTone(s, kMarimbaPartials, noteHz(88.0f), 0.2f, 0.38f, 0.5f);
    return finishOneShot(std::move(s), kEffectDb, 0.003f, 0.06f);
}

// Searching: sonar-like blips, four per two seconds, their echoes carried round the loop.
Signal opponentFinding(std::uint64_t) {
    const float length = 2.0f;
    Signal s = Signal::ofSeconds(length);
    const int notes[] = {81, 76, 81, 83};
    for (int i = 0; i < 4; ++i) {
        // Each blip starts 2 percent flat and reaches its note in 20 ms, which gives the
        // sonar-like chirp.
        Signal b = glideTone(noteHz(float(notes[i])) * 0.98f, noteHz(float(notes[i])), 0.02f, 0.003f, 0.06f, 0.35f, 0.2f);
        fadeOut(b, 0.03f);
        // The blips start at 0.08, 0.58, 1.08 and 1.58 s, so the step across the seam is also 0.5
        // s. Every second one is softer.
        mixLooped(s, b, kLoopLead + 0.5f * float(i), i % 2 == 0 ? 0.6f : 0.45f);
    }
    Echo echo(0.25f, 0.28f, 0.35f, 0.5f);
    applyLooped(s, echo);
    return finishLoop(std::move(s), -8.0f);
}

Signal opponentFound(std::uint64_t seed) {
    Rng rng(seed);
    Signal s = Signal::ofSeconds(1.1f);
    // A G major chord answered 0.13 s later by C major, which is heard as an arrival.
    for (int midi : {67, 71, 74}) addTone(s, kMarimbaPartials, noteHz(float(midi)), 0.3f, 0.0f, 0.3f);
    for (int midi : {72, 76, 79, 84}) addTone(s, kBellPartials, noteHz(float(midi)), 0.5f, 0.13f, 0.28f);
    for (int i = 0; i < 6; ++i)
        addTone(s, kChimePartials, noteHz(float(96 + rng.below(12))), 0.08f, rng.uniform(0.2f, 0.6f), 0.06f);
    return finishOneShot(std::move(s), kEffectDb, 0.002f, 0.1f);
}

// ---------------------------------------------------------------------------------------------

using Maker = std::function<Signal(std::uint64_t seed)>;

// Built by appending: GCC 12 warns falsely about a literal plus a to_string.
std::string numbered(const char* prefix, int n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

std::vector<std::pair<std::string, Maker>> recipes() {
    std::vector<std::pair<std::string, Maker>> r;
    for (int n = 0; n < kPieceCount; ++n) {
        r.emplace_back(numbered("sfx_puck_hits_edge_", n), [n](std::uint64_t s) { return edgeHit(n, s); });
        r.emplace_back(numbered("sfx_puck_hits_puck_", n), [n](std::uint64_t s) { return puckHit(n, s); });
        r.emplace_back(numbered("sfx_striker_hits_puck_", n), [n](std::uint64_t s) { return strikerHit(n, s); });
    }
    for (int v = 1; v <= 4; ++v)
        r.emplace_back(numbered("sfx_striker_shoot_", v), [v](std::uint64_t s) { return strikerShoot(v, s); });
    for (int k = 1; k <= 3; ++k)
        r.emplace_back(numbered("sfx_starEarned", k), [k](std::uint64_t s) { return starEarned(k, s); });
    const std::pair<const char*, Signal (*)(std::uint64_t)> fixed[] = {
        {"sfx_goal", goal},
        {"sfx_foul", foul},
        {"obstacle", obstacle},
        {"music_background", musicBackground},
        {"music_drum", musicDrum},
        {"music_endgame", musicEndgame},
        {"music_results", musicResults},
        {"sfx_WinMusic", winMusic},
        {"mWin", winSting},
        {"sfx_loseRain", loseRain},
        {"sfx_TurnChange", turnChange},
        {"sfx_TimeRunningOut", timeRunningOut},
        {"sfx_cardplace", cardPlace},
        {"sfx_coinsCollected", coinsCollected},
        {"coin_sfx_1", coinClink},
        {"sfx_streak2", streak},
        {"cheer_happyword", cheerHappy},
        {"cheer_foul", cheerFoul},
        {"sfx2_won", toastWon},
        {"sfx2_levelfail", toastLevelFail},
        {"sfx2_queenpotted", queenPotted},
        {"sfx2_queencovered", queenCovered},
        {"sfx2_levelstart", levelStart},
        {"sfx2_gameover", gameOver},
        {"sfx2_button2", button2},
        {"sfx2_buttonClick", buttonClick},
        {"sfx_chatOpen", chatOpen},
        {"chat_sound", chatSound},
        {"MatchMakingStart", matchMakingStart},
        {"OpponentFinding", opponentFinding},
        {"OpponentFound", opponentFound},
    };
    for (const auto& [name, fn] : fixed) r.emplace_back(name, fn);
    return r;
}

}  // namespace

// Hands each recipe over as a callback with its own copies of name and maker, since the list is
// gone when this function returns. No sound is made by the loop itself.
void registerSoundAssets(engine::Resources& r) {
    for (auto& [name, make] : recipes()) {
        // Seeded by the name alone: a clip never depends on what was made before it.
        r.addClip("Sounds/" + name, [name, make] {
            // The hash covers the name without its folder, so renaming a clip also changes the
            // random details of its sound.
            engine::AudioClip clip = toClip(make(hashName(name)));
            clip.name = "Sounds/" + name;
            return clip;
        });
    }
}

namespace assets {
// Returns the names without the "Sounds/" prefix under which the clips are registered, in the
// order of recipes(). Building the list creates the makers but runs none of them.
std::vector<std::string> soundAssetNames() {
    std::vector<std::string> names;
    for (auto& [name, make] : recipes()) names.push_back(name);
    return names;
}
}  // namespace assets
