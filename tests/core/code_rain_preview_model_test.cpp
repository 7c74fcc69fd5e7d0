// The code rain miniature's arithmetic: its grids (six columns at least, none
// for sizes it cannot draw), the hashed glyph choice and the lit cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/code_rain_preview_model.h"

namespace quillet {
namespace {

using Model = CodeRainPreviewModel;

TEST(CodeRainPreviewModel, GlyphIndexesOfKnownCells)
{
    struct Row {
        int layer, column, row;
        std::int64_t lap;
        int index;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 9},
        {0, 1, 0, 0, 40},
        {0, 0, 1, 0, 8},
        {0, 0, 0, 1, 1},
        {1, 0, 0, 0, 20},
        {2, 0, 0, 0, 29},
        {1, 3, 5, 2, 13},
        {2, 5, 7, 4, 20},
        {0, 17, 9, 123, 36},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Model::glyphIndex(r.layer, r.column, r.row, r.lap, 53), r.index)
            << r.layer << " " << r.column << " " << r.row << " " << r.lap;
    EXPECT_EQ(Model::glyphIndex(0, 0, 0, 0, 0), -1);
    EXPECT_EQ(Model::glyphIndex(0, 0, 0, 0, 1), 0);
}

TEST(CodeRainPreviewModel, GlyphsChangeTogetherEveryLap)
{
    EXPECT_EQ(Model::lap(0), 0);
    EXPECT_EQ(Model::lap(2.19), 0);
    EXPECT_EQ(Model::lap(2.2), 1);
    EXPECT_EQ(Model::lap(16), 7);
    EXPECT_EQ(Model::lap(-3), 0);
    EXPECT_EQ(Model::lap(std::nan("")), 0);
    EXPECT_EQ(Model::lap(std::numeric_limits<double>::infinity()), 0);
}

TEST(CodeRainPreviewModel, ANarrowPictureStillHasSixColumns)
{
    for (int layer = 0; layer < Model::layerCount; ++layer) {
        const auto g = Model::grid(layer, 20, 30);
        ASSERT_TRUE(g) << layer;
        EXPECT_EQ(g->columns, 6);
        EXPECT_DOUBLE_EQ(g->cell, 20.0 / 6);
        EXPECT_EQ(g->rows, 9);
    }
    // Wider pictures round the width over the layer's cell.
    EXPECT_EQ(Model::grid(0, 160, 100), (Model::Grid {36, 160.0 / 36, 23}));
    EXPECT_EQ(Model::grid(1, 160, 100), (Model::Grid {21, 160.0 / 21, 14}));
    EXPECT_EQ(Model::grid(2, 160, 100), (Model::Grid {12, 160.0 / 12, 8}));
    // A flat strip keeps one row.
    EXPECT_EQ(Model::grid(2, 160, 1)->rows, 1);
}

TEST(CodeRainPreviewModel, SizesItCannotDrawHaveNoGrid)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double sizes[][2] = {{0, 100}, {100, 0}, {0.4, 0.4}, {-5, 20}, {std::nan(""), 10}, {10, inf}, {inf, 10}};
    for (const auto& s : sizes)
        EXPECT_FALSE(Model::grid(0, s[0], s[1])) << s[0] << "x" << s[1];
    EXPECT_FALSE(Model::grid(3, 100, 100));
    // Absurdly large sizes stay bounded.
    const auto huge = Model::grid(0, 1e12, 1e12);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->columns, 4096);
    EXPECT_EQ(huge->rows, 4096);
}

TEST(CodeRainPreviewModel, CellsLieInTheGridAndFadeAlongTheirStreaks)
{
    const auto g = *Model::grid(2, 160, 100);
    const auto cells = Model::cells(2, g, 16, 53);
    ASSERT_FALSE(cells.empty());
    bool sawCursor = false;
    for (const auto& c : cells) {
        EXPECT_GE(c.column, 0);
        EXPECT_LT(c.column, g.columns);
        EXPECT_GE(c.row, 0);
        EXPECT_LT(c.row, g.rows);
        EXPECT_GE(c.glyph, 0);
        EXPECT_LT(c.glyph, 53);
        EXPECT_GT(c.opacity, 0);
        EXPECT_LE(c.opacity, 1);
        EXPECT_EQ(c.glyph, Model::glyphIndex(2, c.column, c.row, Model::lap(16), 53));
        // Green leads, except in the pale cursor.
        if (!(c.colour == CodeRain::head)) {
            EXPECT_GT(c.colour.green, 2 * std::max(c.colour.red, c.colour.blue));
        }
    }
    for (double t = 10; t < 30 && !sawCursor; t += 1)
        for (const auto& c : Model::cells(2, g, t, 53))
            sawCursor = sawCursor || c.colour == CodeRain::head;
    EXPECT_TRUE(sawCursor);
    // Only the near layer shows cursor heads; the far layer's colours are greyer.
    for (const auto& c : Model::cells(0, *Model::grid(0, 160, 100), 16, 53))
        EXPECT_FALSE(c.colour == CodeRain::head);
    // Nothing is asked of a grid with no cells.
    EXPECT_TRUE(Model::cells(0, Model::Grid {}, 16, 53).empty());
}

TEST(CodeRainPreviewModel, ToneKeepsGreyAndPullsColourTowardsIt)
{
    const LookRgb green {0, 1, 0};
    EXPECT_EQ(Model::tone(green, 1), green);
    const LookRgb grey = Model::tone(green, 0);
    EXPECT_DOUBLE_EQ(grey.green, 0.59);
    EXPECT_DOUBLE_EQ(grey.red, 0.78 * 0.59);
    EXPECT_DOUBLE_EQ(grey.blue, 0.88 * 0.59);
}

} // namespace
} // namespace quillet
