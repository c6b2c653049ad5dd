// Writes 16-bit PCM mono WAV files, the format the game's effect player takes.
#pragma once

#include "dsp.h"

#include <filesystem>
#include <string>

namespace synth {

// Writes `samples` (full scale = 1.0) to `path`, creating folders as needed.
// The file appears whole or not at all: it is written beside the target and
// renamed into place. Returns false and fills `error` on failure.
bool writeWav(const std::filesystem::path& path, const Buffer& samples, int rate, std::string& error);

} // namespace synth
