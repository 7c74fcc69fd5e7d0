// The wildfire's flame pictures as they ship: a KTX 1 file of GL_RG8 pages
// (heat, cover), 11 × 6 cells of one loop each, compressed in Qt's
// qCompress framing. The checks treat the bytes as untrusted: every field is
// measured against the bytes present, in 64-bit arithmetic, before any read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quillet {

struct WildfireFlameFile {
    static constexpr std::uint32_t rg8 = 0x822B; // GL_RG8
    static constexpr int columns = 11;
    static constexpr int rows = 6;
    static constexpr int framesPerLoop = columns * rows;
    // A larger declared length is refused before anything is allocated.
    static constexpr std::uint64_t largestUncompressed = 64ull << 20;

    int width = 0;
    int height = 0;
    int layers = 0;
    std::uint64_t bytesPerRow = 0; // 2 bytes a pixel, rows padded to 4 bytes
    std::uint64_t bytesPerImage = 0;
    std::uint64_t firstImage = 0; // offset of layer 0 of level 0

    bool operator==(const WildfireFlameFile&) const = default;

    // None unless the bytes pass every check, in order.
    static std::optional<WildfireFlameFile> parse(std::span<const std::byte> bytes);
    // The length a qCompress frame declares; none when the frame is too
    // short or declares more than `largestUncompressed`.
    static std::optional<std::uint64_t> declaredLength(std::span<const std::byte> frame);

    std::uint64_t imageOffset(int layer) const { return firstImage + std::uint64_t(layer) * bytesPerImage; }
    // Card aspect: one cell's width over its height, in whole pixels.
    double cellAspect() const { return double(width / columns) / double(height / rows); }
};

} // namespace quillet
