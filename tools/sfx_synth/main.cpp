// sfx_synth: writes the game's sound effects and music as WAV files.
//
//   sfx_synth --out DIR [--list] [--only NAME]...
//
// --out   the audio folder; files go to DIR/sfx/<group>/ and DIR/music/
// --list  print one line per file written (length, rate, level)
// --only  write only the files whose stem or sound name is NAME (repeatable),
//         handy while shaping one sound
//
// The output is the same on every run: all randomness is seeded by file name.

#include "effects.h"
#include "music.h"
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    std::filesystem::path out;
    bool list = false;
    std::vector<std::string> only;
};

void usage()
{
    std::fprintf(stderr, "usage: sfx_synth --out DIR [--list] [--only NAME]...\n");
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            options.only.emplace_back(argv[++i]);
        } else if (arg == "--list") {
            options.list = true;
        } else {
            return false;
        }
    }
    return !options.out.empty();
}

// True when --only was not given, or names this file's stem or one of its sound names.
bool wanted(const Options& options, std::string_view path, std::string_view names)
{
    if (options.only.empty()) {
        return true;
    }
    const std::string stem = std::filesystem::path(path).stem().string();
    return std::any_of(options.only.begin(), options.only.end(), [&](const std::string& name) {
        if (name == stem) {
            return true;
        }
        std::string_view rest = names;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            std::string_view one = rest.substr(0, comma);
            while (!one.empty() && one.front() == ' ') {
                one.remove_prefix(1);
            }
            if (one == name) {
                return true;
            }
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        return false;
    });
}

bool emit(const Options& options, std::string_view path, std::string_view about, const synth::Buffer& samples,
          int rate)
{
    std::string error;
    if (!synth::writeWav(options.out / path, samples, rate, error)) {
        std::fprintf(stderr, "sfx_synth: %s\n", error.c_str());
        return false;
    }
    if (options.list) {
        const double peak = synth::peakOf(samples);
        std::printf("%-36.*s %7.2f s  %5d Hz  peak %5.1f dBFS  %.*s\n", static_cast<int>(path.size()), path.data(),
                    static_cast<double>(samples.size()) / rate, rate, 20.0 * std::log10(std::max(peak, 1e-9)),
                    static_cast<int>(about.size()), about.data());
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    int written = 0;
    for (const synth::Effect& effect : synth::effectTable()) {
        if (!wanted(options, effect.path, effect.names)) {
            continue;
        }
        if (!emit(options, effect.path, effect.names, synth::renderEffect(effect), synth::kEffectRate)) {
            return 1;
        }
        ++written;
    }
    for (const synth::Track& track : synth::musicTable()) {
        if (!wanted(options, track.path, {})) {
            continue;
        }
        if (!emit(options, track.path, track.mood, track.compose(), synth::kMusicRate)) {
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "sfx_synth: nothing matched\n");
        return 1;
    }
    std::printf("sfx_synth: wrote %d files to %s\n", written, options.out.string().c_str());
    return 0;
}
