// The game's sound effects: one generator per file and the table that names them.
#pragma once

#include "dsp.h"

#include <span>
#include <string_view>

namespace synth {

inline constexpr int kEffectRate = 44100;

struct Effect {
    // Where the file goes, relative to the audio folder ("sfx/combat/hit_light.wav").
    std::string_view path;
    // The sound names the game plays this file for (two names share metalLatch).
    std::string_view names;
    Buffer (*generate)(Rng& rng);
    // Loudest sample after normalising, as a fraction of full scale.
    double peak;
};

// Every effect, in the order they are written.
std::span<const Effect> effectTable();

// Renders one effect: the generator's samples, cleaned of offset, faded at
// the ends and normalised. Seeded from the effect's path.
Buffer renderEffect(const Effect& effect);

} // namespace synth
