/*
 * Checks the rules behind the effect pickers as tables of plain values: columns by width, the
 * command a pick gives, the grouping of options, the layout sizes and the screen recording row.
 * Each test builds its own inputs and compares returned values, so the tests share no state and
 * can run in any order. EffectOption ties the catalog part together: groups() lists the options,
 * chosenOption() derives one from the saved choices, and chooseCommand() weighs a picked one
 * against the chosen one.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/effect_picker.h"

namespace quillet {
namespace {

TEST(EffectCatalog, ColumnsByWidth)
{
    struct Case {
        EffectPicker picker;
        double width;
        int columns;
    };
    // The limits are sums of tile minimums and gaps of 12. Screen effects and looks need 160 a
    // tile: two take 160 + 12 + 160 = 332, three 504, four 676. Companions need 100: five take 500
    // + 48 = 548, so 547 gives four. Extra width stops adding columns at four for screen effects
    // and three for looks. Zero and negative widths still give one, so a width can be divided by
    // the count.
    const Case cases[] {
        {EffectPicker::screenEffect, 331, 1},
        {EffectPicker::screenEffect, 332, 2},
        {EffectPicker::screenEffect, 676, 4},
        {EffectPicker::screenEffect, 5000, 4},
        {EffectPicker::look, 504, 3},
        {EffectPicker::look, 3000, 3},
        {EffectPicker::look, 503, 2},
        {EffectPicker::companion, 100, 1},
        {EffectPicker::companion, 212, 2},
        {EffectPicker::companion, 548, 5},
        {EffectPicker::companion, 547, 4},
        {EffectPicker::companion, 0, 1},
        {EffectPicker::look, -40, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columns(c.picker, c.width), c.columns) << toString(c.picker) << " " << c.width;
}

TEST(EffectCatalog, ChooseCommandTable)
{
    const auto random = EffectOption::random();
    const auto snow = EffectOption::screen(ScreenEffect::snowfall);
    const auto ruby = EffectOption::line(OutlineLook::ruby);
    const auto cat = EffectOption::companion(Companion::cat);
    using K = AppCommand::Kind;
    struct Case {
        EffectPicker picker;
        EffectOption picked, chosen;
        bool on;
        std::optional<AppCommand> command;
    };
    // A pick gives a command when it differs from the chosen option, or when it is the same but
    // the effect is off. The kind must fit the picker first: ruby on the screen effect picker
    // gives nothing although it differs from snow, and random gives nothing for companions.
    const Case cases[] {
        {EffectPicker::screenEffect, random, random, true, std::nullopt},
        {EffectPicker::screenEffect, random, random, false, AppCommand::plain(K::chooseRandomEffect)},
        {EffectPicker::screenEffect, snow, random, true, AppCommand::chooseScreenEffect(ScreenEffect::snowfall)},
        {EffectPicker::screenEffect, snow, snow, false, AppCommand::chooseScreenEffect(ScreenEffect::snowfall)},
        {EffectPicker::screenEffect, ruby, snow, true, std::nullopt},
        {EffectPicker::look, cat, ruby, false, std::nullopt},
        {EffectPicker::look, cat, cat, true, std::nullopt},
        {EffectPicker::look, ruby, EffectOption::line(OutlineLook::wick), true, AppCommand::chooseLine(OutlineLook::ruby)},
        {EffectPicker::companion, cat, cat, false, AppCommand::chooseCompanion(Companion::cat)},
        {EffectPicker::companion, random, cat, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseCommand(c.picker, c.picked, c.chosen, c.on), c.command) << c.picked.id() << " on " << c.on;
}

TEST(EffectCatalog, ChosenOptionFollowsRandomFirst)
{
    EffectChoices choices;
    choices.screenEffect = ScreenEffect::wildfire;
    EXPECT_EQ(chosenOption(EffectPicker::screenEffect, choices), EffectOption::screen(ScreenEffect::wildfire));
    // The stored wildfire is left in place, so this shows that the random flag outranks it rather
    // than replacing it.
    choices.screenEffectRandom = true;
    EXPECT_EQ(chosenOption(EffectPicker::screenEffect, choices), EffectOption::random());
    // Each picker reads its own switch: the look follows focusLineOn and the companion follows
    // companionOn, whatever the screen effect is set to.
    choices.focusLineOn = true;
    choices.companionOn = false;
    EXPECT_TRUE(isOn(EffectPicker::look, choices));
    EXPECT_FALSE(isOn(EffectPicker::companion, choices));
}

TEST(EffectCatalog, GroupsHoldEveryOptionOnceWithUniqueIds)
{
    const std::pair<EffectPicker, size_t> expected[] {
        {EffectPicker::look, allCases<OutlineLook>().size()},
        {EffectPicker::companion, allCases<Companion>().size()},
        {EffectPicker::screenEffect, allCases<ScreenEffect>().size() + 1},
    };
    // One set serves all three pickers. It drops duplicates, so an id used twice, even under
    // different pickers, leaves it smaller than the total.
    std::set<std::string> ids;
    size_t total = 0;
    for (const auto& [picker, count] : expected) {
        size_t n = 0;
        for (const EffectGroup& g : groups(picker)) {
            EXPECT_TRUE(g.title.has_value()) << g.id;
            EXPECT_FALSE(g.options.empty()) << g.id;
            for (const EffectOption& o : g.options) {
                ids.insert(o.id());
                EXPECT_FALSE(o.title().empty()) << o.id();
                EXPECT_FALSE(o.detail().empty()) << o.id();
                ++n;
            }
        }
        EXPECT_EQ(n, count) << toString(picker);
        total += n;
    }
    EXPECT_EQ(ids.size(), total);
    EXPECT_TRUE(ids.contains("random"));
    EXPECT_TRUE(ids.contains("screen.snowfall"));
    EXPECT_TRUE(ids.contains("line.ruby"));
}

TEST(EffectCatalog, ScreenEffectGroupsSplitAlarmsFromStays)
{
    const std::vector<EffectGroup> g = groups(EffectPicker::screenEffect);
    // Stops the test here on a wrong count, because the lines below index the three groups
    // directly.
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].id, "random");
    EXPECT_EQ(g[0].options, std::vector {EffectOption::random()});
    EXPECT_EQ(g[1].id, "alarm");
    EXPECT_EQ(g[1].options,
        (std::vector {EffectOption::screen(ScreenEffect::drawnRipple), EffectOption::screen(ScreenEffect::lighthouse),
            EffectOption::screen(ScreenEffect::redAlert)}));
    EXPECT_EQ(g[2].id, "stays");
    EXPECT_EQ(g[2].options.front(), EffectOption::screen(ScreenEffect::realRipple));
    EXPECT_EQ(g[2].options.back(), EffectOption::screen(ScreenEffect::codeRain));
    // The note tells how each one ends.
    EXPECT_EQ(*EffectOption::screen(ScreenEffect::lighthouse).stayNote(),
        "Stays on until your break starts, then fades away. Press Esc to clear it.");
    EXPECT_EQ(*EffectOption::screen(ScreenEffect::snowfall).stayNote(), "Stays through the break. Press Esc to clear it.");
    // Random has no ending of its own to describe, so its note is its detail text. An outline look
    // has no note at all, so callers must test the optional before reading it.
    EXPECT_EQ(EffectOption::random().stayNote(), EffectOption::random().detail());
    EXPECT_EQ(EffectOption::line(OutlineLook::ruby).stayNote(), std::nullopt);
}

TEST(EffectCatalog, ReminderWordsReplaceOnlyTheRandomDetail)
{
    EXPECT_EQ(groupsForMode(EffectPicker::screenEffect, std::nullopt), groups(EffectPicker::screenEffect));
    // Only the screen effect picker has a random group, so the words are ignored for looks.
    EXPECT_EQ(groupsForMode(EffectPicker::look, std::string("x")), groups(EffectPicker::look));
    std::vector<EffectGroup> plain = groups(EffectPicker::screenEffect);
    const std::vector<EffectGroup> reminder = groupsForMode(EffectPicker::screenEffect, std::string("Each break."));
    EXPECT_EQ(reminder[0].detail, "Each break.");
    // Making the same single change to the plain groups and comparing the whole lists proves that
    // no other group, option or title moved.
    plain[0].detail = "Each break.";
    EXPECT_EQ(reminder, plain);
    EXPECT_EQ(fromString<EffectPicker>("Look"), std::nullopt);
}

} // namespace
} // namespace quillet

#include "core/effect_picker_layout.h"

namespace quillet {
namespace {

TEST(EffectPickerLayout, PinsTheSelectionOnlyWhenThereIsRoom)
{
    struct Case {
        EffectPicker picker;
        double w, h;
        bool pinned;
    };
    // Pinning needs a height of 480 for every picker, and for screen effects also a width of 540.
    // Looks are pinned at 539, and the spare height of 2000 does not make up for a narrow screen
    // effect picker.
    const Case cases[] {
        {EffectPicker::screenEffect, 539, 2000, false},
        {EffectPicker::screenEffect, 540, 480, true},
        {EffectPicker::look, 539, 480, true},
        {EffectPicker::companion, 900, 479, false},
        {EffectPicker::look, 900, 479, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectPickerLayout::at(c.picker, c.w, c.h).pinned, c.pinned) << toString(c.picker) << c.w << "x" << c.h;
}

TEST(EffectPickerLayout, GridAndPreviewSizes)
{
    // One column: the whole grid width for the tile.
    const auto narrow = EffectPickerLayout::at(EffectPicker::screenEffect, 300, 300);
    EXPECT_EQ(narrow.columns, 1);
    // The grid loses 72 of the width to its surroundings: 300 - 72 = 228. At 50 the same sum is
    // negative and has to be held at zero.
    EXPECT_DOUBLE_EQ(narrow.tileWidth, 228);
    EXPECT_DOUBLE_EQ(narrow.pictureHeight, 228 / 1.6);
    // No room at all: tiles of size zero, never negative.
    const auto none = EffectPickerLayout::at(EffectPicker::look, 50, 300);
    EXPECT_DOUBLE_EQ(none.gridWidth, 0);
    EXPECT_DOUBLE_EQ(none.tileWidth, 0);
    EXPECT_DOUBLE_EQ(none.pictureHeight, 0);
    // Two look columns over 400 points: (400 - 12) / 2 wide, aspect 3.
    const auto look = EffectPickerLayout::at(EffectPicker::look, 472, 600);
    EXPECT_EQ(look.columns, 2);
    EXPECT_DOUBLE_EQ(look.tileWidth, 194);
    EXPECT_DOUBLE_EQ(look.pictureHeight, 194 / 3.0);
    // A preview of exactly 500 stands beside its texts.
    EXPECT_TRUE(EffectPickerLayout::at(EffectPicker::look, 540, 600).previewSideBySide);
    // At height 300 the selection is not pinned and the limit lies at 554, so 54 of the width is
    // lost before the 500 is reached, against 40 at 540 by 600.
    EXPECT_FALSE(EffectPickerLayout::at(EffectPicker::look, 553, 300).previewSideBySide);
    EXPECT_TRUE(EffectPickerLayout::at(EffectPicker::look, 554, 300).previewSideBySide);
}

} // namespace
} // namespace quillet

#include "core/recording_row_rule.h"

namespace quillet {
namespace {

TEST(RecordingRowRule, RowByEffectAndStatus)
{
    using S = ScreenRecordingStatus;
    using Row = std::optional<std::optional<ScreenEffect>>;
    // The outer optional says whether an effect is on, the inner one which effect it is. Empty
    // outside means off; set outside but empty inside means random. Flattening the two would make
    // off and random look the same.
    const Row off = std::nullopt;
    const Row random = std::optional<ScreenEffect>();
    for (const S status : {S::allowed, S::notAsked, S::denied, S::needsRestart}) {
        EXPECT_EQ(RecordingRowRule::rowFor(off, status), off) << toString(status);
        // Random needs the row until recording is allowed, as it may land on an effect that
        // records.
        EXPECT_EQ(RecordingRowRule::rowFor(random, status), status == S::allowed ? off : random) << toString(status);
        for (const ScreenEffect e : allCases<ScreenEffect>()) {
            // A named effect that needs recording keeps its row in every status, even when
            // allowed; the others never get one.
            const Row expected = needsScreenRecording(e) ? Row(e) : off;
            EXPECT_EQ(RecordingRowRule::rowFor(Row(e), status), expected) << toString(e) << " " << toString(status);
        }
    }
}

} // namespace
} // namespace quillet
