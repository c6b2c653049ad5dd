#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace synth {

namespace {

constexpr int kRate = kMusicRate;

// A loop being written: whatever runs past the end comes back in at the
// start, so note tails and echoes cross the seam and the loop has no edge.
class Loop {
public:
    explicit Loop(std::size_t length) : samples_(length, 0.0f) {}

    void mix(std::size_t position, const Buffer& sound, double gain)
    {
        const std::size_t n = samples_.size();
        for (std::size_t i = 0; i < sound.size(); ++i) {
            samples_[(position + i) % n] += static_cast<float>(gain * sound[i]);
        }
    }

    std::size_t size() const { return samples_.size(); }
    Buffer& samples() { return samples_; }

private:
    Buffer samples_;
};

// ---- instruments -------------------------------------------------------------

enum class Voice {
    MusicBox,   // small tuned tines, the title's arpeggio
    Pluck,      // plucked wire (Karplus-Strong)
    Ocarina,    // soft breathy flute
    SquareLead, // hollow chip-like lead
    SawLead,    // bright, filtered saw
    Reed,       // harmonica-like narrow pulse
    FmLead,     // glassy FM lead
    RoundBass,  // sine with a touch of second harmonic
    PulseBass,  // plucky filtered pulse
    FmBass,     // growly FM bass
};

Buffer blank(double seconds) { return Buffer(samplesFor(seconds, kRate), 0.0f); }

double timeOf(std::size_t index) { return static_cast<double>(index) / kRate; }

// Fills `out` with `sample(t)`; ends with a short fade so nothing clicks.
template <typename F>
Buffer render(double seconds, F sample)
{
    Buffer out = blank(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(sample(timeOf(i)));
    }
    fadeEdges(out, kRate, 0.0, std::min(0.02, seconds / 4.0));
    return out;
}

double vibrato(double t, double depth, double rate)
{
    return 1.0 + depth * std::min(t / 0.25, 1.0) * std::sin(kTau * rate * t);
}

Buffer musicBox(double hz, double gate, Rng& rng)
{
    static constexpr std::array<Partial, 4> tine{{
        {1.0, 1.0, 0.7}, {2.0, 0.18, 0.4}, {3.0, 0.22, 0.22}, {5.4, 0.07, 0.1}}};
    Buffer out = blank(std::max(gate, 0.2) + 1.2);
    addStrike(out, kRate, 0.0, hz, tine, 1.0, rng, 0.001);
    fadeEdges(out, kRate, 0.001, 0.1);
    return out;
}

Buffer pluck(double hz, double gate, Rng& rng)
{
    // The classic plucked string: a delay line one period long, filled with
    // softened noise and averaged on every pass. The averaging adds half a
    // sample of delay and an all-pass adds the remaining fraction, so high
    // notes stay in tune.
    const double period = kRate / hz;
    const auto length = static_cast<std::size_t>(std::max(2.0, std::floor(period - 0.6)));
    const double fraction = period - 0.5 - static_cast<double>(length);
    const double allpass = (1.0 - fraction) / (1.0 + fraction);
    std::vector<double> line(length);
    OnePoleLowPass soften;
    for (double& v : line) {
        v = soften.process(rng.bipolar(), 3500.0, kRate);
    }
    Buffer out = blank(gate + 0.35);
    std::size_t at = 0;
    double previousDelayed = 0.0;
    double previousAverage = 0.0;
    double previousOut = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double damping = timeOf(i) < gate ? 0.996 : 0.96; // a lifted finger mutes it
        const double delayed = line[at];
        const double average = 0.5 * (delayed + previousDelayed);
        const double tuned = allpass * average + previousAverage - allpass * previousOut;
        previousDelayed = delayed;
        previousAverage = average;
        previousOut = tuned;
        line[at] = damping * tuned;
        at = (at + 1) % length;
        out[i] = static_cast<float>(delayed);
    }
    fadeEdges(out, kRate, 0.001, 0.05);
    return out;
}

Buffer ocarina(double hz, double gate, Rng& rng)
{
    Phase phase;
    OnePoleLowPass breath;
    return render(gate + 0.2, [&](double t) {
        const double p = phase.step(hz * vibrato(t, 0.006, 5.0), kRate);
        const double air = breath.process(rng.bipolar(), 1800.0, kRate);
        return adsr(t, 0.06, 0.1, 0.8, 0.18, gate) * (sine(p) + 0.12 * sine(2.0 * p) + 0.06 * air);
    });
}

Buffer squareLead(double hz, double gate, Rng&)
{
    Phase phase;
    Biquad filter;
    filter.set(Biquad::Kind::LowPass, 2200.0, 0.9, kRate);
    return render(gate + 0.12, [&](double t) {
        const double f = hz * vibrato(t, 0.005, 5.5);
        return 0.5 * adsr(t, 0.008, 0.1, 0.6, 0.08, gate) *
               filter.process(squareBlep(phase.step(f, kRate), f / kRate));
    });
}

Buffer sawLead(double hz, double gate, Rng&)
{
    Phase a;
    Phase b(0.37);
    Biquad filter;
    return render(gate + 0.12, [&](double t) {
        const double f = hz * vibrato(t, 0.004, 6.0);
        filter.set(Biquad::Kind::LowPass, 1200.0 + 2200.0 * std::exp(-t / 0.12), 1.1, kRate);
        const double s = sawBlep(a.step(f * 1.003, kRate), f / kRate) + sawBlep(b.step(f * 0.997, kRate), f / kRate);
        return 0.3 * adsr(t, 0.005, 0.15, 0.55, 0.1, gate) * filter.process(s);
    });
}

Buffer reed(double hz, double gate, Rng&)
{
    Phase phase;
    Biquad filter;
    filter.set(Biquad::Kind::LowPass, 1800.0, 1.5, kRate);
    return render(gate + 0.12, [&](double t) {
        const double f = hz * vibrato(t, 0.008, 6.5);
        const double p = phase.step(f, kRate);
        const double s = 0.6 * squareBlep(p, f / kRate, 0.22) + 0.4 * sawBlep(p, f / kRate);
        return 0.45 * adsr(t, 0.02, 0.1, 0.7, 0.1, gate) * filter.process(s);
    });
}

Buffer fmLead(double hz, double gate, Rng&)
{
    Phase carrier;
    Phase modulator;
    return render(gate + 0.15, [&](double t) {
        const double f = hz * vibrato(t, 0.005, 5.0);
        const double index = 1.2 + 1.5 * std::exp(-t / 0.06);
        const double mod = index * sine(modulator.step(f * 2.0, kRate));
        return 0.5 * adsr(t, 0.004, 0.12, 0.6, 0.12, gate) * std::sin(kTau * carrier.step(f, kRate) + mod);
    });
}

Buffer roundBass(double hz, double gate, Rng&)
{
    Phase phase;
    return render(gate + 0.08, [&](double t) {
        const double p = phase.step(hz, kRate);
        return std::tanh(1.4 * adsr(t, 0.005, 0.15, 0.7, 0.06, gate) * (sine(p) + 0.3 * sine(2.0 * p)));
    });
}

Buffer pulseBass(double hz, double gate, Rng&)
{
    Phase phase;
    Biquad filter;
    return render(gate + 0.06, [&](double t) {
        filter.set(Biquad::Kind::LowPass, 220.0 + 1300.0 * std::exp(-t / 0.07), 1.2, kRate);
        return 0.8 * adsr(t, 0.003, 0.1, 0.6, 0.05, gate) *
               filter.process(squareBlep(phase.step(hz, kRate), hz / kRate, 0.35));
    });
}

Buffer fmBass(double hz, double gate, Rng&)
{
    Phase carrier;
    Phase modulator;
    return render(gate + 0.06, [&](double t) {
        const double index = 0.5 + 3.0 * std::exp(-t / 0.09);
        const double mod = index * sine(modulator.step(hz, kRate));
        return 0.9 * adsr(t, 0.003, 0.12, 0.6, 0.05, gate) * std::sin(kTau * carrier.step(hz, kRate) + mod);
    });
}

Buffer playVoice(Voice voice, double midi, double gate, Rng& rng)
{
    const double hz = midiToHz(midi);
    switch (voice) {
    case Voice::MusicBox: return musicBox(hz, gate, rng);
    case Voice::Pluck: return pluck(hz, gate, rng);
    case Voice::Ocarina: return ocarina(hz, gate, rng);
    case Voice::SquareLead: return squareLead(hz, gate, rng);
    case Voice::SawLead: return sawLead(hz, gate, rng);
    case Voice::Reed: return reed(hz, gate, rng);
    case Voice::FmLead: return fmLead(hz, gate, rng);
    case Voice::RoundBass: return roundBass(hz, gate, rng);
    case Voice::PulseBass: return pulseBass(hz, gate, rng);
    case Voice::FmBass: return fmBass(hz, gate, rng);
    }
    return {};
}

// Sustained chord tone: two detuned saws and a sub sine under a soft filter.
Buffer padNote(double midi, double gate, double cutoff, double release)
{
    const double hz = midiToHz(midi);
    Phase a;
    Phase b(0.5);
    Phase sub;
    Biquad filter;
    filter.set(Biquad::Kind::LowPass, cutoff, 0.7, kRate);
    return render(gate + release, [&](double t) {
        const double s = sawBlep(a.step(hz * 1.004, kRate), hz / kRate) +
                         sawBlep(b.step(hz * 0.996, kRate), hz / kRate) + 0.5 * sine(sub.step(hz * 0.5, kRate));
        return 0.3 * adsr(t, 0.35, 0.4, 0.8, release, gate) * filter.process(s);
    });
}

// ---- drum kit (made once per track) ------------------------------------------

struct Kit {
    Buffer kick, snare, hat, openHat, crash, clank;
};

Kit makeKit(Rng& rng, double clankHz)
{
    Kit kit;
    {
        Phase phase;
        kit.kick = render(0.45, [&](double t) {
            const double hz = 45.0 + 85.0 * std::exp(-t / 0.03);
            return attackDecay(t, 0.001, 0.16) * sine(phase.step(hz, kRate)) + 0.3 * expDecay(t, 0.002) * rng.bipolar();
        });
    }
    {
        Biquad band;
        band.set(Biquad::Kind::BandPass, 1800.0, 0.6, kRate);
        Phase tone;
        kit.snare = render(0.3, [&](double t) {
            return 1.4 * expDecay(t, 0.07) * band.process(rng.bipolar()) +
                   0.4 * expDecay(t, 0.04) * sine(tone.step(190.0, kRate));
        });
    }
    auto metalNoise = [&](double seconds, double tau, double cutoff) {
        Biquad high;
        high.set(Biquad::Kind::HighPass, cutoff, 0.7, kRate);
        return render(seconds, [&](double t) { return expDecay(t, tau) * high.process(rng.bipolar()); });
    };
    kit.hat = metalNoise(0.12, 0.022, 7000.0);
    kit.openHat = metalNoise(0.5, 0.13, 6000.0);
    kit.crash = metalNoise(1.6, 0.45, 3500.0);
    // A struck piece of scrap: the junkyard's own percussion.
    static constexpr std::array<Partial, 5> scrap{{
        {1.0, 1.0, 0.14}, {2.41, 0.6, 0.1}, {3.87, 0.45, 0.07}, {5.3, 0.3, 0.05}, {7.9, 0.2, 0.03}}};
    kit.clank = blank(1.0);
    addStrike(kit.clank, kRate, 0.0, clankHz, scrap, 0.6, rng, 0.01);
    addNoiseBurst(kit.clank, kRate, 0.0, 0.01, 2500.0, 1.0, 0.8, rng);
    return kit;
}

// ---- style -------------------------------------------------------------------

struct Levels {
    double pad, bass, arp, lead, drums;
};

struct Style {
    double bpm;
    int root;                   // MIDI note of the key's root in the bass register
    std::array<int, 7> mode;    // semitones of the seven scale degrees
    std::array<int, 4> chords;  // scale degree of each chord's root
    int barsPerChord;
    bool sevenths;
    double swing;               // 0 straight, 1 full triplet shuffle
    // Drums, one bar of sixteen steps each: 'x' hit, 'o' soft hit, '.' rest.
    std::string_view kick, snare, hat, openHat, clank;
    // Bass per step: 'r' root, 'f' fifth, 'o' octave up, 'a' lead-in to the next chord, '.' rest.
    std::string_view bass;
    // Arpeggio per step: 'x' plays the next chord tone, '.' rest; empty for none.
    std::string_view arp;
    Voice arpVoice, leadVoice, bassVoice;
    int arpOctave, leadOctave; // octaves above the bass register
    double leadDensity;        // share of eighth notes that start a new melody note
    double padCutoff;
    double clankHz;
    Levels level;
    double echoBeats, echoFeedback, echoMix;
    bool lanternBed; // the title's quiet flicker of flame
};

int floorDiv(int a, int b) { return (a >= 0 ? a : a - b + 1) / b; }

// MIDI note of a scale degree (degree 7 is the root an octave up).
int noteOf(const Style& s, int degree)
{
    const int octave = floorDiv(degree, 7);
    return s.root + 12 * octave + s.mode[static_cast<std::size_t>(degree - 7 * octave)];
}

// Position of a sixteenth step inside its beat once swing is applied.
double swungStep(int step, double swing)
{
    const int beat = step / 4;
    const double within = (step % 4) / 4.0;
    const double offbeat = 0.5 + swing / 6.0; // 1/2 straight, 2/3 at full swing
    const double shifted = within < 0.5 ? within / 0.5 * offbeat : offbeat + (within - 0.5) / 0.5 * (1.0 - offbeat);
    return 4.0 * (beat + shifted);
}

struct MelodyNote {
    int step;   // sixteenth step from the start of the cycle
    int length; // in steps
    int degree;
};

bool isChordTone(int degree, int chordRoot)
{
    const int rel = ((degree - chordRoot) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

int nearestChordTone(int degree, int chordRoot)
{
    for (int distance = 0; distance < 4; ++distance) {
        if (isChordTone(degree - distance, chordRoot)) {
            return degree - distance;
        }
        if (isChordTone(degree + distance, chordRoot)) {
            return degree + distance;
        }
    }
    return degree;
}

// Starting steps (on the eighth-note grid) of one chord's worth of melody.
std::vector<int> makeRhythm(Rng& rng, int stepsPerSpan, double density)
{
    std::vector<int> starts{0};
    for (int step = 2; step < stepsPerSpan - 2; step += 2) {
        const bool strong = step % 8 == 0;
        if (rng.uniform() < (strong ? density + 0.25 : density)) {
            starts.push_back(step);
        }
    }
    return starts;
}

// One cycle of melody: the same rhythm over the first three chords and a new
// one over the last (a-a-a-b), pitches walking by step and landing on chord
// tones on the strong beats.
std::vector<MelodyNote> composeMelody(const Style& s, Rng& rng)
{
    const int stepsPerSpan = 16 * s.barsPerChord;
    const std::vector<int> rhythmA = makeRhythm(rng, stepsPerSpan, s.leadDensity);
    const std::vector<int> rhythmB = makeRhythm(rng, stepsPerSpan, s.leadDensity);
    constexpr int lowest = 0;
    constexpr int highest = 9;
    int degree = 4;
    std::vector<MelodyNote> notes;
    for (std::size_t span = 0; span < s.chords.size(); ++span) {
        const int chord = s.chords[span];
        const std::vector<int>& rhythm = span + 1 == s.chords.size() ? rhythmB : rhythmA;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const int start = rhythm[k];
            const bool last = k + 1 == rhythm.size();
            static constexpr std::array<int, 6> moves{-2, -1, -1, 1, 1, 2};
            if (k == 0 || start % 8 == 0) {
                degree = nearestChordTone(degree + moves[static_cast<std::size_t>(rng.below(6))] / 2, chord);
            } else {
                degree += moves[static_cast<std::size_t>(rng.below(6))];
            }
            if (last && span + 1 == s.chords.size()) {
                degree = nearestChordTone(chord + 7, chord); // come home at the end of the phrase
            }
            degree = std::clamp(degree, lowest, highest);
            const int next = last ? stepsPerSpan : rhythm[k + 1];
            const int length = last ? std::max(2, next - start - 2) : std::min(next - start, 6);
            notes.push_back({static_cast<int>(span) * stepsPerSpan + start, length, degree});
        }
    }
    return notes;
}

// ---- the composer ------------------------------------------------------------

// A feedback echo over the loop. It runs round twice: the first lap only
// fills the delay line with the loop's own tail, so the echo heard across the
// seam is the one the end of the loop would leave.
void addEcho(Loop& loop, std::size_t delay, double feedback, double mix)
{
    Buffer& samples = loop.samples();
    std::vector<double> line(delay, 0.0);
    Buffer wet(samples.size(), 0.0f);
    OnePoleLowPass darken;
    std::size_t at = 0;
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double delayed = line[at];
            line[at] = samples[i] + feedback * darken.process(delayed, 3000.0, kRate);
            at = (at + 1) % delay;
            wet[i] = static_cast<float>(delayed);
        }
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] += static_cast<float>(mix * wet[i]);
    }
}

// Removes offset the same way: one lap to settle, one to apply.
void removeLoopDc(Loop& loop)
{
    Buffer& samples = loop.samples();
    OnePoleLowPass offset;
    for (int lap = 0; lap < 2; ++lap) {
        for (float& s : samples) {
            const double low = offset.process(s, 20.0, kRate);
            if (lap == 1) {
                s = static_cast<float>(s - low);
            }
        }
    }
}

double velocity(char mark, Rng& rng)
{
    const double base = mark == 'x' ? 1.0 : mark == 'o' ? 0.55 : 0.0;
    return base * rng.range(0.9, 1.05);
}

Buffer compose(const Style& s, std::string_view name)
{
    Rng rng(seedFromName(name));
    // Whole samples per beat keep every bar the same length, so the loop's
    // end lands exactly on a downbeat.
    const std::size_t beat = samplesFor(60.0 / s.bpm, kRate);
    const std::size_t bar = 4 * beat;
    const double beatSeconds = static_cast<double>(beat) / kRate;
    const double stepSeconds = beatSeconds / 4.0;
    const int cycleBars = 4 * s.barsPerChord;
    const double cycleSeconds = static_cast<double>(cycleBars * bar) / kRate;
    const int cycles = static_cast<int>(std::ceil(kMinMusicSeconds / cycleSeconds));
    const int bars = cycles * cycleBars;
    Loop loop(static_cast<std::size_t>(bars) * bar);

    auto stepPosition = [&](int barIndex, double step) {
        return static_cast<std::size_t>(barIndex) * bar +
               static_cast<std::size_t>(std::lround(step * static_cast<double>(beat) / 4.0));
    };
    auto chordOfBar = [&](int barIndex) {
        return s.chords[static_cast<std::size_t>((barIndex % cycleBars) / s.barsPerChord)];
    };

    const Kit kit = makeKit(rng, s.clankHz);
    const std::vector<MelodyNote> melodyA = composeMelody(s, rng);
    const std::vector<MelodyNote> melodyB = composeMelody(s, rng);

    for (int cycle = 0; cycle < cycles; ++cycle) {
        // The first cycle is the quiet section: no lead, light drums. The loop
        // falls back to it each time round.
        const bool full = cycle > 0 || cycles == 1;
        const int firstBar = cycle * cycleBars;

        // Pad: one chord per span, voiced in a fixed window so it moves little.
        for (int span = 0; span < 4; ++span) {
            const int chord = s.chords[static_cast<std::size_t>(span)];
            std::vector<int> degrees{chord, chord + 2, chord + 4};
            if (s.sevenths) {
                degrees.push_back(chord + 6);
            }
            const double gate = s.barsPerChord * 4 * beatSeconds - 0.1;
            for (const int d : degrees) {
                int midi = noteOf(s, d) + 12;
                const int low = s.root + 19;
                while (midi < low) {
                    midi += 12;
                }
                while (midi >= low + 12) {
                    midi -= 12;
                }
                loop.mix(stepPosition(firstBar + span * s.barsPerChord, 0), padNote(midi, gate, s.padCutoff, 0.9),
                         s.level.pad);
            }
        }

        for (int b = firstBar; b < firstBar + cycleBars; ++b) {
            const int chord = chordOfBar(b);
            const int nextChord = chordOfBar(b + 1);
            const bool lastBarOfLoop = b == bars - 1;

            // Bass: each note rings until the next one.
            for (int step = 0; step < 16; ++step) {
                const char mark = s.bass[static_cast<std::size_t>(step)];
                if (mark == '.') {
                    continue;
                }
                int length = 1;
                while (step + length < 16 && s.bass[static_cast<std::size_t>(step + length)] == '.') {
                    ++length;
                }
                const int midi = mark == 'f'   ? noteOf(s, chord + 4)
                                 : mark == 'o' ? noteOf(s, chord) + 12
                                 : mark == 'a' ? noteOf(s, nextChord - 1)
                                               : noteOf(s, chord);
                loop.mix(stepPosition(b, swungStep(step, s.swing)),
                         playVoice(s.bassVoice, midi, 0.85 * length * stepSeconds, rng),
                         s.level.bass * rng.range(0.92, 1.0));
            }

            // Arpeggio: up through the chord over two octaves, then again.
            if (!s.arp.empty()) {
                static constexpr std::array<int, 6> shape{0, 2, 4, 7, 9, 11};
                int index = ((b % cycleBars) % s.barsPerChord) * 5; // carry on across a span's bars
                for (int step = 0; step < 16; ++step) {
                    if (s.arp[static_cast<std::size_t>(step)] != 'x') {
                        continue;
                    }
                    const int degree = chord + shape[static_cast<std::size_t>(index++ % 6)];
                    const int midi = noteOf(s, degree) + 12 * s.arpOctave;
                    loop.mix(stepPosition(b, swungStep(step, s.swing)),
                             playVoice(s.arpVoice, midi, 1.5 * stepSeconds, rng), s.level.arp * rng.range(0.8, 1.0));
                }
            }

            // Drums.
            auto hit = [&](std::string_view pattern, const Buffer& sound, double gain) {
                if (pattern.empty()) {
                    return;
                }
                for (int step = 0; step < 16; ++step) {
                    const double v = velocity(pattern[static_cast<std::size_t>(step)], rng);
                    if (v > 0.0) {
                        loop.mix(stepPosition(b, swungStep(step, s.swing)), sound, gain * v);
                    }
                }
            };
            const double drums = s.level.drums;
            hit(s.kick, kit.kick, drums);
            hit(s.hat, kit.hat, 0.35 * drums);
            if (full) {
                hit(s.snare, kit.snare, 0.7 * drums);
                hit(s.openHat, kit.openHat, 0.3 * drums);
                hit(s.clank, kit.clank, 0.45 * drums);
                if (b == firstBar && !s.snare.empty()) { // a full kit marks the new section
                    loop.mix(stepPosition(b, 0), kit.crash, 0.3 * drums);
                }
            }
            if (lastBarOfLoop && !s.snare.empty()) {
                // A short roll leads back to the top of the loop.
                for (int step = 12; step < 16; ++step) {
                    loop.mix(stepPosition(b, swungStep(step, s.swing)), kit.snare, drums * (0.3 + 0.12 * (step - 12)));
                }
            }
        }

        // Lead: the first melody on odd cycles, its answer on even ones.
        if (full) {
            const std::vector<MelodyNote>& melody = cycle % 2 == 1 ? melodyA : melodyB;
            for (const MelodyNote& note : melody) {
                const int barIndex = firstBar + note.step / 16;
                const int midi = noteOf(s, note.degree) + 12 * s.leadOctave;
                loop.mix(stepPosition(barIndex, swungStep(note.step % 16, s.swing)),
                         playVoice(s.leadVoice, midi, 0.9 * note.length * stepSeconds, rng),
                         s.level.lead * rng.range(0.9, 1.0));
            }
        }
    }

    if (s.lanternBed) {
        // Flame hiss whose flicker repeats a whole number of times per loop,
        // plus the odd crackle of a wick.
        const double loopSeconds = static_cast<double>(loop.size()) / kRate;
        Biquad band;
        band.set(Biquad::Kind::BandPass, 1100.0, 0.5, kRate);
        Buffer& samples = loop.samples();
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = timeOf(i);
            const double flicker = 0.6 + 0.25 * std::sin(kTau * 5.0 * t / loopSeconds) +
                                   0.15 * std::sin(kTau * 13.0 * t / loopSeconds + 1.0);
            samples[i] += static_cast<float>(0.02 * flicker * band.process(rng.bipolar()));
        }
        for (int i = 0; i < 90; ++i) {
            Buffer crackle = blank(0.01);
            addNoiseBurst(crackle, kRate, 0.0, 0.006, rng.range(2000.0, 5000.0), 1.5, 1.0, rng);
            loop.mix(static_cast<std::size_t>(rng.uniform() * static_cast<double>(loop.size())), crackle,
                     rng.range(0.02, 0.06));
        }
    }

    addEcho(loop, samplesFor(s.echoBeats * beatSeconds, kRate), s.echoFeedback, s.echoMix);
    removeLoopDc(loop);
    normalise(loop.samples(), 0.89);
    return std::move(loop.samples());
}

// ---- the five tracks ---------------------------------------------------------

constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kAeolian{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};

// Title: slow D dorian under lantern light; music box, ocarina, a heartbeat.
Buffer titleLanterns()
{
    const Style style{
        .bpm = 66, .root = 38, .mode = kDorian, .chords = {0, 2, 6, 3}, .barsPerChord = 2,
        .sevenths = true, .swing = 0.0,
        .kick = "x.......o.......", .snare = "", .hat = "..o...o...o...o.", .openHat = "", .clank = "",
        .bass = "r.......f.......", .arp = "x.x.x.x.x.x.x.x.",
        .arpVoice = Voice::MusicBox, .leadVoice = Voice::Ocarina, .bassVoice = Voice::RoundBass,
        .arpOctave = 2, .leadOctave = 2, .leadDensity = 0.3, .padCutoff = 900.0, .clankHz = 300.0,
        .level = {.pad = 0.5, .bass = 0.4, .arp = 0.3, .lead = 0.4, .drums = 0.3},
        .echoBeats = 0.75, .echoFeedback = 0.45, .echoMix = 0.35, .lanternBed = true,
    };
    return compose(style, "ostrevane_lanterns");
}

// Scrap march: A minor at 96, plucked wires and a square lead.
Buffer gameplayScrapMarch()
{
    const Style style{
        .bpm = 96, .root = 33, .mode = kAeolian, .chords = {0, 5, 2, 6}, .barsPerChord = 2,
        .sevenths = false, .swing = 0.0,
        .kick = "x.......x.x.....", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
        .openHat = "..............x.", .clank = "......x........o",
        .bass = "r.r.r.r.r.r.r.f.", .arp = "x..x..x.x..x..x.",
        .arpVoice = Voice::Pluck, .leadVoice = Voice::SquareLead, .bassVoice = Voice::PulseBass,
        .arpOctave = 2, .leadOctave = 3, .leadDensity = 0.45, .padCutoff = 1400.0, .clankHz = 340.0,
        .level = {.pad = 0.3, .bass = 0.5, .arp = 0.4, .lead = 0.35, .drums = 0.55},
        .echoBeats = 0.75, .echoFeedback = 0.3, .echoMix = 0.2, .lanternBed = false,
    };
    return compose(style, "gameplay_01");
}

// Foundry run: E minor at 116, driving FM bass, sixteenth hats, saw lead.
Buffer gameplayFoundryRun()
{
    const Style style{
        .bpm = 116, .root = 40, .mode = kAeolian, .chords = {0, 5, 6, 4}, .barsPerChord = 2,
        .sevenths = false, .swing = 0.0,
        .kick = "x...x...x...x...", .snare = "....x.......x...", .hat = "xoxoxoxoxoxoxoxo",
        .openHat = "", .clank = "...x.......x....",
        .bass = "r.rr.rr.r.rr.ror", .arp = "",
        .arpVoice = Voice::Pluck, .leadVoice = Voice::SawLead, .bassVoice = Voice::FmBass,
        .arpOctave = 2, .leadOctave = 2, .leadDensity = 0.55, .padCutoff = 1800.0, .clankHz = 410.0,
        .level = {.pad = 0.3, .bass = 0.5, .arp = 0.0, .lead = 0.4, .drums = 0.6},
        .echoBeats = 0.5, .echoFeedback = 0.25, .echoMix = 0.18, .lanternBed = false,
    };
    return compose(style, "gameplay_02");
}

// Rust shuffle: G mixolydian at 88, swung, walking bass and a reed lead.
Buffer gameplayRustShuffle()
{
    const Style style{
        .bpm = 88, .root = 43, .mode = kMixolydian, .chords = {0, 6, 3, 0}, .barsPerChord = 2,
        .sevenths = true, .swing = 0.8,
        .kick = "x.....x.x.......", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
        .openHat = "", .clank = "..o.......o.....",
        .bass = "r...f...o...a...", .arp = "..x...x...x...x.",
        .arpVoice = Voice::Pluck, .leadVoice = Voice::Reed, .bassVoice = Voice::RoundBass,
        .arpOctave = 1, .leadOctave = 2, .leadDensity = 0.4, .padCutoff = 1100.0, .clankHz = 260.0,
        .level = {.pad = 0.3, .bass = 0.55, .arp = 0.35, .lead = 0.4, .drums = 0.5},
        .echoBeats = 1.0, .echoFeedback = 0.25, .echoMix = 0.15, .lanternBed = false,
    };
    return compose(style, "gameplay_03");
}

// Overdrive: C harmonic minor at 136, fast plucks, FM lead, busy scrap drums.
Buffer gameplayOverdrive()
{
    const Style style{
        .bpm = 136, .root = 36, .mode = kHarmonicMinor, .chords = {0, 5, 3, 4}, .barsPerChord = 2,
        .sevenths = false, .swing = 0.0,
        .kick = "x..x..x...x..x..", .snare = "....x.......x...", .hat = "xoxoxoxoxoxoxoxo",
        .openHat = "", .clank = "......x.......x.",
        .bass = "r.ro.r.or.ro.r.o", .arp = "x.xxx.xxx.xxx.xx",
        .arpVoice = Voice::Pluck, .leadVoice = Voice::FmLead, .bassVoice = Voice::FmBass,
        .arpOctave = 3, .leadOctave = 2, .leadDensity = 0.6, .padCutoff = 1600.0, .clankHz = 480.0,
        .level = {.pad = 0.25, .bass = 0.5, .arp = 0.25, .lead = 0.4, .drums = 0.6},
        .echoBeats = 0.75, .echoFeedback = 0.3, .echoMix = 0.15, .lanternBed = false,
    };
    return compose(style, "gameplay_04");
}

constexpr std::array<Track, 5> kTracks{{
    {"music/ostrevane_lanterns.wav", "title, D dorian, 66 bpm, lantern-lit", titleLanterns},
    {"music/gameplay_01.wav", "scrap march, A minor, 96 bpm", gameplayScrapMarch},
    {"music/gameplay_02.wav", "foundry run, E minor, 116 bpm", gameplayFoundryRun},
    {"music/gameplay_03.wav", "rust shuffle, G mixolydian, 88 bpm, swung", gameplayRustShuffle},
    {"music/gameplay_04.wav", "overdrive, C harmonic minor, 136 bpm", gameplayOverdrive},
}};

} // namespace

std::span<const Track> musicTable() { return kTracks; }

} // namespace synth
