/*
 * Walks the chunks of a RIFF file to find the format and the sample bytes, then turns samples into
 * doubles. open() keeps no file handle, just the offset and size; readSamples() opens the path
 * again and relies on them, so it needs the same, unchanged file.
 */
#include "platform/linux/wav_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace quillet {

namespace {

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

} // namespace

// Two channels of 16 bits make a frame of 4 bytes, so 4410 data bytes give 1102 frames and the odd
// 2 bytes are left out. A default-made WavFile has no frame size and gives 0.
std::uint64_t WavFile::frames() const
{
    const int frameBytes = channels * (bitsPerSample / 8);
    return frameBytes > 0 ? dataBytes / std::uint64_t(frameBytes) : 0;
}

double WavFile::duration() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }

std::optional<WavFile> WavFile::open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = std::uint64_t(in.tellg());
    in.seekg(0);
    std::array<unsigned char, 12> riff {};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0
        || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WavFile wav;
    bool haveFormat = false;
    std::uint64_t at = 12;
    // Chunks until "data"; others ("LIST", "fact") are skipped.
    while (at + 8 <= size) {
        std::array<unsigned char, 8> head {};
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
            return std::nullopt;
        // Held in 64 bits, so that adding a length near 4 GiB to the position does not wrap.
        const std::uint64_t length = le32(head.data() + 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            // These 16 bytes are common to the plain and the extensible format; the rest of a
            // longer chunk is skipped.
            std::array<unsigned char, 16> fmt {};
            if (length < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
                return std::nullopt;
            const auto tag = le16(fmt.data());
            wav.channels = le16(fmt.data() + 2);
            wav.sampleRate = int(le32(fmt.data() + 4));
            wav.bitsPerSample = le16(fmt.data() + 14);
            // 1 is PCM; 0xFFFE (extensible) is accepted for integer sizes too.
            if ((tag != 1 && tag != 0xFFFE) || wav.channels < 1 || wav.sampleRate < 1 || wav.bitsPerSample % 8 != 0
                || wav.bitsPerSample < 8 || wav.bitsPerSample > 32)
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            // The sample bytes mean nothing without a format, so "fmt " has to come first.
            if (!haveFormat)
                return std::nullopt;
            wav.dataOffset = body;
            // A writer that never went back to fill in the size leaves the rest of the file.
            wav.dataBytes = std::min(length, size - body);
            return wav;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte that its
        // length does not count.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

std::vector<double> WavFile::readSamples(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(std::streamoff(dataOffset));
    std::vector<unsigned char> bytes(dataBytes);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return {};
    const int width = bitsPerSample / 8;
    const std::uint64_t count = frames();
    std::vector<double> out(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Steps by whole frames, which picks the first channel.
        const unsigned char* p = bytes.data() + i * std::uint64_t(channels * width);
        if (width == 1) {
            out[i] = (double(p[0]) - 128.0) / 128.0; // 8-bit WAV is unsigned
            continue;
        }
        std::int64_t v = 0;
        for (int b = 0; b < width; ++b)
            v |= std::int64_t(p[b]) << (8 * b);
        const std::int64_t sign = std::int64_t(1) << (8 * width - 1);
        // Extends the sign from the sample's width. For 16 bits, 0xFFFF is 65535; the exclusive or
        // with 32768 gives 32767, and subtracting 32768 gives -1. The division then yields -1.0 up
        // to just under 1.0.
        v = (v ^ sign) - sign;
        out[i] = double(v) / double(sign);
    }
    return out;
}

} // namespace quillet
