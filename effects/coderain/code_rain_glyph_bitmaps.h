// The code rain's glyphs drawn once into 8-bit grey bitmaps: every glyph of
// the alphabet sharp at 64, 32, 16 and 8 pixels, then a blurred copy of each.
// Fonts come from known files, so every machine draws the same pictures;
// a character neither file nor the system's fallback draws stays black and is
// named in `missing`. Safe off the main thread (QRawFont and QImage only).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/code_rain_glyph.h"

namespace quillet {

struct CodeRainFonts {
    std::string kanaFile; // a CJK face; drawn heavier than it comes
    std::string monoFile; // a bold monospaced face
    // Ask the system for a face that draws a character the file lacks.
    bool fallback = true;

    // IPAGothic and DejaVu Sans Mono Bold from their Debian packages.
    static CodeRainFonts standard();
};

struct CodeRainGlyphBitmaps {
    using Levels = std::array<std::vector<std::uint8_t>, CodeRainGlyph::levelCount>;

    // 106 slices: 0-52 sharp in alphabet order, 53-105 their blurred copies.
    std::vector<Levels> slices;
    // The characters of the sharp slices that stayed black, in slice order.
    std::vector<std::string> missing;

    static CodeRainGlyphBitmaps build(const CodeRainFonts& fonts = CodeRainFonts::standard());
    // One glyph at one level, s x s bytes, rows from the top.
    static std::vector<std::uint8_t> draw(const CodeRainGlyph& glyph, int level, const CodeRainFonts& fonts);
};

} // namespace quillet
