// The wildfire picture's fixed lists from their seeds.
#include <gtest/gtest.h>

#include "core/wildfire_preview_lists.h"

namespace quillet {
namespace {

using Lists = WildfirePreviewLists;

// The sizes are asserted first because the checks after them index into the lists. The long
// literals are the generator's exact results, so a changed seed, draw order or formula shows up
// here.
TEST(WildfirePreviewLists, TheFirstItemsOfEachList)
{
    const Lists& lists = Lists::shared();
    ASSERT_EQ(lists.smoke.size(), 6u);
    ASSERT_EQ(lists.embers.size(), 14u);
    ASSERT_EQ(lists.back.tongues.size(), 24u);
    ASSERT_EQ(lists.front.tongues.size(), 16u);
    EXPECT_DOUBLE_EQ(lists.back.baseline, 0.965);
    EXPECT_DOUBLE_EQ(lists.front.baseline, 1);

    const Lists::Blot& blot = lists.smoke[0];
    EXPECT_DOUBLE_EQ(blot.x, -0.09989043083036804);
    EXPECT_DOUBLE_EQ(blot.y, 0.36284096870238014);
    EXPECT_DOUBLE_EQ(blot.width, 0.23677117660956976);
    EXPECT_DOUBLE_EQ(blot.height, 0.1747432401006777);

    EXPECT_DOUBLE_EQ(lists.embers[0].x, 9.391643111310733e-05);
    EXPECT_DOUBLE_EQ(lists.embers[0].y, 0.731381383087198);

    // Holds a reference, not a copy, which works because the shared lists outlive the rows.
    struct Row {
        const Lists::Tongue& tongue;
        double x, width, height;
    };
    const Row rows[] = {
        {lists.back.tongues[0], 0.026083114479862363, 0.026371624313700773, 0.027500000000173785},
        {lists.back.tongues[1], 0.073149352158955, 0.02675512811180909, 0.17460275158585034},
        {lists.front.tongues[0], 0.029259337609056073, 0.027791463603634138, 0.05000000000019142},
        {lists.front.tongues[1], 0.1072664854325198, 0.030213776240224848, 0.05002761444974438},
    };
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(r.tongue.x, r.x);
        EXPECT_DOUBLE_EQ(r.tongue.width, r.width);
        EXPECT_DOUBLE_EQ(r.tongue.height, r.height);
    }
}

TEST(WildfirePreviewLists, TonguesStayInTheirSlotsAndRanges)
{
    const Lists& lists = Lists::shared();
    // The two factors scale the width and height ranges of a row. For the back row, widths run
    // from 0.013 to 0.02925 and heights from 0.0275 to 0.1925.
    for (const auto& [row, f1, f2] : {std::tuple {lists.back, 0.65, 0.55}, {lists.front, 1.0, 1.0}}) {
        const int n = int(row.tongues.size());
        for (int i = 0; i < n; ++i) {
            const auto& t = row.tongues[std::size_t(i)];
            // A tongue keeps to the middle 60 percent of its slot. With 24 tongues the first lies
            // between about 0.0083 and 0.0333, and neighbours stay at least 0.4 / n apart.
            EXPECT_GE(t.x, (i + 0.2) / n);
            EXPECT_LE(t.x, (i + 0.8) / n);
            EXPECT_GE(t.width, 0.02 * f1);
            EXPECT_LE(t.width, 0.045 * f1);
            EXPECT_GE(t.height, 0.05 * f2);
            EXPECT_LE(t.height, 0.35 * f2);
        }
    }
}

// The generator multiplies its state and takes the remainder by 2147483647. A state of 0 would
// stay 0 for good, and the modulus itself counts as 0, so neither can be used as it is.
TEST(WildfirePreviewLists, SeedsOutsideTheGeneratorsRangeAreFoldedIntoIt)
{
    // 2147483646 folds to 2147483646 itself, 0 to it as well, and 2147483647 to 1.
    EXPECT_EQ(Lists::makeTongues(0, 3, 1, 1), Lists::makeTongues(2147483646, 3, 1, 1));
    EXPECT_EQ(Lists::makeTongues(2147483647, 3, 1, 1), Lists::makeTongues(1, 3, 1, 1));
    // A count of zero or less gives an empty list, not an error.
    EXPECT_TRUE(Lists::makeTongues(5, 0, 1, 1).empty());
    EXPECT_TRUE(Lists::makeSmoke(5, -1).empty());
}

} // namespace
} // namespace quillet
