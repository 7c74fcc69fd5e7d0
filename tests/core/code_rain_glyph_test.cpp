/*
 * Pins the glyph set of a code rain effect and the two steps applied to glyph pictures: a blur per
 * mip level and a box around the ink. The alphabet's order matters because an index into it is
 * also the slice of the glyph in a layered picture. The blur and ink tests need no font; they
 * paint a few texels into byte arrays and compare the results with hand-worked numbers. Their data
 * runs slice by slice and row by row.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/code_rain_glyph.h"

namespace quillet {
namespace {

using Face = CodeRainGlyph::Face;
using Flip = CodeRainGlyph::Flip;

TEST(CodeRainAlphabet, FiftyThreeGlyphsInSliceOrderWithTheirFacesAndFlips)
{
    const auto& a = CodeRainGlyph::alphabet();
    ASSERT_EQ(a.size(), 53u);
    std::set<char32_t> distinct;
    for (const auto& g : a)
        distinct.insert(g.codePoint);
    EXPECT_EQ(distinct.size(), 53u);
    // The first thirty slots stay within the half-width katakana of Unicode, U+FF66 to U+FF9D, and
    // are all mirrored.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(a[i].face, Face::kana) << i;
        EXPECT_EQ(a[i].flip, Flip::horizontal) << i;
        EXPECT_GE(a[i].codePoint, 0xFF66u) << i;
        EXPECT_LE(a[i].codePoint, 0xFF9Du) << i;
    }
    struct Row {
        int slot;
        const char* character;
        Face face;
        Flip flip;
    };
    // Samples both sides of each change of face or flip. The digit d sits in slot 31 + d, so 7 is
    // in slot 38.
    const Row rows[] = {
        {0, "\uFF8A", Face::kana, Flip::horizontal},
        {5, "\uFF70", Face::kana, Flip::horizontal},
        {29, "\uFF87", Face::kana, Flip::horizontal},
        {30, "\u65E5", Face::kana, Flip::none},
        {31, "0", Face::mono, Flip::none},
        {33, "2", Face::mono, Flip::horizontal},
        {34, "3", Face::mono, Flip::vertical},
        {36, "5", Face::mono, Flip::horizontal},
        {37, "6", Face::mono, Flip::vertical},
        {38, "7", Face::mono, Flip::none},
        {40, "9", Face::mono, Flip::horizontal},
        {41, "Z", Face::mono, Flip::none},
        {42, "*", Face::mono, Flip::none},
        {49, "\"", Face::mono, Flip::none},
        {50, "\uFF5C", Face::kana, Flip::none},
        {51, "\u00A6", Face::mono, Flip::none},
        {52, "_", Face::mono, Flip::none},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(a[row.slot].character(), row.character) << row.slot;
        EXPECT_EQ(a[row.slot].face, row.face) << row.slot;
        EXPECT_EQ(a[row.slot].flip, row.flip) << row.slot;
    }
}

// A vertical white line down the middle of each level: across it the soft
// copy is the hand-worked kernel x 1.7; at the top and bottom rows half the
// vertical taps fall outside and nothing replaces them.
TEST(CodeRainGlyphBlur, KernelRadiusGainAndDarkerEdgesAtEveryLevel)
{
    struct Row {
        int level;
        int radius;
        int centre, next, atRadius, pastRadius, edge;
    };
    // At level 3 sigma is 0.325, so the centre tap weighs about 0.983 and each neighbour 0.0086.
    // Times 255 and 1.7 that is 426, held at 255, and 3.7, rounded to 4. At level 0 the edge keeps
    // the centre tap and one half of the kernel, hence 38 instead of 67.
    const Row rows[] = {
        {0, 8, 67, 62, 1, 0, 38},
        {1, 4, 133, 99, 1, 0, 87},
        {2, 2, 255, 81, 2, 0, 215},
        {3, 1, 255, 4, 4, 0, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const int s = CodeRainGlyph::sizeOf(row.level);
        EXPECT_EQ(CodeRainGlyph::blurRadius(row.level), row.radius);
        std::vector<std::uint8_t> line(std::size_t(s * s), 0);
        const int c = s / 2;
        for (int y = 0; y < s; ++y)
            line[std::size_t(y * s + c)] = 255;
        const auto soft = CodeRainGlyph::blur(line, s, row.level);
        ASSERT_EQ(soft.size(), line.size());
        const auto at = [&](int x, int y) { return int(soft[std::size_t(y * s + x)]); };
        EXPECT_EQ(at(c, c), row.centre);
        EXPECT_EQ(at(c + 1, c), row.next);
        EXPECT_EQ(at(c - 1, c), row.next);
        EXPECT_EQ(at(c + row.radius, c), row.atRadius);
        // One texel past the radius must be exactly 0: the kernel is cut off there, not faded out.
        EXPECT_EQ(at(c + row.radius + 1, c), row.pastRadius);
        EXPECT_EQ(at(c, 0), row.edge);
        EXPECT_EQ(at(c, s - 1), row.edge);
    }
    EXPECT_DOUBLE_EQ(CodeRainGlyph::blurSigma(3), 0.325);
    const std::vector<std::uint8_t> black(64, 0);
    // Black in gives black out, so the gain adds no haze to an empty glyph.
    EXPECT_EQ(CodeRainGlyph::blur(black, 8, 3), black);
}

TEST(CodeRainGlyphInk, TheBoxHoldsEveryInkedTexelsReachOrTheWholeCellWhereInkWraps)
{
    constexpr int size = 16;
    // Builds zeroed slices one after another and inks single texels, each given as a slice and an
    // offset of y * size + x.
    auto layers = [](std::vector<std::pair<int, int>> inked, int slices) {
        std::vector<std::uint8_t> out(std::size_t(size * size * slices));
        for (auto [slice, at] : inked)
            out[std::size_t(slice * size * size + at)] = 40;
        return out;
    };
    EXPECT_TRUE(CodeRainGlyph::inkBox(layers({}, 2), size, 2).empty());
    // Texels (4, 3) of slice 0 and (9, 11) of slice 1: x 4 ... 9, y 3 ... 11,
    // each reaching half a texel before its neighbour's centre.
    const auto box = CodeRainGlyph::inkBox(layers({{0, 3 * size + 4}, {1, 11 * size + 9}}, 2), size, 2);
    // Ink reaches one texel from its centre. Texel 4 has its centre at 4.5 and reaches back to
    // 3.5; texel 9 has its centre at 9.5 and reaches on to 10.5. The box is shared by both slices
    // and given as fractions of the cell.
    EXPECT_FLOAT_EQ(box.left, 3.5f / size);
    EXPECT_FLOAT_EQ(box.right, 10.5f / size);
    EXPECT_FLOAT_EQ(box.top, 2.5f / size);
    EXPECT_FLOAT_EQ(box.bottom, 12.5f / size);
    // Ink in the last column wraps round to the first: the whole width.
    const auto wraps = CodeRainGlyph::inkBox(layers({{0, 5 * size + 15}}, 1), size, 1);
    // Column 15 would reach to 16.5, beyond the cell, so a box with one left and one right edge
    // can hold both ends only by taking the full width. The height is judged separately and stays
    // tight.
    EXPECT_EQ(wraps.left, 0);
    EXPECT_EQ(wraps.right, 1);
    EXPECT_FLOAT_EQ(wraps.top, 4.5f / size);
    // Slices beyond the data are not read.
    EXPECT_TRUE(CodeRainGlyph::inkBox(layers({}, 1), size, 3).empty());

    const CodeRainGlyph::InkBox cursor {0.2f, 0.14f, 0.8f, 0.86f};
    const auto both = box.united(cursor);
    EXPECT_FLOAT_EQ(both.left, std::min(box.left, 0.2f));
    EXPECT_FLOAT_EQ(both.bottom, std::max(box.bottom, 0.86f));
    // An empty box adds nothing to a union. If it counted as a box at zero, the top would come out
    // as 0 instead of 0.14.
    EXPECT_FLOAT_EQ(CodeRainGlyph::InkBox {}.united(cursor).top, 0.14f);
}

} // namespace
} // namespace quillet
