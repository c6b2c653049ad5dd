// The game's music: a small composer that writes looping tracks from a style
// (tempo, key, chords, drum and bass patterns, instruments).
#pragma once

#include "dsp.h"

#include <span>
#include <string_view>

namespace synth {

inline constexpr int kMusicRate = 22050;

// Every track is at least this long; a whole number of bars rounds it up.
inline constexpr double kMinMusicSeconds = 61.0;

struct Track {
    std::string_view path; // relative to the audio folder ("music/gameplay_01.wav")
    std::string_view mood; // a few words for --list and the docs
    Buffer (*compose)();
};

std::span<const Track> musicTable();

} // namespace synth
