// The header of a PCM WAV file: where its samples are and how long it plays.
// Only what our own chime files use: integer PCM, 8 to 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct WavFile {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t dataOffset = 0; // byte offset of the first sample in the file
    std::uint64_t dataBytes = 0;

    // Seconds; 0 when the header leaves it unknown.
    double duration() const;
    std::uint64_t frames() const;

    // None when the file cannot be read or is not integer PCM.
    static std::optional<WavFile> open(const std::string& path);
    // The first channel's samples scaled to -1...1; empty on a read failure.
    std::vector<double> readSamples(const std::string& path) const;
};

} // namespace quillet
