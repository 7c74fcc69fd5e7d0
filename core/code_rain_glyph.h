// The 53 glyphs of code rain, in their slice order, and the blur of their
// soft copies. Drawing them takes fonts and lives with the effect; the table
// and the blur are plain arithmetic.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillet {

struct CodeRainGlyph {
    enum class Face { kana, mono };
    enum class Flip { none, horizontal, vertical };

    char32_t codePoint = 0;
    Face face = Face::mono;
    Flip flip = Flip::none;

    bool operator==(const CodeRainGlyph&) const = default;

    // The character as UTF-8.
    std::string character() const;

    static constexpr int count = 53;
    static constexpr int sliceCount = 2 * count; // sharp glyphs, then their blurred copies
    static constexpr int levelCount = 4; // 64, 32, 16 and 8 pixels
    static constexpr int largest = 64;
    static constexpr double kanaSize = 0.62; // of the cell
    static constexpr double monoSize = 0.72;
    static constexpr double baseline = 0.24; // of the cell, from its bottom

    static int sizeOf(int level) { return largest >> level; }

    // Built once.
    static const std::vector<CodeRainGlyph>& alphabet();

    // The soft copy of a level: a separable Gaussian of sigma 2.6 / 2^level
    // in double precision, taps beyond the edge adding nothing (so edges
    // darken), then x 1.7, rounded and capped at 255.
    static double blurSigma(int level);
    static int blurRadius(int level);
    static std::vector<std::uint8_t> blur(std::span<const std::uint8_t> sharp, int size, int level);

    // Where ink can show in a cell sampled linearly from `slices` square
    // bitmaps of `size` texels (one after another, by rows), in cells from
    // the top left. A texel reaches half a texel beyond its neighbours'
    // centres; ink within that reach of an edge wraps round with a repeating
    // sampler, so that axis takes the whole cell.
    struct InkBox {
        float left = 1, top = 1, right = 0, bottom = 0; // empty
        bool empty() const { return left >= right || top >= bottom; }
        InkBox united(const InkBox& other) const;
    };
    static InkBox inkBox(std::span<const std::uint8_t> layers, int size, int slices);
};

} // namespace quillet
