/*
 * Pins the layout arithmetic of a chime picker and the mapping between ISO day numbers and
 * DayCalendar::Weekday with tables of literal results. The track test chains two functions, page
 * width to list width to track width, so a change in either one shows up there. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include "core/chime_picker_layout.h"
#include "core/weekday_numbering.h"

namespace quillet {
namespace {

TEST(ChimePickerLayout, TheHeaderStaysFromFourHundredEightyUp)
{
    EXPECT_FALSE(ChimePickerLayout::isTall(479));
    EXPECT_TRUE(ChimePickerLayout::isTall(480));
}

TEST(ChimePickerLayout, TheTrackIsThreeTenthsOfTheListWithinItsBounds)
{
    struct Case {
        double pageWidth;
        double track;
    };
    // Page 508 must give a list of 400 for 0.3 x 400 = 120, so 108 is lost on the way; 428 then
    // lands exactly on the lower bound, 0.3 x 320 = 96.
    for (const Case c : {Case {0, 96}, Case {50, 96}, Case {428, 96}, Case {508, 120}, Case {741, 189.9},
             Case {800, 190}, Case {2000, 190}}) {
        const double list = ChimePickerLayout::listWidth(c.pageWidth);
        EXPECT_GE(list, 0);
        EXPECT_NEAR(ChimePickerLayout::trackWidth(list), c.track, 1e-9) << c.pageWidth;
    }
}

TEST(ChimePickerLayout, NoLineTouchesTheShownRow)
{
    const std::vector<std::string> ids {"a", "b", "c", "d"};
    struct Case {
        std::optional<std::string> shown;
        std::vector<bool> lines;
    };
    // Entry i is the line above row i: showing b hides its own line and that of c below it.
    for (const Case& c : {Case {std::nullopt, {false, true, true, true}}, Case {"a", {false, false, true, true}},
             Case {"b", {false, false, false, true}}, Case {"d", {false, true, true, false}},
             Case {"elsewhere", {false, true, true, true}}}) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ChimePickerLayout::hasDivider(ids, i, c.shown), c.lines[i]) << c.shown.value_or("random") << i;
    }
}

TEST(WeekdayNumbering, ConvertsBetweenSundayFirstAndMondayFirst)
{
    using W = DayCalendar::Weekday;
    const std::pair<int, W> table[] {{1, W::monday}, {2, W::tuesday}, {3, W::wednesday}, {4, W::thursday},
        {5, W::friday}, {6, W::saturday}, {7, W::sunday}};
    for (const auto& [iso, weekday] : table) {
        EXPECT_EQ(WeekdayNumbering::fromIso(iso), weekday);
        EXPECT_EQ(WeekdayNumbering::toIso(weekday), iso);
    }
    // Numbers outside 1 to 7 fall back to Monday.
    EXPECT_EQ(WeekdayNumbering::fromIso(0), W::monday);
    EXPECT_EQ(WeekdayNumbering::fromIso(8), W::monday);
}

} // namespace
} // namespace quillet
