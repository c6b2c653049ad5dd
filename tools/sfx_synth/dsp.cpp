/*
 * Implements the numeric core from which the sounds are made: a name hash for seeding, an
 * envelope, two edge-corrected oscillators, filters, and helpers that add to or reshape a whole
 * buffer. The add functions mix onto what the buffer already holds and drop whatever would run
 * past its end, so layers can be stacked freely in a buffer of fixed length. Filters keep history
 * between calls and must be fed samples in order, one object per signal. Randomness comes solely
 * from the generator passed in, so the sequence of draws is part of the result.
 */
#include "dsp.h"

#include <algorithm>

namespace synth {

// An empty name returns the starting constant unchanged.
std::uint64_t seedFromName(std::string_view name)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name) {
        // Plain char is signed on some platforms. Without the cast a byte above 127 would
        // sign-extend there and give a different seed.
        hash ^= static_cast<unsigned char>(c);
        // Overflow is intended: unsigned arithmetic wraps modulo 2^64.
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// With attack 0.02, decay 0.12 and sustain 0.75, t = 0.08 is halfway through the decay and gives 1
// - 0.25 * 0.5 = 0.875.
double adsr(double t, double attack, double decay, double sustain, double release, double gate)
{
    if (t < 0.0) {
        return 0.0;
    }
    auto held = [&](double u) {
        // The strict comparisons also guard the divisions: a zero attack or decay skips its
        // branch, and a zero release returns 0 above its own division.
        if (u < attack) {
            return u / attack;
        }
        if (u < attack + decay) {
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        }
        return sustain;
    };
    if (t < gate) {
        return held(t);
    }
    const double afterGate = t - gate;
    if (afterGate >= release) {
        return 0.0;
    }
    // The release starts from the level reached when the gate closes, not from sustain. A gate
    // shorter than the attack therefore doesn't jump: attack 0.1 and gate 0.05 release from 0.5.
    return held(gate) * (1.0 - afterGate / release);
}

namespace {

// Correction around a discontinuity of a naive waveform (polyBLEP).
double blep(double t, double dt)
{
    // In the first step after the wrap this is -(1 - x)^2, rising from -1 to 0. In the last step
    // before it, the other branch is (x + 1)^2, rising from 0 to 1. The increment must stay below
    // 0.5 or the two zones overlap.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

} // namespace

double sawBlep(double phase, double increment)
{
    // At phase 0 the naive value is -1 and the correction -1, giving 0, the middle of the jump.
    return 2.0 * phase - 1.0 - blep(phase, increment);
}

double squareBlep(double phase, double increment, double duty)
{
    double value = phase < duty ? 1.0 : -1.0;
    value += blep(phase, increment);
    // Moves the falling edge at `duty` to phase 0 so the same correction fits: duty 0.3 and phase
    // 0.3 give 1.0, which wraps to 0. It is subtracted because this edge goes down.
    double shifted = phase + (1.0 - duty);
    shifted -= std::floor(shifted);
    value -= blep(shifted, increment);
    return value;
}

double OnePoleLowPass::process(double x, double cutoffHz, int rate)
{
    // The coefficient is worked out per call, so the cutoff may change with each sample. The clamp
    // keeps it above zero and below half the sample rate.
    const double a = 1.0 - std::exp(-kTau * std::clamp(cutoffHz, 1.0, 0.49 * rate) / rate);
    z_ += a * (x - z_);
    return z_;
}

double OnePoleHighPass::process(double x, double cutoffHz, int rate)
{
    return x - low_.process(x, cutoffHz, rate);
}

void Biquad::set(Kind kind, double hz, double q, int rate)
{
    // Only coefficients are replaced, never the history, which lets a sweep retune between samples
    // without a restart. The limits on hz and q keep alpha above zero and finite.
    const double w = kTau * std::clamp(hz, 10.0, 0.45 * rate) / rate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double a0 = 1.0 + alpha;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (kind) {
    case Kind::LowPass:
        b0 = (1.0 - cosw) / 2.0;
        b1 = 1.0 - cosw;
        b2 = b0;
        break;
    case Kind::HighPass:
        b0 = (1.0 + cosw) / 2.0;
        b1 = -(1.0 + cosw);
        b2 = b0;
        break;
    case Kind::BandPass: // unity gain at the centre
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 here saves process() from doing it for each sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Biquad::process(double x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be moved on before the newer one overwrites it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void addStrike(Buffer& out, int rate, double start, double baseHz, std::span<const Partial> partials,
               double gain, Rng& rng, double spread)
{
    const std::size_t first = samplesFor(start, rate);
    for (const Partial& p : partials) {
        const double hz = baseHz * p.ratio * (1.0 + spread * rng.bipolar());
        const double phase0 = rng.uniform();
        // Both random values are drawn before this test, so a skipped partial doesn't change the
        // ones after it.
        if (hz >= 0.45 * rate) {
            continue; // above what the file can hold
        }
        // Ring until the partial has fallen 80 dB.
        const std::size_t length = samplesFor(p.tau * 9.2, rate);
        for (std::size_t i = 0; i < length && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Half a millisecond of attack: still a sharp strike, but no bare click.
            const double env = std::min(1.0, t / 0.0005) * std::exp(-t / p.tau);
            out[first + i] += static_cast<float>(gain * p.gain * env * std::sin(kTau * (phase0 + hz * t)));
        }
    }
}

void addNoiseBurst(Buffer& out, int rate, double start, double length, double centreHz, double q,
                   double gain, Rng& rng)
{
    Biquad filter;
    filter.set(Biquad::Kind::BandPass, centreHz, q, rate);
    const std::size_t first = samplesFor(start, rate);
    const std::size_t count = samplesFor(length, rate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The burst ends at exp(-4), about 2 percent of its starting level.
        const double env = expDecay(t, length / 4.0);
        out[first + i] += static_cast<float>(gain * env * filter.process(rng.bipolar()));
    }
}

void mixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain)
{
    for (std::size_t i = 0; i < source.size() && offset + i < target.size(); ++i) {
        target[offset + i] += static_cast<float>(gain * source[i]);
    }
}

double peakOf(const Buffer& buffer)
{
    double peak = 0.0;
    for (const float s : buffer) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    }
    return peak;
}

void normalise(Buffer& buffer, double peak)
{
    const double current = peakOf(buffer);
    // A silent or empty buffer has no peak to scale by and is left as it is.
    if (current <= 0.0) {
        return;
    }
    const double scale = peak / current;
    for (float& s : buffer) {
        s = static_cast<float>(s * scale);
    }
}

void fadeEdges(Buffer& buffer, int rate, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t in = std::min(buffer.size(), samplesFor(fadeInSeconds, rate));
    for (std::size_t i = 0; i < in; ++i) {
        buffer[i] = static_cast<float>(buffer[i] * static_cast<double>(i) / in);
    }
    const std::size_t out = std::min(buffer.size(), samplesFor(fadeOutSeconds, rate));
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the last sample becomes exactly 0. In a buffer shorter than
        // both fades together, they overlap and multiply.
        const std::size_t index = buffer.size() - 1 - i;
        buffer[index] = static_cast<float>(buffer[index] * static_cast<double>(i) / out);
    }
}

void removeDc(Buffer& buffer, int rate)
{
    // The filter starts from zero, so a constant offset dies away over the first few hundredths of
    // a second.
    OnePoleHighPass hp;
    for (float& s : buffer) {
        s = static_cast<float>(hp.process(s, 20.0, rate));
    }
}

} // namespace synth
