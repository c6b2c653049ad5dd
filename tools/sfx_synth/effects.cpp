/*
 * Builds game sound effects from arithmetic alone, one generator function per sound. A generator
 * makes a silent buffer of fixed length, adds layers such as thumps, strikes, noise and tones at
 * chosen times, and returns the unscaled sum. The table ties output paths to generators and target
 * peaks, and renderEffect() seeds a random source from the path, runs the generator and finishes
 * the buffer. Gains inside a generator therefore matter only relative to each other, except where
 * a sound is driven through tanh. The generators draw from one random source in sequence, so
 * adding, removing or moving a draw alters the random layers that follow it.
 */
#include "effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

constexpr int kRate = kEffectRate;

// The length chosen here is final: later layers never extend the buffer, they are cut at its end.
// A generator must leave room for the tails that should be heard.
Buffer make(double seconds) { return Buffer(samplesFor(seconds, kRate), 0.0f); }

double timeOf(std::size_t index) { return static_cast<double>(index) / kRate; }

// Calls `sample(t)` for every sample from `start` for `length` seconds and
// adds what it returns.
template <typename F>
void addSignal(Buffer& out, double start, double length, F sample)
{
    // The callback gets time counted from the layer's own start, so envelopes begin at 0 wherever
    // the layer is placed. It runs exactly once per written sample and in order, which is what
    // lets the lambdas below advance a phase, a filter or the random source. Samples beyond the
    // buffer's end don't call it at all.
    const std::size_t first = samplesFor(start, kRate);
    const std::size_t count = samplesFor(length, kRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        out[first + i] += static_cast<float>(sample(timeOf(i)));
    }
}

// A body hit: a sine whose pitch falls from `fromHz` towards `toHz`.
void addThump(Buffer& out, double start, double fromHz, double toHz, double glide, double tau, double gain)
{
    // The pitch changes all the time, so the phase is accumulated; computing sin(hz * t) from the
    // momentary pitch would bend it wrongly. For 230 to 90 Hz with glide 0.02, the pitch after 20
    // ms is 90 + 140 / e, about 142 Hz. The layer stops after eight time constants, when about
    // 0.03 percent of the level is left.
    Phase phase;
    addSignal(out, start, tau * 8.0, [&](double t) {
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
        return gain * attackDecay(t, 0.002, tau) * sine(phase.step(hz, kRate));
    });
}

// Noise through a band-pass whose centre glides from `fromHz` to `toHz`
// (exponentially) over the sound; `envelope(t)` shapes the level.
template <typename Env>
void addSweptNoise(Buffer& out, double start, double length, double fromHz, double toHz, double q, double gain,
                   Rng& rng, Env envelope)
{
    // The centre moves by equal ratios in equal times, which the ear takes as an even glide: from
    // 250 to 4500 Hz it passes about 1061 Hz at half time, not 2375. Both frequencies must be
    // above zero for this. The envelope receives seconds, not a fraction of the length, so it has
    // to be written to suit the length passed in.
    Biquad filter;
    addSignal(out, start, length, [&](double t) {
        const double hz = fromHz * std::pow(toHz / fromHz, std::min(t / length, 1.0));
        filter.set(Biquad::Kind::BandPass, hz, q, kRate);
        return gain * envelope(t) * filter.process(rng.bipolar());
    });
}

// A small metal disc: a few bright, quickly fading modes and a tick.
void addCoin(Buffer& out, double start, double baseHz, double gain, Rng& rng)
{
    static constexpr std::array<Partial, 5> coin{{
        {1.00, 1.00, 0.080},
        {1.58, 0.55, 0.060},
        {2.43, 0.45, 0.045},
        {3.12, 0.30, 0.030},
        {4.47, 0.20, 0.018},
    }};
    // The one percent spread detunes each mode separately, so repeated coins of the same base
    // pitch still differ a little. The tick scales with the same gain, which keeps the balance
    // between ring and impact.
    addStrike(out, kRate, start, baseHz, coin, gain, rng, 0.01);
    addNoiseBurst(out, kRate, start, 0.006, 6500.0, 1.0, gain * 0.8, rng);
}

// A heavy sheet of scrap: low inharmonic modes that ring for a while.
constexpr std::array<Partial, 7> kPlate{{
    {1.00, 1.00, 0.32},
    {2.32, 0.70, 0.24},
    {3.76, 0.55, 0.17},
    {5.18, 0.45, 0.12},
    {6.94, 0.30, 0.09},
    {9.20, 0.20, 0.06},
    {11.7, 0.12, 0.04},
}};

// A small brass bell: hum, prime, minor third, fifth, octave and upper modes.
constexpr std::array<Partial, 8> kBell{{
    {0.50, 0.30, 0.55},
    {1.00, 1.00, 0.42},
    {1.19, 0.55, 0.32},
    {1.50, 0.35, 0.26},
    {2.00, 0.50, 0.22},
    {2.51, 0.25, 0.15},
    {2.66, 0.20, 0.12},
    {3.01, 0.15, 0.09},
}};

// Glass and ice: sparse, very high modes.
constexpr std::array<Partial, 4> kGlass{{
    {1.00, 1.00, 0.16},
    {2.76, 0.50, 0.09},
    {5.40, 0.30, 0.05},
    {8.93, 0.15, 0.03},
}};

// An anvil: a strong fundamental with a bright, short upper series.
constexpr std::array<Partial, 5> kAnvil{{
    {1.00, 1.00, 0.28},
    {2.71, 0.60, 0.14},
    {4.13, 0.40, 0.08},
    {5.99, 0.25, 0.05},
    {8.10, 0.15, 0.03},
}};

// A drawn blade: thin, long-ringing high modes.
constexpr std::array<Partial, 4> kBlade{{
    {1.00, 1.00, 0.22},
    {1.47, 0.40, 0.18},
    {2.09, 0.35, 0.12},
    {3.63, 0.20, 0.06},
}};

// Brass-like note: a saw whose low-pass opens on the attack.
void addBrass(Buffer& out, double start, double midi, double gate, double gain, double vibrato)
{
    // `vibrato` is a fraction of the pitch: 0.012 means 1.2 percent up and down, 5.5 times a
    // second, reached gradually over the first 0.3 s. The layer runs 0.25 s past the gate to hold
    // the whole 0.22 s release.
    const double hz = midiToHz(midi);
    Phase phase;
    Biquad filter;
    addSignal(out, start, gate + 0.25, [&](double t) {
        const double wobble = 1.0 + vibrato * std::min(t / 0.3, 1.0) * std::sin(kTau * 5.5 * t);
        // The oscillator's edge correction needs the step the phase really takes, so the wobble
        // has to be in both the increment and the stepped frequency.
        const double inc = hz * wobble / kRate;
        const double env = adsr(t, 0.02, 0.12, 0.75, 0.22, gate);
        // The cutoff follows the note: it opens from 1.8 to 6.8 times the pitch in 30 ms and then
        // falls back. For a 440 Hz note that is 792 Hz up to 2992 Hz, so high and low notes keep a
        // similar colour.
        filter.set(Biquad::Kind::LowPass, hz * (1.8 + 5.0 * attackDecay(t, 0.03, 0.2)), 0.8, kRate);
        return gain * env * filter.process(sawBlep(phase.step(hz * wobble, kRate), inc));
    });
}

// ---- combat ------------------------------------------------------------------

Buffer hitLight(Rng& rng)
{
    Buffer out = make(0.22);
    addThump(out, 0.0, 230.0, 90.0, 0.02, 0.045, 0.8);
    addNoiseBurst(out, kRate, 0.0, 0.035, 1800.0, 0.8, 1.1, rng);
    static constexpr std::array<Partial, 2> tick{{{1.0, 1.0, 0.02}, {2.6, 0.5, 0.012}}};
    // The tick comes 2 ms after the thump and noise, and its modes fade within a few hundredths of
    // a second, leaving the thump as the body of the hit.
    addStrike(out, kRate, 0.002, 1500.0, tick, 0.15, rng);
    return out;
}

Buffer hitHeavy(Rng& rng)
{
    Buffer out = make(0.55);
    addThump(out, 0.0, 170.0, 46.0, 0.04, 0.13, 1.0);
    addNoiseBurst(out, kRate, 0.0, 0.09, 650.0, 0.7, 1.3, rng);
    addStrike(out, kRate, 0.004, 170.0, kPlate, 0.25, rng, 0.01);
    // The drive has to come after the layers are summed, so that they distort together. Here
    // absolute gains matter: a sum of 0.5 becomes tanh(1.1), about 0.80, while large peaks are
    // squeezed below 1. Raising a layer's gain makes the hit rougher, not just louder.
    for (float& s : out) { // drive it a little for grit
        s = static_cast<float>(std::tanh(2.2 * s));
    }
    return out;
}

Buffer death(Rng& rng)
{
    Buffer out = make(1.05);
    // The machine winds down: a saw gliding into the floor under a closing filter.
    Phase phase;
    Biquad filter;
    addSignal(out, 0.0, 0.95, [&](double t) {
        // The pitch falls from 230 Hz towards 40 Hz and passes about 110 Hz at 0.3 s. The cutoff
        // below drops from 2000 towards 200 Hz a little faster, so the tone darkens as it slows.
        const double hz = 40.0 + 190.0 * std::exp(-t / 0.3);
        filter.set(Biquad::Kind::LowPass, 200.0 + 1800.0 * std::exp(-t / 0.25), 1.2, kRate);
        // Swings the level between 0.5 and 1.0 eleven times a second.
        const double tremolo = 0.75 + 0.25 * std::sin(kTau * 11.0 * t);
        return 0.55 * attackDecay(t, 0.01, 0.3) * tremolo *
               filter.process(sawBlep(phase.step(hz, kRate), hz / kRate));
    });
    // ...and falls apart: a thud and loose bits of scrap.
    addThump(out, 0.28, 140.0, 60.0, 0.03, 0.1, 0.7);
    double when = 0.3;
    // Seven scraps with random gaps, each quieter than the last: the gain goes from 0.28 down to
    // about 0.09. The last one starts at 0.9 s at the latest, inside the 1.05 s buffer, though its
    // ring may be cut there.
    for (int i = 0; i < 7; ++i) {
        addCoin(out, when, rng.range(700.0, 1900.0), 0.28 * (1.0 - i / 9.0), rng);
        when += rng.range(0.05, 0.1);
    }
    return out;
}

// A bright, bell-like note: sine carrier with a decaying modulator.
void addChime(Buffer& out, double start, double midi, double tau, double gain)
{
    // The modulator runs at twice the carrier frequency, which keeps the overtones harmonic. Its
    // depth falls from 2.5 with an 80 ms time constant, so the note starts bright and settles into
    // a nearly pure sine, whatever `tau` is.
    const double hz = midiToHz(midi);
    Phase carrier;
    Phase modulator;
    addSignal(out, start, tau * 7.0, [&](double t) {
        const double index = 2.5 * std::exp(-t / 0.08);
        const double mod = index * sine(modulator.step(hz * 2.0, kRate));
        const double c = carrier.step(hz, kRate);
        return gain * attackDecay(t, 0.003, tau) * std::sin(kTau * c + mod);
    });
}

Buffer roundWin(Rng& rng)
{
    Buffer out = make(1.1);
    // Rising major chord tones as MIDI note numbers, 0.09 s apart. The last starts at 0.27 s,
    // rings longer than the others and meets the noise burst placed at the same moment.
    constexpr std::array<int, 4> notes{72, 76, 79, 84};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double tau = i + 1 == notes.size() ? 0.35 : 0.2;
        addChime(out, 0.09 * static_cast<double>(i), notes[i], tau, 0.5);
    }
    addNoiseBurst(out, kRate, 0.27, 0.25, 7000.0, 0.7, 0.12, rng); // a little sparkle
    return out;
}

// A muted horn: a narrow pulse through a dark filter, sagging at the end.
void addMutedHorn(Buffer& out, double start, double midi, double gate, double sag, double gain)
{
    // The layer lasts 0.2 s beyond the gate, just over the 0.18 s release. If the release is
    // lengthened, that margin must grow with it or the note is cut off.
    const double hz = midiToHz(midi);
    Phase phase;
    Biquad filter;
    filter.set(Biquad::Kind::LowPass, 900.0, 1.4, kRate);
    addSignal(out, start, gate + 0.2, [&](double t) {
        // Over the second half of the note the pitch sags by `sag` semitones.
        const double bend = std::pow(2.0, -sag / 12.0 * std::clamp((t - 0.5 * gate) / (0.5 * gate), 0.0, 1.4));
        // The bend reaches the full `sag` when the gate closes and goes on to 1.4 times that
        // during the release. With sag 1 and gate 0.38 the note is half a semitone down at 0.285
        // s, one at 0.38 s and 1.4 from 0.456 s on. A sag of 0 leaves the pitch steady.
        const double f = hz * bend;
        const double wah = 0.7 + 0.3 * std::sin(kTau * 4.0 * t);
        return gain * adsr(t, 0.03, 0.1, 0.7, 0.18, gate) * wah *
               filter.process(squareBlep(phase.step(f, kRate), f / kRate, 0.3));
    });
}

Buffer roundLoss(Rng&)
{
    // Needs no randomness, but takes the source because the table expects one signature. Three
    // falling notes, of which only the last, longer one sags; it ends at 1.02 s, just inside the
    // buffer.
    Buffer out = make(1.05);
    addMutedHorn(out, 0.0, 67, 0.18, 0.0, 0.5);
    addMutedHorn(out, 0.22, 63, 0.18, 0.0, 0.5);
    addMutedHorn(out, 0.44, 60, 0.38, 1.0, 0.55);
    return out;
}

Buffer gameVictory(Rng& rng)
{
    Buffer out = make(1.95);
    // Pick-up notes, then the held top note over a full chord.
    addBrass(out, 0.00, 67, 0.12, 0.45, 0.0);
    addBrass(out, 0.15, 72, 0.12, 0.45, 0.0);
    addBrass(out, 0.30, 76, 0.12, 0.45, 0.0);
    // The top note and the chord below start together and share a gate of 1.15 s, so they release
    // as one and end at 1.85 s. The chord is quieter and has half the vibrato, which leaves the
    // melody in front.
    addBrass(out, 0.45, 79, 1.15, 0.5, 0.012);
    for (const int note : {60, 64, 67}) {
        addBrass(out, 0.45, note, 1.15, 0.3, 0.006);
    }
    addThump(out, 0.45, 110.0, 65.0, 0.05, 0.25, 0.6);          // drum under the chord
    addSweptNoise(out, 0.45, 1.2, 6000.0, 4000.0, 0.6, 0.18, rng, // cymbal wash
                  [](double t) { return attackDecay(t, 0.01, 0.35); });
    // An octave above the held note 79, so it brightens the chord without adding a new tone.
    addChime(out, 0.45, 91, 0.3, 0.2);
    return out;
}

Buffer gameDefeat(Rng& rng)
{
    // Four horns step down a semitone at a time. The last is doubled an octave lower, note 49
    // under 61, with the same gate and sag, so the two stay an octave apart while the pitch drops.
    Buffer out = make(1.95);
    addMutedHorn(out, 0.00, 64, 0.3, 0.0, 0.5);
    addMutedHorn(out, 0.38, 63, 0.3, 0.0, 0.5);
    addMutedHorn(out, 0.76, 62, 0.3, 0.0, 0.5);
    addMutedHorn(out, 1.14, 61, 0.55, 2.0, 0.55);
    addMutedHorn(out, 1.14, 49, 0.55, 2.0, 0.35);
    addStrike(out, kRate, 1.14, 95.0, kPlate, 0.25, rng, 0.01); // something heavy drops
    return out;
}

// ---- keywords ----------------------------------------------------------------

Buffer platingClang(Rng& rng)
{
    Buffer out = make(0.95);
    // The bases lie 1.5 Hz apart and each mode is detuned by up to 0.4 percent on top, so the
    // beating differs from mode to mode.
    addStrike(out, kRate, 0.0, 290.0, kPlate, 0.6, rng, 0.004);
    addStrike(out, kRate, 0.0, 291.5, kPlate, 0.3, rng, 0.004); // a second plate beats against it
    addNoiseBurst(out, kRate, 0.0, 0.012, 3200.0, 0.9, 1.2, rng);
    addThump(out, 0.0, 130.0, 75.0, 0.02, 0.07, 0.5);
    return out;
}

Buffer poisonSizzle(Rng& rng)
{
    Buffer out = make(0.8);
    // Hiss whose level flutters like fat on a hot plate.
    Biquad hiss;
    hiss.set(Biquad::Kind::HighPass, 3200.0, 0.7, kRate);
    OnePoleLowPass flutter;
    addSignal(out, 0.0, 0.8, [&](double t) {
        // Smoothing random values at 45 Hz gives a slow wander around 0.5, which the scaling turns
        // into a level around 0.65, clamped so that dips become real gaps. The smoother starts at
        // 0, so the first moments are silent.
        const double level = std::clamp(flutter.process(rng.uniform(), 45.0, kRate) * 2.0 - 0.35, 0.0, 1.0);
        return 0.7 * adsr(t, 0.03, 0.2, 0.6, 0.35, 0.4) * level * hiss.process(rng.bipolar());
    });
    // Spitting pops.
    for (int i = 0; i < 22; ++i) {
        // Pops may overlap, because bursts add up. None starts after 0.6 s, which leaves the end
        // of the 0.8 s buffer to the fading hiss.
        const double when = rng.range(0.0, 0.6);
        addNoiseBurst(out, kRate, when, 0.004, rng.range(3500.0, 7000.0), 2.0, rng.range(0.4, 1.0), rng);
    }
    // A sour pair of tones beating under it.
    addSignal(out, 0.0, 0.6, [&](double t) {
        // The tones are 47 Hz apart, so their sum throbs 47 times a second, fast enough to sound
        // rough.
        return 0.06 * attackDecay(t, 0.05, 0.2) * (std::sin(kTau * 740.0 * t) + std::sin(kTau * 787.0 * t));
    });
    return out;
}

Buffer frostbiteCrackle(Rng& rng)
{
    Buffer out = make(0.7);
    addStrike(out, kRate, 0.0, 2300.0, kGlass, 0.35, rng, 0.02);
    // Cracks come fast, then thin out as the ice settles.
    double when = 0.0;
    // The gap grows with time: 4 to 12 ms at the start, and 32 ms more than that by 0.4 s. The
    // smallest gap is above zero, so the loop must end. The factor 1 - when also lowers the level,
    // to a little over half for the latest cracks.
    while (when < 0.5) {
        addNoiseBurst(out, kRate, when, rng.range(0.003, 0.008), rng.range(4000.0, 9000.0), 3.0,
                      rng.range(0.5, 1.0) * (1.0 - when), rng);
        when += rng.range(0.004, 0.012) + when * 0.08;
    }
    // A cold, falling whistle.
    Phase phase;
    addSignal(out, 0.0, 0.6, [&](double t) {
        return 0.08 * attackDecay(t, 0.05, 0.18) * sine(phase.step(3000.0 - 900.0 * t, kRate));
    });
    return out;
}

Buffer surgeWhoosh(Rng& rng)
{
    Buffer out = make(0.75);
    // The two halves meet at 1.0 when t is 0.42, so there is no step at the peak. Wind and buzz
    // use the same curve and therefore peak together.
    auto swell = [](double t) { return t < 0.42 ? std::pow(t / 0.42, 1.5) : std::exp(-(t - 0.42) / 0.07); };
    addSweptNoise(out, 0.0, 0.7, 250.0, 4500.0, 1.5, 1.0, rng, swell);
    // Mains buzz riding on the air.
    Phase phase;
    Biquad band;
    band.set(Biquad::Kind::BandPass, 1500.0, 0.8, kRate);
    addSignal(out, 0.0, 0.7, [&](double t) {
        // A 95 Hz buzz that wavers by 4 percent, 23 times a second, while climbing to 1.7 times
        // its pitch by the end at 0.7 s.
        const double hz = 95.0 * (1.0 + 0.04 * std::sin(kTau * 23.0 * t)) * (1.0 + t);
        return 0.5 * swell(t) * band.process(squareBlep(phase.step(hz, kRate), hz / kRate));
    });
    // Sparks.
    for (int i = 0; i < 8; ++i) {
        const double when = rng.range(0.1, 0.5);
        addNoiseBurst(out, kRate, when, 0.005, rng.range(2500.0, 5000.0), 4.0, 0.8, rng);
    }
    return out;
}

Buffer hatchCrack(Rng& rng)
{
    Buffer out = make(0.45);
    // The gaps shrink from 90 to 70 ms, so the cracking speeds up before the pop at 0.22 s.
    for (const double when : {0.0, 0.09, 0.16}) {
        addNoiseBurst(out, kRate, when, 0.014, rng.range(2400.0, 3600.0), 1.4, 1.0, rng);
        addThump(out, when, 320.0, 170.0, 0.01, 0.02, 0.35);
    }
    // The shell gives way with a rising pop.
    Phase phase;
    addSignal(out, 0.22, 0.15, [&](double t) {
        // Rises from 480 to 870 Hz over the 0.15 s layer.
        return 0.5 * attackDecay(t, 0.004, 0.035) * sine(phase.step(480.0 + 2600.0 * t, kRate));
    });
    return out;
}

Buffer cleaveSlash(Rng& rng)
{
    Buffer out = make(0.38);
    addSweptNoise(out, 0.0, 0.22, 7000.0, 900.0, 1.2, 1.0, rng,
                  [](double t) { return attackDecay(t, 0.04, 0.06); });
    // The blade rings from 50 ms, just after the downward sweep has peaked at 40 ms.
    addStrike(out, kRate, 0.05, 1900.0, kBlade, 0.18, rng, 0.01);
    return out;
}

Buffer guardBlock(Rng& rng)
{
    Buffer out = make(0.42);
    addThump(out, 0.0, 190.0, 110.0, 0.015, 0.07, 0.8);
    addNoiseBurst(out, kRate, 0.0, 0.045, 900.0, 1.2, 1.1, rng);
    static constexpr std::array<Partial, 4> shield{{
        {1.0, 1.0, 0.09}, {1.86, 0.6, 0.07}, {3.1, 0.4, 0.05}, {4.4, 0.2, 0.03}}};
    // The dull thump and noise carry the impact; these modes fade within tenths of a second, so
    // the shield sounds struck but damped.
    addStrike(out, kRate, 0.0, 520.0, shield, 0.45, rng, 0.01);
    return out;
}

Buffer overdriveCharge(Rng& rng)
{
    Buffer out = make(1.15);
    Phase carrier;
    Phase modulator;
    Phase tremolo;
    addSignal(out, 0.0, 1.1, [&](double t) {
        // Climbs 2.4 octaves a second, from 150 Hz to about 792 Hz at 1.0 s. The modulation depth
        // grows alongside, from 0.5 to 4 over the same time, so the tone gets harsher as it rises.
        const double hz = 150.0 * std::pow(2.0, 2.4 * t);
        const double index = 0.5 + 3.5 * t;
        const double mod = index * sine(modulator.step(hz * 1.5, kRate));
        // The tremolo rate itself speeds up, from 6 to 36 a second at 1.0 s, so it needs an
        // accumulated phase of its own.
        const double trem = 0.65 + 0.35 * sine(tremolo.step(6.0 + 30.0 * t, kRate));
        // The level starts at 0.2, is full at 0.8 s and collapses from 0.95 s with a 30 ms time
        // constant. The noise layer below stops at the same 0.95 s; change both together.
        const double env = t < 0.95 ? std::min(1.0, 0.2 + t) : std::exp(-(t - 0.95) / 0.03);
        return 0.45 * env * trem * std::sin(kTau * carrier.step(hz, kRate) + mod);
    });
    addSweptNoise(out, 0.0, 1.0, 1500.0, 8000.0, 0.8, 0.3, rng,
                  [](double t) { return t < 0.95 ? t : 0.0; });
    return out;
}

Buffer brewBubble(Rng& rng)
{
    Buffer out = make(1.0);
    // A bubble rings at a pitch that rises as it reaches the surface and bursts.
    for (int i = 0; i < 13; ++i) {
        const double when = rng.range(0.0, 0.82);
        // The draws are stored before the layer starts, so they stay fixed for the bubble. The
        // latest and longest bubble ends at 0.82 + 0.07 * 2.5 = 0.995 s, so it still fits into the
        // 1.0 s buffer.
        const double f0 = rng.range(260.0, 820.0);
        const double life = rng.range(0.03, 0.07);
        const double gain = rng.range(0.35, 0.7);
        Phase phase;
        addSignal(out, when, life * 2.5, [&](double t) {
            // The pitch rises with age and stops at 2.2 times `f0`. A bubble starting at 500 Hz is
            // at 900 Hz after one `life` and holds 1100 Hz from one and a half.
            const double hz = f0 * (1.0 + 0.8 * std::min(t / life, 1.5));
            return gain * attackDecay(t, 0.003, life / 2.5) * sine(phase.step(hz, kRate));
        });
    }
    // A low slosh of liquid underneath.
    Biquad slosh;
    slosh.set(Biquad::Kind::LowPass, 320.0, 0.8, kRate);
    addSignal(out, 0.0, 1.0, [&](double t) { return 0.5 * adsr(t, 0.1, 0.2, 0.6, 0.3, 0.7) * slosh.process(rng.bipolar()); });
    return out;
}

// ---- shop ------------------------------------------------------------------

Buffer buy(Rng& rng)
{
    Buffer out = make(0.55);
    addCoin(out, 0.0, 2800.0, 0.6, rng);
    addCoin(out, 0.06, 3350.0, 0.5, rng);
    // Whole-number ratios make this ring as a clear note, unlike the inharmonic coins before it.
    static constexpr std::array<Partial, 3> till{{{1.0, 1.0, 0.2}, {2.0, 0.3, 0.12}, {3.0, 0.15, 0.06}}};
    addStrike(out, kRate, 0.11, 1760.0, till, 0.35, rng); // the till's ding
    return out;
}

Buffer sell(Rng& rng)
{
    Buffer out = make(0.6);
    addThump(out, 0.0, 180.0, 120.0, 0.02, 0.04, 0.35); // coins land in a palm
    double when = 0.0;
    // Six coins, falling in gain from 0.55 to about 0.21, so the handful seems to settle.
    for (int i = 0; i < 6; ++i) {
        addCoin(out, when, rng.range(2200.0, 3600.0), 0.55 * (1.0 - i / 8.0), rng);
        when += rng.range(0.035, 0.075);
    }
    return out;
}

Buffer roll(Rng& rng)
{
    Buffer out = make(0.55);
    // A ratchet spins up, slows and clunks into place.
    double when = 0.0;
    for (int i = 0; i < 12; ++i) {
        addNoiseBurst(out, kRate, when, 0.004, 3000.0, 1.6, 0.7, rng);
        static constexpr std::array<Partial, 2> pawl{{{1.0, 1.0, 0.012}, {2.3, 0.5, 0.008}}};
        addStrike(out, kRate, when, rng.range(1100.0, 1300.0), pawl, 0.2, rng);
        // The gap starts at 22 ms and grows by 2.5 ms a click, to 49.5 ms after the twelfth. That
        // leaves `when` at 0.429 s, where the closing clunk lands. Adding clicks pushes the clunk
        // towards the end of the 0.55 s buffer.
        when += 0.022 + 0.0025 * i;
    }
    addThump(out, when, 210.0, 120.0, 0.02, 0.05, 0.6);
    addStrike(out, kRate, when, 600.0, kAnvil, 0.12, rng, 0.01);
    return out;
}

Buffer freeze(Rng& rng)
{
    Buffer out = make(0.8);
    Biquad hiss;
    hiss.set(Biquad::Kind::HighPass, 5000.0, 0.7, kRate);
    addSignal(out, 0.0, 0.75, [&](double t) { return 0.35 * attackDecay(t, 0.02, 0.2) * hiss.process(rng.bipolar()); });
    // Three strikes, each higher and softer than the one before. The whistle below falls from 2600
    // to 1430 Hz meanwhile.
    addStrike(out, kRate, 0.00, 1800.0, kGlass, 0.4, rng, 0.01);
    addStrike(out, kRate, 0.12, 2400.0, kGlass, 0.3, rng, 0.01);
    addStrike(out, kRate, 0.25, 3100.0, kGlass, 0.22, rng, 0.01);
    Phase phase;
    addSignal(out, 0.0, 0.7, [&](double t) {
        return 0.1 * attackDecay(t, 0.04, 0.22) * sine(phase.step(2600.0 * std::pow(0.55, t / 0.7), kRate));
    });
    return out;
}

// ---- ui --------------------------------------------------------------------

Buffer buttonClick(Rng& rng)
{
    Buffer out = make(0.07);
    addNoiseBurst(out, kRate, 0.0, 0.006, 2500.0, 1.5, 1.0, rng);
    // The pitch is constant, so sin can be taken from the time directly, with no phase to carry
    // along.
    addSignal(out, 0.0, 0.06, [](double t) { return 0.5 * expDecay(t, 0.012) * std::sin(kTau * 1300.0 * t); });
    return out;
}

Buffer workshopUpgrade(Rng& rng)
{
    Buffer out = make(1.15);
    addStrike(out, kRate, 0.00, 600.0, kAnvil, 0.45, rng, 0.005);
    addStrike(out, kRate, 0.15, 800.0, kAnvil, 0.45, rng, 0.005);
    addStrike(out, kRate, 0.30, 1000.0, kAnvil, 0.5, rng, 0.005);
    for (const double when : {0.0, 0.15, 0.30}) {
        addNoiseBurst(out, kRate, when, 0.01, 3500.0, 1.0, 0.6, rng);
    }
    // The bell takes the fourth place in the 0.15 s beat of the three rising anvil strikes.
    addStrike(out, kRate, 0.45, 1320.0, kBell, 0.3, rng, 0.002);
    Phase phase;
    addSignal(out, 0.3, 0.6, [&](double t) { // the workshop powers up
        return 0.12 * attackDecay(t, 0.2, 0.15) * sine(phase.step(400.0 + 1400.0 * t, kRate));
    });
    return out;
}

Buffer roundBell(Rng& rng)
{
    Buffer out = make(1.5);
    // The second stroke is added over the first one's ring. It draws new phases and detuning, so
    // it isn't an exact copy.
    for (const double when : {0.0, 0.2}) { // ding-ding
        addStrike(out, kRate, when, 620.0, kBell, 0.5, rng, 0.001);
        addNoiseBurst(out, kRate, when, 0.006, 4000.0, 1.2, 0.5, rng);
    }
    return out;
}

Buffer timerWarning(Rng&)
{
    Buffer out = make(0.5);
    Biquad filter;
    filter.set(Biquad::Kind::LowPass, 4000.0, 0.7, kRate);
    for (const double when : {0.0, 0.2}) {
        // Each beep gets a fresh phase, while the filter is shared and keeps its history. The
        // envelope is closed after 0.13 s of the 0.16 s layer, so the first beep has died away
        // before the next starts at 0.2 s.
        Phase phase;
        addSignal(out, when, 0.16, [&](double t) {
            const double hz = 988.0;
            return 0.4 * adsr(t, 0.004, 0.03, 0.7, 0.03, 0.1) * filter.process(squareBlep(phase.step(hz, kRate), hz / kRate));
        });
    }
    return out;
}

Buffer countdownTick(Rng& rng)
{
    Buffer out = make(0.08);
    addNoiseBurst(out, kRate, 0.0, 0.004, 4000.0, 2.0, 1.0, rng);
    // Two modes that die within a few hundredths of a second give a dry, wooden tick instead of a
    // ring.
    static constexpr std::array<Partial, 2> block{{{1.0, 1.0, 0.012}, {2.7, 0.4, 0.006}}};
    addStrike(out, kRate, 0.0, 1900.0, block, 0.6, rng);
    return out;
}

// ---- extra (names the game plays through these file names) ------------------

Buffer rollover(Rng&)
{
    Buffer out = make(0.08);
    Phase phase;
    addSignal(out, 0.0, 0.08, [&](double t) {
        const double hz = 1400.0 + 500.0 * std::min(t / 0.03, 1.0);
        // The phase is stepped once and shared by both waves. A second step() call for the
        // triangle would advance it twice per sample and double the pitch.
        const double p = phase.step(hz, kRate);
        return attackDecay(t, 0.005, 0.018) * (0.7 * sine(p) + 0.15 * triangle(p));
    });
    return out;
}

Buffer metalLatch(Rng& rng)
{
    Buffer out = make(0.4);
    // The catch snaps...
    addNoiseBurst(out, kRate, 0.0, 0.005, 3500.0, 1.5, 0.9, rng);
    static constexpr std::array<Partial, 2> catchModes{{{1.0, 1.0, 0.03}, {2.4, 0.5, 0.02}}};
    addStrike(out, kRate, 0.0, 2100.0, catchModes, 0.3, rng);
    // ...and the bolt drops home.
    addThump(out, 0.05, 140.0, 80.0, 0.02, 0.06, 0.9);
    // The thump, plate and noise share the start at 50 ms and are heard as one blow; move them
    // together.
    addStrike(out, kRate, 0.05, 420.0, kPlate, 0.3, rng, 0.01);
    addNoiseBurst(out, kRate, 0.05, 0.03, 700.0, 1.0, 0.9, rng);
    return out;
}

Buffer handleCoins(Rng& rng)
{
    Buffer out = make(0.55);
    Biquad rustle;
    rustle.set(Biquad::Kind::HighPass, 2000.0, 0.7, kRate);
    // The rustle is over after 0.22 s, while coins may go on landing after it.
    addSignal(out, 0.0, 0.25, [&](double t) { return 0.12 * adsr(t, 0.02, 0.05, 0.7, 0.1, 0.12) * rustle.process(rng.bipolar()); });
    double when = 0.0;
    for (int i = 0; i < 5; ++i) {
        addCoin(out, when, rng.range(2600.0, 4000.0), rng.range(0.35, 0.6), rng);
        when += rng.range(0.04, 0.08);
    }
    return out;
}

Buffer handleCoins2(Rng& rng)
{
    Buffer out = make(0.45);
    addThump(out, 0.0, 160.0, 110.0, 0.02, 0.03, 0.3);
    double base = 2800.0;
    for (const double when : {0.0, 0.07, 0.12}) {
        addCoin(out, when, base, 0.55, rng);
        // Each coin is lower than the last: 2800 Hz, then 2450 to 2600, then 2100 to 2400.
        base -= rng.range(200.0, 350.0);
    }
    return out;
}

Buffer metalClick(Rng& rng)
{
    Buffer out = make(0.12);
    // Three layers start together and fade very fast, so the click stays short even though the
    // modes are tuned.
    addNoiseBurst(out, kRate, 0.0, 0.003, 4500.0, 1.5, 0.9, rng);
    static constexpr std::array<Partial, 3> modes{{{1.0, 1.0, 0.015}, {1.9, 0.5, 0.01}, {3.3, 0.3, 0.006}}};
    addStrike(out, kRate, 0.0, 2600.0, modes, 0.4, rng);
    addThump(out, 0.0, 320.0, 220.0, 0.01, 0.012, 0.3);
    return out;
}

Buffer knifeSlice(Rng& rng)
{
    Buffer out = make(0.3);
    addSweptNoise(out, 0.0, 0.12, 8000.0, 2500.0, 1.0, 1.0, rng,
                  [](double t) { return attackDecay(t, 0.015, 0.035); });
    // The high q of 8 makes this band narrow enough to be heard as a faint whistling pitch inside
    // the broad swish above.
    addSweptNoise(out, 0.01, 0.1, 5000.0, 4200.0, 8.0, 0.8, rng,
                  [](double t) { return attackDecay(t, 0.01, 0.03); });
    static constexpr std::array<Partial, 2> edge{{{1.0, 1.0, 0.06}, {1.52, 0.4, 0.04}}};
    addStrike(out, kRate, 0.03, 3200.0, edge, 0.12, rng);
    return out;
}

Buffer drawKnife(Rng& rng)
{
    Buffer out = make(0.7);
    addSweptNoise(out, 0.0, 0.3, 2500.0, 6000.0, 6.0, 0.9, rng,
                  [](double t) { return std::min(1.0, t / 0.2) * (t < 0.28 ? 1.0 : std::exp(-(t - 0.28) / 0.01)); });
    // The scrape swells for 0.2 s and is cut off from 0.28 s, exactly when the blade starts to
    // ring. Both times have to move together.
    addStrike(out, kRate, 0.28, 2700.0, kBlade, 0.35, rng, 0.003);
    return out;
}

constexpr double kDefaultPeak = 0.89; // -1 dBFS
constexpr double kSoftPeak = 0.6;     // small interface sounds sit lower

// The path is also the seed: renaming a file changes its random details, while reordering rows
// changes nothing. button_click and ui_click share a generator but not a path, so they come out
// slightly different. The array size is written out and must be changed along with the rows.
constexpr std::array<Effect, 33> kEffects{{
    {"sfx/combat/hit_light.wav", "hit_light", hitLight, kDefaultPeak},
    {"sfx/combat/hit_heavy.wav", "hit_heavy", hitHeavy, kDefaultPeak},
    {"sfx/combat/death.wav", "death", death, kDefaultPeak},
    {"sfx/combat/round_win.wav", "round_win", roundWin, kDefaultPeak},
    {"sfx/combat/round_loss.wav", "round_loss", roundLoss, kDefaultPeak},
    {"sfx/combat/game_victory.wav", "game_victory", gameVictory, kDefaultPeak},
    {"sfx/combat/game_defeat.wav", "game_defeat", gameDefeat, kDefaultPeak},
    {"sfx/keywords/plating_clang.wav", "plating_clang", platingClang, kDefaultPeak},
    {"sfx/keywords/poison_sizzle.wav", "poison_sizzle", poisonSizzle, kDefaultPeak},
    {"sfx/keywords/frostbite_crackle.wav", "frostbite_crackle", frostbiteCrackle, kDefaultPeak},
    {"sfx/keywords/surge_whoosh.wav", "surge_whoosh", surgeWhoosh, kDefaultPeak},
    {"sfx/keywords/hatch_crack.wav", "hatch_crack", hatchCrack, kDefaultPeak},
    {"sfx/keywords/cleave_slash.wav", "cleave_slash", cleaveSlash, kDefaultPeak},
    {"sfx/keywords/guard_block.wav", "guard_block", guardBlock, kDefaultPeak},
    {"sfx/keywords/overdrive_charge.wav", "overdrive_charge", overdriveCharge, kDefaultPeak},
    {"sfx/keywords/brew_bubble.wav", "brew_bubble", brewBubble, kDefaultPeak},
    {"sfx/shop/buy.wav", "buy", buy, kDefaultPeak},
    {"sfx/shop/sell.wav", "sell", sell, kDefaultPeak},
    {"sfx/shop/roll.wav", "roll", roll, kDefaultPeak},
    {"sfx/shop/freeze.wav", "freeze", freeze, kDefaultPeak},
    {"sfx/ui/button_click.wav", "button_click", buttonClick, kSoftPeak},
    {"sfx/ui_click.wav", "ui_click", buttonClick, kSoftPeak},
    {"sfx/ui/workshop_upgrade.wav", "workshop_upgrade", workshopUpgrade, kDefaultPeak},
    {"sfx/ui/round_bell.wav", "round_bell", roundBell, kDefaultPeak},
    {"sfx/ui/timer_warning.wav", "timer_warning", timerWarning, kDefaultPeak},
    {"sfx/ui/countdown_tick.wav", "countdown_tick", countdownTick, kSoftPeak},
    {"sfx/extra/rollover1.wav", "ui_hover", rollover, kSoftPeak},
    {"sfx/extra/metalLatch.wav", "ui_heavy_click, card_slam", metalLatch, kDefaultPeak},
    {"sfx/extra/handleCoins.wav", "scrap_gain", handleCoins, kDefaultPeak},
    {"sfx/extra/handleCoins2.wav", "scrap_spend", handleCoins2, kDefaultPeak},
    {"sfx/extra/metalClick.wav", "card_place", metalClick, kSoftPeak},
    {"sfx/extra/knifeSlice.wav", "combat_slash", knifeSlice, kDefaultPeak},
    {"sfx/extra/drawKnife1.wav", "combat_draw", drawKnife, kDefaultPeak},
}};

} // namespace

// The view refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const Effect> effectTable() { return kEffects; }

Buffer renderEffect(const Effect& effect)
{
    // A new source per call makes the result depend on the effect alone, not on what was rendered
    // earlier.
    Rng rng(seedFromName(effect.path));
    Buffer samples = effect.generate(rng);
    // The order matters. Offset removal comes first, since filtering after the fades would disturb
    // the zeroed ends. Scaling comes last, because the filter and fades can change the loudest
    // sample and the peak would no longer be the one asked for.
    removeDc(samples, kRate);
    const double seconds = static_cast<double>(samples.size()) / kRate;
    // The fade-out is a fifth of the sound, but at most 0.1 s: a 0.07 s click gets 14 ms, and
    // sounds of 0.5 s or more get the full 0.1 s. It also smooths over rings that the buffer's end
    // cut short.
    fadeEdges(samples, kRate, 0.001, std::min(0.1, 0.2 * seconds));
    normalise(samples, effect.peak);
    return samples;
}

} // namespace synth
