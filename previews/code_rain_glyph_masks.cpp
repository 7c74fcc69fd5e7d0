/*
 * Turns the effect's glyph bitmaps into alpha masks and serves them at whatever cell size a caller
 * needs. The constructor copies one sharp mask per bitmap slice; at() scales that whole set on
 * demand and keeps recent sizes in a list, newest first. Scaling starts from the sharp set, so one
 * resize never builds on another.
 */
#include "previews/code_rain_glyph_masks.h"

#include <algorithm>
#include <cstring>

#include "effects/coderain/code_rain_kit.h"

namespace quillet {

namespace {

// The level of the effect's bitmaps that is 32 pixels square.
constexpr int kSharpLevel = 1;

// A byte count other than side x side leaves the image clear, so the caller still gets a mask for
// that slot. Rows are copied singly because QImage pads scan lines to four bytes.
QImage alphaOf(const std::vector<std::uint8_t>& bytes, int side)
{
    QImage image(side, side, QImage::Format_Alpha8);
    image.fill(0);
    if (bytes.size() == std::size_t(side) * std::size_t(side))
        for (int y = 0; y < side; ++y)
            std::memcpy(image.scanLine(y), bytes.data() + std::size_t(y) * std::size_t(side), std::size_t(side));
    return image;
}

QImage scaledMask(const QImage& sharp, int side)
{
    if (side == sharp.width())
        return sharp;
    // The smooth scaler averages areas in premultiplied colour; only alpha is kept.
    const QImage colour = sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return colour.convertToFormat(QImage::Format_Alpha8);
}

} // namespace

CodeRainGlyphMasks::CodeRainGlyphMasks(const CodeRainFonts& fonts)
{
    static_assert(CodeRainGlyph::largest >> kSharpLevel == sharpSide);
    const CodeRainGlyphBitmaps bitmaps = CodeRainGlyphBitmaps::build(fonts);
    sharp_.reserve(std::size_t(CodeRainGlyph::count));
    for (int n = 0; n < CodeRainGlyph::count && std::size_t(n) < bitmaps.slices.size(); ++n)
        sharp_.push_back(alphaOf(bitmaps.slices[std::size_t(n)][kSharpLevel], sharpSide));
    missing_ = bitmaps.missing;
    CodeRainKit::logMissing(missing_);
}

const CodeRainGlyphMasks& CodeRainGlyphMasks::shared()
{
    static const CodeRainGlyphMasks masks(CodeRainFonts::standard());
    return masks;
}

std::shared_ptr<const CodeRainGlyphMasks::Masks> CodeRainGlyphMasks::at(int side) const
{
    // With sharpSide at 32, requests are held to 1 through 128 pixels, so 0 shares the entry for
    // 1.
    side = std::clamp(side, 1, 4 * sharpSide);
    const auto found
        = std::find_if(scaled_.begin(), scaled_.end(), [side](const auto& kept) { return kept.first == side; });
    if (found != scaled_.end()) {
        // Splicing moves the node without copying the masks and marks this size as most recent.
        scaled_.splice(scaled_.begin(), scaled_, found);
        return scaled_.front().second;
    }
    auto masks = std::make_shared<Masks>();
    masks->reserve(sharp_.size());
    for (const QImage& glyph : sharp_)
        masks->push_back(scaledMask(glyph, side));
    ++scalings_;
    scaled_.emplace_front(side, masks);
    // Dropping the oldest size releases only the list's reference; a caller still holding its
    // pointer keeps those masks alive.
    if (scaled_.size() > std::size_t(keptSizes))
        scaled_.pop_back();
    return masks;
}

} // namespace quillet
