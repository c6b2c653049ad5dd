// Small building blocks for the sound generators: a seeded random source,
// oscillators, envelopes, filters, decaying partials and buffer helpers.
// Everything is plain double arithmetic, so the same source gives the same
// samples on every build.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace synth {

using Buffer = std::vector<float>;

inline constexpr double kTau = 2.0 * std::numbers::pi;

// splitmix64: tiny, fast and identical on every platform. Each sound seeds
// its own generator from its name, so adding or reordering sounds never
// changes the others.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1): white noise.
    double bipolar() { return 2.0 * uniform() - 1.0; }
    // Whole number in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

// FNV-1a of a name, the seed of that sound's random source.
std::uint64_t seedFromName(std::string_view name);

inline std::size_t samplesFor(double seconds, int rate)
{
    return static_cast<std::size_t>(std::lround(seconds * rate));
}

inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// ---- envelopes (t in seconds) ----------------------------------------------

inline double expDecay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// Linear rise over `attack`, then exponential decay with time constant `tau`.
inline double attackDecay(double t, double attack, double tau)
{
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

// Attack, decay to `sustain`, hold while the gate is open, then release.
double adsr(double t, double attack, double decay, double sustain, double release, double gate);

// ---- oscillators -----------------------------------------------------------

// Phase accumulator in [0, 1); a changing frequency glides without jumps.
class Phase {
public:
    explicit Phase(double start = 0.0) : phase_(start) {}
    double step(double hz, int rate)
    {
        const double now = phase_;
        phase_ += hz / rate;
        phase_ -= std::floor(phase_);
        return now;
    }

private:
    double phase_;
};

inline double sine(double phase) { return std::sin(kTau * phase); }
inline double triangle(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

// Band-limited saw and square (polyBLEP), so bright tones do not fold back
// into harsh aliases. `increment` is hz / rate.
double sawBlep(double phase, double increment);
double squareBlep(double phase, double increment, double duty = 0.5);

// ---- filters ---------------------------------------------------------------

class OnePoleLowPass {
public:
    double process(double x, double cutoffHz, int rate);

private:
    double z_ = 0.0;
};

class OnePoleHighPass {
public:
    double process(double x, double cutoffHz, int rate);

private:
    OnePoleLowPass low_;
};

// Second-order filter after the well-known audio cookbook formulas. Sweeps
// call set() as often as they like; the state carries over.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    void set(Kind kind, double hz, double q, int rate);
    double process(double x);

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// ---- partials --------------------------------------------------------------

// One mode of a struck object: frequency ratio to the base, level and decay
// time constant in seconds. Clangs, bells, coins and ice are sums of these.
struct Partial {
    double ratio;
    double gain;
    double tau;
};

// Adds a struck object starting at `start` seconds. Each partial starts at a
// seeded random phase and is slightly detuned by `spread` (a fraction).
void addStrike(Buffer& out, int rate, double start, double baseHz, std::span<const Partial> partials,
               double gain, Rng& rng, double spread = 0.0);

// A short band-passed noise burst: the "tick" of an impact.
void addNoiseBurst(Buffer& out, int rate, double start, double length, double centreHz, double q,
                   double gain, Rng& rng);

// ---- buffer helpers --------------------------------------------------------

void mixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain);
// Scales so the loudest sample sits at `peak` (a fraction of full scale).
void normalise(Buffer& buffer, double peak);
// Short fades at both ends so no effect starts or stops with a click.
void fadeEdges(Buffer& buffer, int rate, double fadeInSeconds, double fadeOutSeconds);
// Removes any offset below ~20 Hz.
void removeDc(Buffer& buffer, int rate);
double peakOf(const Buffer& buffer);

} // namespace synth
