// The code rain's own glyphs as the settings miniature stamps them: the
// effect's sharp 32-pixel bitmaps, one per glyph of the alphabet in its
// order, made once per process, and their copies at a cell's size in
// pixels, made once per size. A glyph no font draws keeps its (empty) slot,
// so the indexes of the glyphs after it never shift. Main thread only.
#pragma once

#include <QImage>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/coderain/code_rain_glyph_bitmaps.h"

namespace quillet {

class CodeRainGlyphMasks {
public:
    using Masks = std::vector<QImage>; // Alpha8, one per glyph

    static constexpr int sharpSide = 32;
    static constexpr int keptSizes = 8;

    // Draws the glyphs from `fonts`; each character none of them draws is
    // logged once for the process.
    explicit CodeRainGlyphMasks(const CodeRainFonts& fonts);
    // The process's masks, from the pinned font files.
    static const CodeRainGlyphMasks& shared();

    int count() const { return int(sharp_.size()); }
    const std::vector<std::string>& missing() const { return missing_; }
    // The glyph at 32 x 32 pixels; all clear for a glyph no font draws.
    const QImage& sharp(int index) const { return sharp_.at(std::size_t(index)); }
    // Every glyph scaled to `side` x `side` pixels (at least one); the last
    // few sizes are kept.
    std::shared_ptr<const Masks> at(int side) const;
    // Sizes scaled since the masks were made.
    int scalings() const { return scalings_; }

private:
    Masks sharp_;
    std::vector<std::string> missing_;
    mutable std::list<std::pair<int, std::shared_ptr<const Masks>>> scaled_; // most recent first
    mutable int scalings_ = 0;
};

} // namespace quillet
