// The code rain's glyph masks: slots that never shift when a glyph cannot be
// drawn, each missing character logged once, and masks scaled once per size.
// Its own process, so no other test has logged a character first.
#include <gtest/gtest.h>

#include <QImage>

#include "core/code_rain_glyph.h"
#include "platform/fake/log_capture.h"
#include "previews/code_rain_glyph_masks.h"

namespace quillet {
namespace {

TEST(CodeRainGlyphMasks, AGlyphNoFontDrawsKeepsItsEmptySlot)
{
    const auto& alphabet = CodeRainGlyph::alphabet();
    const QString lastMono = QString::fromStdString(alphabet.back().character());
    LogCapture log;
    const CodeRainFonts noMono {CodeRainFonts::standard().kanaFile, "/nonexistent/mono.ttf", false};
    const QString line = QStringLiteral("Code rain: no font draws ") + lastMono;
    const CodeRainGlyphMasks kanaOnly(noMono);
    const CodeRainGlyphMasks& standard = CodeRainGlyphMasks::shared();
    ASSERT_EQ(kanaOnly.count(), 53);
    ASSERT_EQ(standard.count(), 53);
    const auto inked = [](const QImage& mask) {
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                if (qAlpha(mask.pixel(x, y)) > 64)
                    return true;
        return false;
    };
    for (int i = 0; i < 53; ++i) {
        const bool kana = alphabet[std::size_t(i)].face == CodeRainGlyph::Face::kana;
        EXPECT_EQ(kanaOnly.sharp(i).size(), QSize(32, 32));
        EXPECT_TRUE(inked(standard.sharp(i))) << i;
        EXPECT_EQ(inked(kanaOnly.sharp(i)), kana) << i;
        // The glyphs that were drawn sit at their own indexes.
        if (kana) {
            EXPECT_EQ(kanaOnly.sharp(i), standard.sharp(i)) << i;
        }
    }
    EXPECT_EQ(kanaOnly.missing().size(), 21u);
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), line), 1);
    // Only once for the process.
    const CodeRainGlyphMasks again(noMono);
    EXPECT_EQ(log.countSinceStart(QStringLiteral("effects"), line), 1);
}

TEST(CodeRainGlyphMasks, MasksAreScaledOncePerCellSize)
{
    const CodeRainGlyphMasks masks(CodeRainFonts::standard());
    const auto four = masks.at(4);
    EXPECT_EQ(masks.at(4), four);
    EXPECT_EQ(masks.scalings(), 1);
    ASSERT_EQ(four->size(), 53u);
    EXPECT_EQ(four->front().size(), QSize(4, 4));
    EXPECT_EQ(four->front().format(), QImage::Format_Alpha8);
    EXPECT_EQ(masks.at(32)->front(), masks.sharp(0));
    EXPECT_EQ(masks.at(0)->front().size(), QSize(1, 1));
    // Only the last few sizes stay.
    for (int side = 5; side < 5 + CodeRainGlyphMasks::keptSizes; ++side)
        masks.at(side);
    const int before = masks.scalings();
    masks.at(4);
    EXPECT_EQ(masks.scalings(), before + 1);
}

} // namespace
} // namespace quillet
