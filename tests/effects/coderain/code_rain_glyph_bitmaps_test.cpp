/*
 * Checks the bytes of the drawn glyph slices directly, without a GL context. Each glyph has a
 * sharp slice and, 53 places later, a blurred one, and each slice has four levels from 64 down to
 * 8 pixels a side. standard() builds the set once, and the cases on intact fonts read that copy;
 * the cases on absent font files build sets of their own from paths that do not exist.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <numeric>

#include "effects/coderain/code_rain_glyph_bitmaps.h"
#include "effects/coderain/code_rain_kit.h"
#include "platform/fake/log_capture.h"
#include "tests/support/renders.h"

// The glyph atlas drawn from the pinned font files: ink in every slice, the
// flips, the blurred copies, and what happens without the fonts.

namespace quillet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts only pixels above a quarter of the range, so that faint antialiased edges do not pass for
// ink.
int ink(const Bytes& b)
{
    return int(std::count_if(b.begin(), b.end(), [](std::uint8_t v) { return v > 64; }));
}

// One sheet of every slice at level 0, for a person to look at.
void saveSheet(const CodeRainGlyphBitmaps& bitmaps, const QString& name)
{
    QImage sheet(64 * 53, 64 * 2, QImage::Format_Grayscale8);
    // Sharp slices fill the upper row and their blurred copies the lower one: slice 60 lands in
    // row 60 / 53 = 1 and column 60 % 53 = 7, right under slice 7.
    for (int n = 0; n < CodeRainGlyph::sliceCount; ++n)
        for (int y = 0; y < 64; ++y)
            std::copy_n(bitmaps.slices[std::size_t(n)][0].data() + y * 64, 64,
                sheet.scanLine((n / 53) * 64 + y) + (n % 53) * 64);
    testing::saveRender(sheet, name);
}

const CodeRainGlyphBitmaps& standard()
{
    static const CodeRainGlyphBitmaps bitmaps = CodeRainGlyphBitmaps::build();
    return bitmaps;
}

TEST(CodeRainGlyphAtlas, EverySliceOfEveryLevelHasInkFromThePinnedFonts)
{
    const auto& bitmaps = standard();
    saveSheet(bitmaps, QStringLiteral("code_rain_glyphs"));
    ASSERT_EQ(bitmaps.slices.size(), 106u);
    // What follows << is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(bitmaps.missing.empty()) << bitmaps.missing.front();
    for (int n = 0; n < 106; ++n)
        for (int level = 0; level < 4; ++level) {
            const Bytes& b = bitmaps.slices[std::size_t(n)][std::size_t(level)];
            // The side halves with each level: 64, 32, 16, 8, so the last level holds 64 bytes.
            const int s = 64 >> level;
            ASSERT_EQ(b.size(), std::size_t(s * s)) << n << " " << level;
            EXPECT_GT(*std::max_element(b.begin(), b.end()), 40) << "slice " << n << " level " << level;
        }
    // Glyphs sit inside their square: nothing on the outer rows and columns.
    for (int n = 0; n < 53; ++n) {
        const Bytes& b = bitmaps.slices[std::size_t(n)][0];
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(b[std::size_t(i)], 0) << n;
            EXPECT_EQ(b[std::size_t(64 * i)], 0) << n;
        }
    }
    // The kana are drawn heavier than the file's regular weight: their ink
    // covers a good share of the cell.
    const int kanaInk = ink(bitmaps.slices[30][0]); // 日
    // Between 409 and 2048 of the cell's 4096 pixels.
    EXPECT_GT(kanaInk, 64 * 64 / 10);
    EXPECT_LT(kanaInk, 64 * 64 / 2);
}

TEST(CodeRainGlyphAtlas, FlipsMirrorTheGlyphAroundTheCellsMiddle)
{
    const CodeRainFonts fonts = CodeRainFonts::standard();
    const auto plain = CodeRainGlyphBitmaps::draw({U'3', CodeRainGlyph::Face::mono, CodeRainGlyph::Flip::none}, 0, fonts);
    const auto vertical = standard().slices[34][0];
    const auto horizontal
        = CodeRainGlyphBitmaps::draw({U'3', CodeRainGlyph::Face::mono, CodeRainGlyph::Flip::horizontal}, 0, fonts);
    int worstV = 0;
    int worstH = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int p = plain[std::size_t(y * 64 + x)];
            // Pixel (10, 5) of the plain glyph is held against (10, 58) of the vertical flip and
            // (53, 5) of the horizontal one.
            worstV = std::max(worstV, std::abs(p - vertical[std::size_t((63 - y) * 64 + x)]));
            worstH = std::max(worstH, std::abs(p - horizontal[std::size_t(y * 64 + 63 - x)]));
        }
    EXPECT_LE(worstV, 8) << "slice 34, the digit 3, is mirrored top to bottom";
    EXPECT_LE(worstH, 8) << "antialiasing is not quite symmetric across";
    // A 3 is close to its own mirror image top to bottom, so the tolerance alone might accept an
    // unflipped slice; this rules that out.
    EXPECT_NE(plain, vertical);
}

TEST(CodeRainGlyphAtlas, BlurredSlicesAreTheSharpOnesThroughTheBlur)
{
    const auto& bitmaps = standard();
    // Compared byte for byte, with no tolerance: the blur starts from the sharp slice of the same
    // level, not from a shrunken level 0.
    for (int n : {0, 30, 41, 52})
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(bitmaps.slices[std::size_t(53 + n)][std::size_t(level)],
                CodeRainGlyph::blur(bitmaps.slices[std::size_t(n)][std::size_t(level)], 64 >> level, level))
                << n << " " << level;
}

TEST(CodeRainGlyphAtlas, WithoutFontsTheSlicesStayBlackAndEachCharacterIsLoggedOnce)
{
    const CodeRainFonts none {"/nonexistent/kana.ttf", "/nonexistent/mono.ttf", false};
    const auto bitmaps = CodeRainGlyphBitmaps::build(none);
    ASSERT_EQ(bitmaps.slices.size(), 106u);
    // One entry for each character and not for each slice, as the blurred copies add none.
    EXPECT_EQ(bitmaps.missing.size(), 53u);
    EXPECT_EQ(bitmaps.missing.front(), "\uFF8A");
    EXPECT_EQ(bitmaps.missing.back(), "_");
    for (const auto& slice : bitmaps.slices)
        for (const auto& level : slice)
            EXPECT_EQ(ink(level), 0);

    LogCapture log;
    CodeRainKit::logMissing({"\u65E5", "Z"});
    // A repeated character adds no line, so the record of what was logged has to outlive a single
    // call.
    CodeRainKit::logMissing({"\u65E5"});
    const auto lines = log.messages(QStringLiteral("effects"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QStringLiteral("Code rain: no font draws \u65E5"));
    EXPECT_EQ(lines[1], QStringLiteral("Code rain: no font draws Z"));
    const auto captured = log.lines();
    EXPECT_EQ(captured[0].type, QtWarningMsg) << "logged as an error";
}

TEST(CodeRainGlyphAtlas, AMissingFontFileFallsBackToTheSystemsFace)
{
    // The true lets a system face stand in for an absent file; with false, as in the case above,
    // the slices stay black.
    const CodeRainFonts noKana {"/nonexistent/kana.ttf", CodeRainFonts::standard().monoFile, true};
    const auto bitmaps = CodeRainGlyphBitmaps::build(noKana);
    EXPECT_TRUE(bitmaps.missing.empty()) << bitmaps.missing.size() << " missing, first " << bitmaps.missing.front();
    EXPECT_GT(ink(bitmaps.slices[0][0]), 50);
}

} // namespace
} // namespace quillet
