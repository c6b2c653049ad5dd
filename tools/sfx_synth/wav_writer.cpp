/*
 * Builds a complete mono WAV image in memory, header first and then the samples, and only then
 * touches the disk. The number helpers append to one shared string, so the order of calls is the
 * file's layout.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace synth {

namespace {

void putU16(std::string& bytes, std::uint32_t value)
{
    // Low byte first, as WAV requires: 22050 (0x5622) becomes 22 56.
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void putU32(std::string& bytes, std::uint32_t value)
{
    putU16(bytes, value & 0xFFFF);
    putU16(bytes, value >> 16);
}

} // namespace

bool writeWav(const std::filesystem::path& path, const Buffer& samples, int rate, std::string& error)
{
    constexpr std::uint32_t channels = 1;
    constexpr std::uint32_t bits = 16;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * channels * bits / 8);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the
    // data. 22050 samples give 44100 + 36 = 44136.
    putU32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    putU32(bytes, 16);
    putU16(bytes, 1); // integer PCM
    putU16(bytes, channels);
    putU32(bytes, static_cast<std::uint32_t>(rate));
    putU32(bytes, static_cast<std::uint32_t>(rate) * channels * bits / 8);
    putU16(bytes, channels * bits / 8);
    putU16(bytes, bits);
    bytes += "data";
    putU32(bytes, dataBytes);
    for (const float s : samples) {
        // Without the clamp, a peak over full scale would not fit 16 bits; 1.5 is written as
        // 32767.
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        putU16(bytes, static_cast<std::uint16_t>(value));
    }

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path partial = path;
    partial += ".part";
    {
        // This inner block closes the stream before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    // Replaces an earlier file at the target.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = "cannot rename " + partial.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace synth
