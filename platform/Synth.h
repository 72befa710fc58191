#pragma once
// A small synthesis toolkit for sounds made by code: oscillators, noise, envelopes, filters,
// modal resonances, plucked strings, mixing (also around the end of a loop), finishing (DC, fades,
// peak level) and a few measurements to check the result. Everything is deterministic: the random
// source is our own and seeded, so the same recipe always gives the same samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioDevice.h"

namespace engine::synth {

constexpr int kSampleRate = 44100;

// ---------------------------------------------------------------------------------------------
// Randomness and pitch

// splitmix64-seeded xorshift generator; identical sequences on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint32_t next();
    float uniform();                    // [0, 1)
    float uniform(float lo, float hi);  // [lo, hi)
    float bipolar();                    // [-1, 1)
    int below(int n);                   // [0, n), n > 0

private:
    std::uint64_t state_;
};

// A stable 64-bit hash (FNV-1a) to seed a generator from a name.
std::uint64_t hashName(std::string_view text);

float noteHz(float midiNote);  // 69 = A4 = 440 Hz
float dbToGain(float db);
float gainToDb(float gain);

// ---------------------------------------------------------------------------------------------
// Signals

struct Signal {
    int rate = kSampleRate;
    std::vector<float> samples;

    static Signal ofSeconds(float seconds, int rate = kSampleRate);
    std::size_t size() const { return samples.size(); }
    float duration() const { return float(samples.size()) / float(rate); }
    std::size_t indexAt(float seconds) const;  // clamped to [0, size]
    float& operator[](std::size_t i) { return samples[i]; }
    float operator[](std::size_t i) const { return samples[i]; }
};

// Adds src into dst starting at a time; what runs past the end is dropped.
void mixInto(Signal& dst, const Signal& src, float atSeconds, float gain = 1.0f);
// Adds src into a loop starting at a time; what runs past the end continues at the start, so a
// tail that crosses the loop point is heard when the loop comes round again.
void mixLooped(Signal& loop, const Signal& src, float atSeconds, float gain = 1.0f);

// Raises the rate by a whole factor with linear interpolation. Cheap parts of a mix with no highs
// (pads, drones) can be made at a low rate and raised; interpolation images land far above their
// content and are weak. A looped signal interpolates its last sample towards its first.
Signal upsample(const Signal& s, int factor, bool looped);

// Runs a processor (anything with float process(float)) over the signal in place.
// (A local copy keeps the processor's state in registers: the samples cannot alias it.)
template <class P>
void apply(Signal& s, P& p) {
    P local = p;
    for (float& x : s.samples) x = local.process(x);
    p = local;
}
// Same, for a signal that loops: the processor first runs once over the whole signal so its state
// at the start is the state the end leaves, and the filtered loop stays continuous at the seam.
template <class P>
void applyLooped(Signal& s, P& p) {
    P local = p;
    for (float x : s.samples) (void)local.process(x);
    apply(s, local);
    p = local;
}

// ---------------------------------------------------------------------------------------------
// Oscillators and noise

namespace detail {
constexpr int kSineSize = 4096;
const float* sineTable();  // kSineSize + 1 entries, one full turn
// States this small are flushed to zero: denormal floats are very slow to compute with and far
// below anything audible.
inline float flush(float v) { return std::fabs(v) < 1e-20f ? 0.0f : v; }
}  // namespace detail

// sin(2*pi*turns) from a table: fast, and exact enough for audio (error below 1e-6).
inline float sinTurns(double turns) {
    static const float* const table = detail::sineTable();
    double f = turns - double(static_cast<long long>(turns));
    if (f < 0.0) f += 1.0;
    double pos = f * detail::kSineSize;
    auto i = static_cast<int>(pos);
    if (i >= detail::kSineSize) i = detail::kSineSize - 1;
    float w = float(pos - double(i));
    return table[i] + w * (table[i + 1] - table[i]);
}

enum class Wave { Sine, Triangle, Saw, Square };

// Phase-accumulator oscillator; saw and square are band-limited (polyBLEP) to keep highs clean.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phaseTurns = 0.0, int rate = kSampleRate)
        : wave_(wave), phase_(phaseTurns - std::floor(phaseTurns)), invRate_(1.0 / rate) {}
    // One sample at this frequency, then advance.
    [[gnu::always_inline]] float next(float hz) {
        double dt = double(hz) * invRate_;
        dt = dt < 0.0 ? 0.0 : (dt > 0.5 ? 0.5 : dt);
        const double p = phase_;
        double v;
        switch (wave_) {
            case Wave::Sine: v = sinTurns(p); break;
            case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(wrap(p + 0.25) - 0.5); break;
            case Wave::Saw: v = 2.0 * p - 1.0 - polyBlep(p, dt); break;
            default: v = (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(wrap(p + 0.5), dt); break;
        }
        phase_ = wrap(p + dt);
        return float(v);
    }
    double phase() const { return phase_; }

private:
    static double wrap(double p) { return p >= 1.0 ? p - 1.0 : p; }
    // Correction of a unit step at a phase wrap, spread over the two samples around it.
    static double polyBlep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    Wave wave_;
    double phase_;  // [0, 1)
    double invRate_;
};

// Paul Kellet's economy pink filter over white noise: softer than white, fuller than brown.
class PinkNoise {
public:
    explicit PinkNoise(std::uint64_t seed) : rng_(seed) {}
    float next();

private:
    Rng rng_;
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Karplus-Strong plucked string, tuned with a fractional all-pass delay.
// decaySeconds: time for the fundamental to fall by 60 dB. brightness 0..1: the excitation's tone.
class Pluck {
public:
    Pluck(float hz, float decaySeconds, float brightness, Rng& rng, int rate = kSampleRate);
    float next();
    void render(std::span<float> out);  // the next out.size() samples

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float loss_ = 1.0f;
    float apCoef_ = 0.0f, apIn_ = 0.0f, apOut_ = 0.0f;
    float last_ = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// Envelopes

// Breakpoints (time, level) joined by segments; curve 0 is a straight line, a positive curve
// starts slowly and ends fast, a negative one starts fast (natural decays use about -4).
class Envelope {
public:
    struct Point {
        float time;
        float level;
        float curve = 0.0f;  // shape of the segment that ends at this point
    };
    Envelope() = default;
    explicit Envelope(std::vector<Point> points);
    float at(float seconds) const;
    std::vector<float> render(std::size_t count, int rate = kSampleRate) const;
    float end() const { return points_.empty() ? 0.0f : points_.back().time; }

    // Common shapes.
    static Envelope attackDecay(float attack, float decay, float curve = -4.0f);
    static Envelope attackHoldRelease(float attack, float hold, float release);

private:
    std::vector<Point> points_;
};

// exp(-t / tau): the natural decay of a struck thing.
float decayAt(float seconds, float tau);

// ---------------------------------------------------------------------------------------------
// Filters

class OnePole {
public:
    static OnePole lowpass(float hz, int rate = kSampleRate);
    static OnePole highpass(float hz, int rate = kSampleRate);
    float process(float x) {
        // The tiny constant keeps the state out of denormals through silence, inaudibly.
        z_ = b_ * z_ + (a_ * x + 1e-24f);
        return high_ ? x - z_ : z_;
    }

private:
    float a_ = 0.0f, b_ = 1.0f;  // input and feedback coefficients, a + b = 1
    bool high_ = false;
    float z_ = 0.0f;
};

// Removes the constant offset with a very low high-pass (about 10 Hz).
class DcBlocker {
public:
    explicit DcBlocker(float hz = 10.0f, int rate = kSampleRate);
    float process(float x);

private:
    float r_;
    float x1_ = 0.0f, y1_ = 0.0f;
};

// Second-order section from the audio EQ cookbook. Coefficients can be changed while running
// (for sweeps) without resetting the state.
class Biquad {
public:
    enum class Type { Lowpass, Highpass, Bandpass, Peak };
    Biquad() = default;
    Biquad(Type type, float hz, float q, float gainDb = 0.0f, int rate = kSampleRate);
    void set(Type type, float hz, float q, float gainDb = 0.0f, int rate = kSampleRate);
    float process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = detail::flush(y);
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Feedback echo: out = in + mix * (delayed line, which feeds itself back).
class Echo {
public:
    Echo(float delaySeconds, float feedback, float mix, float damping = 0.3f, int rate = kSampleRate);
    float process(float x);

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_, mix_, damping_, low_ = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// Struck bodies

// One resonance of a struck body: a decaying sine.
struct Mode {
    float hz;
    float amp;
    float tau;           // seconds to fall to 1/e
    float phase = 0.0f;  // turns; 0 starts at zero, which keeps the onset free of a step
};
// Adds the sum of modes starting at a time. Runs until every mode has fallen below -80 dB or the
// signal ends. A recursive rotation per mode: a few multiplies per sample.
void addModes(Signal& dst, std::span<const Mode> modes, float atSeconds, float gain = 1.0f);

// A burst of white noise shaped by attack and decay time constant, added at a time.
void addNoiseBurst(Signal& dst, Rng& rng, float atSeconds, float attack, float tau, float gain);

// ---------------------------------------------------------------------------------------------
// Finishing

void applyGain(Signal& s, float gain);
void removeDc(Signal& s);  // subtracts the mean
// Raised-cosine fades; the first and last samples become zero.
void fadeIn(Signal& s, float seconds);
void fadeOut(Signal& s, float seconds);
// Scales so that the largest magnitude is at the level given in dB full scale.
void normalizePeak(Signal& s, float peakDb);
// Cuts the tail after the last sample louder than thresholdDb relative to the peak, keeping a
// little room (keepSeconds) for a fade.
void trimTail(Signal& s, float thresholdDb, float keepSeconds);
// For a loop: turns the loop so it starts at the quietest zero crossing found in the last
// searchSeconds. The loop stays identical when repeated; only its first sample moves, so that a
// first play from silence does not start with a step.
void startLoopAtQuietPoint(Signal& s, float searchSeconds);

// Float [-1, 1] to 16-bit with rounding; anything beyond full scale is clamped.
AudioClip toClip(const Signal& s);
Signal fromClip(const AudioClip& clip);

// ---------------------------------------------------------------------------------------------
// Measuring

float peakOf(std::span<const float> x);
float rmsOf(std::span<const float> x);
float meanOf(std::span<const float> x);
// Magnitudes of an FFT of the first fftSize samples (zero padded); fftSize is a power of two.
// Bin k is k * rate / fftSize Hz. hann: window the samples (for a cut out piece of a longer sound).
std::vector<float> magnitudeSpectrum(std::span<const float> x, std::size_t fftSize, bool hann = true);
// These two look at the first 1.5 s. A sound that fits whole and starts and ends at silence is its
// own window; a longer one is cut with a Hann window.
// Frequency of the strongest spectral peak between loHz and hiHz, refined between bins.
float dominantHz(std::span<const float> x, int rate, float loHz = 20.0f, float hiHz = 20000.0f);
// Amplitude-weighted mean frequency: a number for "bright" against "dull".
float spectralCentroid(std::span<const float> x, int rate);
// Fundamental of a pitched stretch (YIN difference method), or 0 when none is clear. The stretch
// should hold a few periods of the lowest pitch searched.
float pitchHz(std::span<const float> x, int rate, float minHz, float maxHz);

// ---------------------------------------------------------------------------------------------
// WAV files (for people who want to listen to what was made)

std::vector<std::uint8_t> encodeWav(const AudioClip& clip);
bool writeWav(const std::string& path, const AudioClip& clip);

}  // namespace engine::synth
