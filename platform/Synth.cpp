/*
 * Builds mono sounds from noise, plucked strings, decaying sine modes and envelopes, shapes them
 * with filters, echo, gain and fades, and turns them into 16-bit clips or WAV bytes. Material is
 * added into a Signal at a time in seconds, which indexAt() turns into a sample position, and
 * edited in place before toClip() rounds it. Random generators, strings, filters and echoes carry
 * state from one sample to the next, so each needs its samples in order. The measuring functions
 * near the end estimate level, spectrum and pitch.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>

namespace engine::synth {

namespace {

constexpr double kPiD = 3.14159265358979323846264338327950;
constexpr double kTwoPi = 2.0 * kPiD;

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}


}  // namespace

// ---------------------------------------------------------------------------------------------

Rng::Rng(std::uint64_t seed) {
    std::uint64_t s = seed;
    state_ = splitmix64(s);
    // Shifts and xors turn zero into zero, so next() could never leave a zero state.
    if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

std::uint32_t Rng::next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return std::uint32_t((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// 24 bits fit a float exactly, so the result runs from 0 to just under 1 and never rounds up to 1.
float Rng::uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }
float Rng::uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }
float Rng::bipolar() { return uniform() * 2.0f - 1.0f; }
// Scales a 32-bit draw instead of taking a remainder: a draw of 2^31 with n = 6 gives 3. With n of
// 1 or less nothing is drawn, so the sequence does not move on.
int Rng::below(int n) { return n <= 1 ? 0 : int((std::uint64_t(next()) * std::uint64_t(n)) >> 32); }

// FNV-1a, which gives the same number on every run and platform, as std::hash does not promise.
// Bytes are taken unsigned, so UTF-8 text does not depend on whether char is signed.
std::uint64_t hashName(std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

float noteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }
float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// Silence has no logarithm, so it is given as -1000 dB, which dbToGain() turns back into 0, the
// power being too small for a float.
float gainToDb(float gain) { return gain > 0.0f ? 20.0f * std::log10(gain) : -1000.0f; }

// ---------------------------------------------------------------------------------------------

Signal Signal::ofSeconds(float seconds, int rate) {
    Signal s;
    s.rate = rate;
    s.samples.assign(std::size_t(std::max(0.0f, std::round(seconds * float(rate)))), 0.0f);
    return s;
}

std::size_t Signal::indexAt(float seconds) const {
    if (seconds <= 0.0f) return 0;
    return std::min(samples.size(), std::size_t(std::lround(double(seconds) * rate)));
}

void mixInto(Signal& dst, const Signal& src, float atSeconds, float gain) {
    std::size_t start = dst.indexAt(atSeconds);
    // start is never above size(), so the subtraction cannot wrap. What reaches past the end is
    // dropped, and rates are not compared: both signals must share one.
    std::size_t n = std::min(src.size(), dst.size() - start);
    for (std::size_t i = 0; i < n; ++i) dst.samples[start + i] += gain * src.samples[i];
}

void mixLooped(Signal& loop, const Signal& src, float atSeconds, float gain) {
    const std::size_t len = loop.size();
    if (len == 0) return;
    // Times before 0 wrap too: -0.25 s in a one-second loop at 48000 Hz gives -12000, then 36000.
    double at = std::fmod(double(atSeconds) * loop.rate, double(len));
    if (at < 0) at += double(len);
    std::size_t pos = std::size_t(std::llround(at)) % len;
    for (float x : src.samples) {
        loop.samples[pos] += gain * x;
        if (++pos == len) pos = 0;
    }
}

Signal upsample(const Signal& s, int factor, bool looped) {
    Signal out;
    out.rate = s.rate * std::max(1, factor);
    const std::size_t n = s.size(), f = std::size_t(std::max(1, factor));
    out.samples.resize(n * f);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = s.samples[i];
        // The last sample glides towards the first of a loop or towards silence; {0, 1} by 2 gives
        // 0, 0.5, 1, 0.5.
        const float b = i + 1 < n ? s.samples[i + 1] : (looped ? s.samples[0] : 0.0f);
        for (std::size_t k = 0; k < f; ++k) out.samples[i * f + k] = a + (b - a) * float(k) / float(f);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

namespace detail {
const float* sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[std::size_t(i)] = float(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table.data();
}
}  // namespace detail

float PinkNoise::next() {
    float white = rng_.bipolar();
    // Three smoothers of the same white noise, from slow to fast, add up to roughly pink noise,
    // which falls 3 dB an octave.
    b0_ = 0.99765f * b0_ + white * 0.0990460f;
    b1_ = 0.96300f * b1_ + white * 0.2965164f;
    b2_ = 0.57000f * b2_ + white * 1.0526913f;
    return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
}

Pluck::Pluck(float hz, float decaySeconds, float brightness, Rng& rng, int rate) {
    // Loop delay = line + half a sample (the averaging) + the all-pass's fraction.
    double total = double(rate) / std::max(20.0, double(hz));
    // At 44100 and 440 Hz total is 100.23, so n is 99 and d 0.73. Taking 0.6 off before rounding
    // down puts d between 0.1 and 1.1, where the all-pass coefficient is at most 0.82.
    auto n = std::size_t(std::max(2.0, std::floor(total - 0.6)));
    double d = std::clamp(total - 0.5 - double(n), 0.1, 1.1);
    apCoef_ = float((1.0 - d) / (1.0 + d));
    // The two-point average also damps the fundamental by cos(pi f / rate) a trip; make up for it so
    // decaySeconds holds for high notes too.
    double loss = std::pow(0.001, total / (std::max(0.01, double(decaySeconds)) * rate)) / std::cos(kPiD * hz / rate);
    // 0.001 is -60 dB, so decaySeconds is the time to fall that far. The cosine correction can
    // push loss past 1, and the cap keeps the string from growing louder.
    loss_ = float(std::min(loss, 0.99999));
    line_.resize(n);
    float a = 0.08f + 0.92f * std::clamp(brightness, 0.0f, 1.0f);
    float s = 0.0f, mean = 0.0f;
    for (float& x : line_) {
        s += a * (rng.bipolar() - s);
        x = s;
        mean += s;
    }
    // The averaging does not damp a constant offset, so one left in the noise would linger under
    // the note.
    mean /= float(n);
    for (float& x : line_) x -= mean;
}

// Writes the state back at the end, so render() and next() can follow each other on one string; a
// change to either loop belongs in both.
void Pluck::render(std::span<float> out) {
    // The same loop as next(), with the state in locals.
    float* line = line_.data();
    const std::size_t n = line_.size();
    std::size_t pos = pos_;
    float last = last_, apIn = apIn_, apOut = apOut_;
    const float c = apCoef_, loss = loss_;
    for (float& o : out) {
        float y = line[pos];
        float avg = 0.5f * (y + last) * loss;
        last = y;
        float v = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = v;
        line[pos] = v;
        if (++pos == n) pos = 0;
        o = y;
    }
    pos_ = pos;
    last_ = last;
    apIn_ = apIn;
    apOut_ = apOut;
}

float Pluck::next() {
    float y = line_[pos_];
    float avg = 0.5f * (y + last_) * loss_;
    last_ = y;
    // First-order all-pass: it delays by a fraction of a sample without changing the level of any
    // frequency, which tunes the string between whole line lengths.
    float out = apCoef_ * avg + apIn_ - apCoef_ * apOut_;
    apIn_ = avg;
    apOut_ = out;
    line_[pos_] = out;
    if (++pos_ == line_.size()) pos_ = 0;
    return y;
}

// ---------------------------------------------------------------------------------------------

Envelope::Envelope(std::vector<Point> points) : points_(std::move(points)) {}

namespace {
float shape(float u, float curve) {
    // A curve near 0 would divide 0 by 0, so it counts as a straight line. Curve -4 at u = 0.5
    // gives 0.88, a fast start; +4 gives 0.12.
    if (std::fabs(curve) < 1e-3f) return u;
    return (1.0f - std::exp(curve * u)) / (1.0f - std::exp(curve));
}
}  // namespace

// Expects points in time order. The level is held before the first and after the last, and each
// point's curve bends the segment that leads to it.
float Envelope::at(float t) const {
    if (points_.empty()) return 0.0f;
    if (t <= points_.front().time) return points_.front().level;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& b = points_[i];
        if (t < b.time) {
            const Point& a = points_[i - 1];
            float span = b.time - a.time;
            float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.level + (b.level - a.level) * shape(u, b.curve);
        }
    }
    return points_.back().level;
}

std::vector<float> Envelope::render(std::size_t count, int rate) const {
    std::vector<float> out(count, points_.empty() ? 0.0f : points_.back().level);
    if (points_.empty()) return out;
    // Walk the segments once; a curved segment's exponential is advanced by one multiply a sample.
    std::size_t i = 0;
    // First sample at or after t, at most count: 0.0101 s at 1000 Hz gives 11.
    const auto indexOf = [&](float t) { return std::min(count, std::size_t(std::max(0.0, std::ceil(double(t) * rate)))); };
    for (std::size_t end = indexOf(points_.front().time); i < end; ++i) out[i] = points_.front().level;
    for (std::size_t k = 1; k < points_.size() && i < count; ++k) {
        const Point& a = points_[k - 1];
        const Point& b = points_[k];
        const std::size_t end = indexOf(b.time);
        const double spanSamples = double(b.time - a.time) * rate;
        if (i >= end || spanSamples <= 0.0) continue;
        const double u0 = (double(i) - double(a.time) * rate) / spanSamples, du = 1.0 / spanSamples;
        const double delta = double(b.level) - a.level;
        if (std::fabs(b.curve) < 1e-3f) {
            for (std::size_t j = 0; i < end; ++i, ++j) out[i] = float(a.level + delta * (u0 + du * double(j)));
        } else {
            const double c = b.curve, norm = 1.0 / (1.0 - std::exp(c)), step = std::exp(c * du);
            double e = std::exp(c * u0);
            for (; i < end; ++i, e *= step) out[i] = float(a.level + delta * (1.0 - e) * norm);
        }
    }
    return out;
}

Envelope Envelope::attackDecay(float attack, float decay, float curve) {
    return Envelope({{0.0f, 0.0f}, {attack, 1.0f}, {attack + decay, 0.0f, curve}});
}

Envelope Envelope::attackHoldRelease(float attack, float hold, float release) {
    return Envelope({{0.0f, 0.0f}, {attack, 1.0f}, {attack + hold, 1.0f}, {attack + hold + release, 0.0f}});
}

float decayAt(float seconds, float tau) { return std::exp(-seconds / tau); }

// ---------------------------------------------------------------------------------------------

OnePole OnePole::lowpass(float hz, int rate) {
    OnePole p;
    p.a_ = float(1.0 - std::exp(-kTwoPi * hz / rate));
    p.b_ = 1.0f - p.a_;
    return p;
}

OnePole OnePole::highpass(float hz, int rate) {
    OnePole p = lowpass(hz, rate);
    p.high_ = true;
    return p;
}

// r_ just under 1 lets a constant offset die away while sound passes: 20 Hz at 44100 gives 0.997.
DcBlocker::DcBlocker(float hz, int rate) : r_(float(1.0 - kTwoPi * hz / rate)) {}

float DcBlocker::process(float x) {
    float y = x - x1_ + r_ * y1_;
    x1_ = x;
    y1_ = detail::flush(y);
    return y;
}

Biquad::Biquad(Type type, float hz, float q, float gainDb, int rate) { set(type, hz, q, gainDb, rate); }

void Biquad::set(Type type, float hz, float q, float gainDb, int rate) {
    // At half the rate sin(w) reaches 0 and above it the frequency folds back, so hz stops just
    // below. set() changes only the coefficients, not the filter's memory.
    double f = std::clamp(double(hz), 1.0, 0.49 * rate);
    double w = kTwoPi * f / rate;
    double c = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(0.05, double(q)));
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = -2.0 * c, a2 = 1;
    switch (type) {
        case Type::Lowpass: b0 = b2 = (1.0 - c) / 2.0; b1 = 1.0 - c; a0 = 1 + alpha; a2 = 1 - alpha; break;
        case Type::Highpass: b0 = b2 = (1.0 + c) / 2.0; b1 = -(1.0 + c); a0 = 1 + alpha; a2 = 1 - alpha; break;
        case Type::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; a0 = 1 + alpha; a2 = 1 - alpha; break;
        case Type::Peak: {
            // A is the square root of the peak's gain, since numerator and denominator each take
            // half: 12 dB gives 2.0, and 4.0 at the centre.
            double A = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * A; b1 = -2.0 * c; b2 = 1 - alpha * A;
            a0 = 1 + alpha / A; a2 = 1 - alpha / A;
            break;
        }
    }
    b0_ = float(b0 / a0); b1_ = float(b1 / a0); b2_ = float(b2 / a0);
    a1_ = float(a1 / a0); a2_ = float(a2 / a0);
}

// The line holds at least one sample for process() to read. Damping stops at 0.99, since at 1 low_
// would never move and no echo would be heard. Feedback has to be under 1 for the repeats to die
// away.
Echo::Echo(float delaySeconds, float feedback, float mix, float damping, int rate)
    : line_(std::max<std::size_t>(1, std::size_t(std::lround(double(delaySeconds) * rate))), 0.0f),
      feedback_(feedback), mix_(mix), damping_(std::clamp(damping, 0.0f, 0.99f)) {}

float Echo::process(float x) {
    float d = line_[pos_];
    low_ = detail::flush(low_ + (1.0f - damping_) * (d - low_));  // each repeat a little darker
    line_[pos_] = x + feedback_ * low_;
    if (++pos_ == line_.size()) pos_ = 0;
    return x + mix_ * low_;
}

// ---------------------------------------------------------------------------------------------

void addModes(Signal& dst, std::span<const Mode> modes, float atSeconds, float gain) {
    const std::size_t start = dst.indexAt(atSeconds);
    for (const Mode& m : modes) {
        // A mode at or above half the rate would sound at a wrong, folded frequency, and a tau of
        // 0 would divide by zero.
        if (m.hz <= 0.0f || m.hz >= 0.5f * dst.rate || m.tau <= 0.0f || m.amp == 0.0f) continue;
        const double decay = std::exp(-1.0 / (double(m.tau) * dst.rate));
        // One complex multiplication a sample both turns the phase and shrinks the level, sparing
        // a sine and an exponential.
        const std::complex<double> rot = std::polar(decay, kTwoPi * m.hz / dst.rate);
        std::complex<double> z = std::polar(double(m.amp) * gain, kTwoPi * m.phase);
        const double floor = std::fabs(double(m.amp) * gain) * 1e-4;
        for (std::size_t i = start; i < dst.size(); ++i) {
            dst.samples[i] += float(z.imag());
            z *= rot;
            // Check now and then only: the magnitude falls smoothly.
            if ((i & 63) == 0 && std::abs(z) < floor) break;
        }
    }
}

void addNoiseBurst(Signal& dst, Rng& rng, float atSeconds, float attack, float tau, float gain) {
    const std::size_t start = dst.indexAt(atSeconds);
    const double dt = 1.0 / dst.rate;
    const double attackS = std::max(double(attack), dt);
    const double fall = std::exp(-dt / std::max(double(tau), dt));
    double env = 1.0;
    for (std::size_t i = start; i < dst.size(); ++i) {
        double t = double(i - start) * dt;
        double g;
        if (t < attackS) {
            g = t / attackS;
        } else {
            g = env;
            env *= fall;
            if (env < 1e-4) break;
        }
        dst.samples[i] += float(gain * g) * rng.bipolar();
    }
}

// ---------------------------------------------------------------------------------------------

void applyGain(Signal& s, float gain) {
    for (float& x : s.samples) x *= gain;
}

void removeDc(Signal& s) {
    float m = meanOf(s.samples);
    for (float& x : s.samples) x -= m;
}

void fadeIn(Signal& s, float seconds) {
    // At least one sample, at most the whole signal. The half-cosine starts at 0, passes 0.5
    // midway and has no corner that would click.
    std::size_t n = std::min(s.size(), std::size_t(std::max(1.0, std::round(double(seconds) * s.rate))));
    for (std::size_t i = 0; i < n; ++i) s.samples[i] *= float(0.5 - 0.5 * std::cos(kPiD * double(i) / double(n)));
}

void fadeOut(Signal& s, float seconds) {
    std::size_t n = std::min(s.size(), std::size_t(std::max(1.0, std::round(double(seconds) * s.rate))));
    for (std::size_t j = 0; j < n; ++j)
        s.samples[s.size() - 1 - j] *= float(0.5 - 0.5 * std::cos(kPiD * double(j) / double(n)));
}

void normalizePeak(Signal& s, float peakDb) {
    float p = peakOf(s.samples);
    // A silent signal has no peak to divide by and stays as it is; a peak of 0.5 taken to -20 dB
    // is scaled by 0.2.
    if (p > 0.0f) applyGain(s, dbToGain(peakDb) / p);
}

void trimTail(Signal& s, float thresholdDb, float keepSeconds) {
    // The threshold is relative to the signal's own peak. With the last louder sample at 9999 and
    // 0.01 s kept at 44100 Hz, 10441 samples remain; a silent signal keeps 1 + keep at most.
    float limit = peakOf(s.samples) * dbToGain(thresholdDb);
    std::size_t last = 0;
    for (std::size_t i = s.size(); i-- > 0;) {
        if (std::fabs(s.samples[i]) > limit) {
            last = i;
            break;
        }
    }
    std::size_t keep = std::size_t(std::lround(double(keepSeconds) * s.rate));
    s.samples.resize(std::min(s.size(), last + 1 + keep));
}

void startLoopAtQuietPoint(Signal& s, float searchSeconds) {
    const std::size_t n = s.size();
    if (n < 3) return;
    // Never the whole loop, so that i - 1 stays inside; searching only near the end also limits
    // how far the loop is turned back.
    std::size_t window = std::clamp<std::size_t>(std::size_t(double(searchSeconds) * s.rate), 1, n - 1);
    std::size_t best = 0;
    float bestScore = std::fabs(s.samples[n - 1]) + std::fabs(s.samples[0]);
    for (std::size_t i = n - window; i < n; ++i) {
        // After turning, sample i is the first and sample i-1 the last.
        float score = std::fabs(s.samples[i - 1]) + std::fabs(s.samples[i]);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    std::rotate(s.samples.begin(), s.samples.begin() + std::ptrdiff_t(best), s.samples.end());
}

AudioClip toClip(const Signal& s) {
    AudioClip c;
    c.sampleRate = s.rate;
    c.samples.resize(s.size());
    // Clamped before rounding, so that too loud samples flatten instead of wrapping round in 16
    // bits; 1.0 gives 32767 and -1.0 gives -32767.
    for (std::size_t i = 0; i < s.size(); ++i)
        c.samples[i] = std::int16_t(std::lround(std::clamp(s.samples[i], -1.0f, 1.0f) * 32767.0f));
    return c;
}

Signal fromClip(const AudioClip& clip) {
    Signal s;
    s.rate = clip.sampleRate;
    s.samples.resize(clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) s.samples[i] = float(clip.samples[i]) / 32767.0f;
    return s;
}

// ---------------------------------------------------------------------------------------------

float peakOf(std::span<const float> x) {
    float p = 0.0f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

float rmsOf(std::span<const float> x) {
    if (x.empty()) return 0.0f;
    double e = 0.0;
    for (float v : x) e += double(v) * v;
    return float(std::sqrt(e / double(x.size())));
}

float meanOf(std::span<const float> x) {
    if (x.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : x) sum += v;
    return float(sum / double(x.size()));
}

namespace {
void fft(std::vector<std::complex<double>>& a) {
    // a.size() must be a power of two. j runs through i with its bits reversed (for 8 values, 1
    // pairs with 4), and i < j swaps each pair once.
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -kTwoPi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

std::size_t spectrumSizeFor(std::size_t n) {
    // 10000 samples get 16384; beyond 65536 the size stays there and only the sound's beginning is
    // analysed.
    std::size_t size = 8192;
    while (size < n && size < 65536) size <<= 1;
    return size;
}
}  // namespace

std::vector<float> magnitudeSpectrum(std::span<const float> x, std::size_t fftSize, bool hann) {
    if (fftSize < 2 || (fftSize & (fftSize - 1)) != 0) return {};
    std::vector<std::complex<double>> a(fftSize);
    const std::size_t n = std::min(x.size(), fftSize);
    for (std::size_t i = 0; i < n; ++i) {
        double w = hann && n > 1 ? 0.5 - 0.5 * std::cos(kTwoPi * double(i) / double(n - 1)) : 1.0;
        a[i] = x[i] * w;
    }
    fft(a);
    std::vector<float> mag(fftSize / 2 + 1);
    for (std::size_t k = 0; k < mag.size(); ++k) mag[k] = float(std::abs(a[k]));
    return mag;
}

float dominantHz(std::span<const float> x, int rate, float loHz, float hiHz) {
    const std::size_t size = spectrumSizeFor(x.size());
    // The window is used only when the sound is longer than the transform, where the hard cut
    // would smear the spectrum.
    std::vector<float> mag = magnitudeSpectrum(x, size, x.size() > size);
    const double binHz = double(rate) / double(size);
    std::size_t lo = std::max<std::size_t>(1, std::size_t(loHz / binHz));
    std::size_t hi = std::min(mag.size() - 2, std::size_t(hiHz / binHz));
    if (x.empty() || lo > hi) return 0.0f;
    std::size_t best = lo;
    for (std::size_t k = lo; k <= hi; ++k)
        if (mag[k] > mag[best]) best = k;
    // Parabola through the log magnitudes around the peak.
    double a = std::log(mag[best - 1] + 1e-12), b = std::log(mag[best] + 1e-12),
           c = std::log(mag[best + 1] + 1e-12);
    double denom = a - 2.0 * b + c;
    double shift = std::fabs(denom) > 1e-12 ? 0.5 * (a - c) / denom : 0.0;
    // At 44100 Hz and size 8192 a bin is 5.38 Hz wide, so bin 82 with a shift of -0.27 gives about
    // 440.
    return float((double(best) + std::clamp(shift, -0.5, 0.5)) * binHz);
}

float spectralCentroid(std::span<const float> x, int rate) {
    const std::size_t size = spectrumSizeFor(x.size());
    std::vector<float> mag = magnitudeSpectrum(x, size, x.size() > size);
    double num = 0.0, den = 0.0;
    for (std::size_t k = 1; k < mag.size(); ++k) {
        num += double(k) * rate / double(size) * mag[k];
        den += mag[k];
    }
    return den > 0.0 ? float(num / den) : 0.0f;
}

float pitchHz(std::span<const float> x, int rate, float minHz, float maxHz) {
    // Periods in samples: 100 to 1000 Hz at 44100 gives lags 44 to 441, and the length check below
    // then asks for 884 samples.
    const std::size_t minLag = std::max<std::size_t>(2, std::size_t(double(rate) / maxHz));
    const std::size_t maxLag = std::size_t(std::ceil(double(rate) / minHz));
    if (x.size() < 2 * maxLag + 2) return 0.0f;
    // The same number of differences for each lag keeps the sums comparable; the furthest read, at
    // lag maxLag + 1, is the last sample.
    const std::size_t window = x.size() - maxLag - 1;
    std::vector<double> d(maxLag + 2, 0.0);
    for (std::size_t lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0.0;
        for (std::size_t j = 0; j < window; ++j) {
            double diff = double(x[j]) - double(x[j + lag]);
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    // Cumulative mean normalised difference: dips well below 1 at the period.
    std::vector<double> n(maxLag + 2, 1.0);
    double running = 0.0;
    for (std::size_t lag = 1; lag <= maxLag + 1; ++lag) {
        running += d[lag];
        // Divides d by its mean over the lags so far, so short lags stay near 1 and are not taken
        // for a period. Silence gives 1, no dip.
        n[lag] = running > 0.0 ? d[lag] * double(lag) / running : 1.0;
    }
    std::size_t best = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        // Takes the first clear dip, not the deepest, because twice the period dips as well and
        // would read an octave low; then it walks down to the bottom of that dip.
        if (n[lag] < 0.2) {
            while (lag + 1 <= maxLag && n[lag + 1] < n[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best == 0) {
        // No clear dip under the threshold: take the deepest one if it is still a real dip.
        best = minLag;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag)
            if (n[lag] < n[best]) best = lag;
        if (n[best] > 0.5) return 0.0f;
    }
    double a = n[best - 1], b = n[best], c = n[best + 1];
    double denom = a - 2.0 * b + c;
    double shift = std::fabs(denom) > 1e-12 ? std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : 0.0;
    // The fraction matters for high notes: at 44100 Hz lag 50 is 882 Hz, lag 51 only 865.
    return float(double(rate) / (double(best) + shift));
}

// ---------------------------------------------------------------------------------------------

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const std::uint32_t dataBytes = std::uint32_t(clip.samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::size_t at = 0;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = std::uint8_t((v >> (8 * i)) & 0xFF);
    };
    auto tag = [&](const char (&t)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = std::uint8_t(t[i]);
    };
    const std::uint32_t rate = std::uint32_t(clip.sampleRate);
    // The size field leaves out its own four bytes and the four of RIFF: two samples make 4 data
    // bytes, a field of 40 and a file of 48.
    tag("RIFF"); put(36 + dataBytes, 4); tag("WAVE");
    tag("fmt "); put(16, 4); put(1, 2); put(1, 2); put(rate, 4); put(rate * 2, 4); put(2, 2); put(16, 2);
    tag("data"); put(dataBytes, 4);
    for (std::int16_t s : clip.samples) put(std::uint16_t(s), 2);
    return out;
}

bool writeWav(const std::string& path, const AudioClip& clip) {
    std::vector<std::uint8_t> bytes = encodeWav(clip);
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace engine::synth
