/*
 * Checks which settings panes a typed query brings up, and the groups and phrases behind that
 * answer. search() builds a SettingsSearch over three fixed word lists, and listed() flattens the
 * grouped results into one ordered list that a table of queries is compared with. The wording and
 * the hidden panes are separate arguments to results(): a ReminderWords pointer selects the
 * reminder wording, nullptr the other one, and the table switches both together.
 */
#include <gtest/gtest.h>

#include "settings/settings_search.h"
#include "timer/reminder_words.h"

namespace quillet {
namespace {

using P = SettingsPane;

SettingsSearch search()
{
    return SettingsSearch({
        [] { return QStringList {"Updates", "Check for updates", "Check automatically", "Last checked"}; },
        [] { return QStringList {"Privacy policy", "Support"}; },
        [] { return QStringList {"Usage data", "Analytics", "Privacy", "Share", "Statistics"}; },
    });
}

// Keeps group order and pane order, so comparing the result also checks the order of the listing.
// A pane present in two groups would appear twice here and fail the comparison.
std::vector<P> listed(const std::vector<SettingsGroup>& groups)
{
    std::vector<P> out;
    for (const SettingsGroup& g : groups)
        out.insert(out.end(), g.panes.begin(), g.panes.end());
    return out;
}

TEST(SettingsSearch, FindsPanesByTitleAndPhrasesInBothModes)
{
    struct Case {
        QString query;
        bool reminder;
        std::vector<P> panes;
    };
    const std::vector<P> all {P::general, P::timer, P::smartPause, P::stats, P::notch, P::screenEffects, P::sound,
        P::telemetry, P::about};
    const std::vector<P> allButStats {P::general, P::timer, P::smartPause, P::notch, P::screenEffects, P::sound,
        P::telemetry, P::about};
    // Every word of a query has to match: "random" finds screenEffects and sound, while "chime
    // random" leaves only sound. A query of nothing but white space counts as empty and lists all
    // panes that are not hidden. The two accented spellings of "login" cover one composed letter
    // and a letter followed by a combining mark.
    const Case cases[] = {
        {"", false, all},
        {"   ", false, all},
        {" \t\n", true, allButStats},
        {"login", false, {P::general}},
        {"LOGIN", false, {P::general}},
        {QStringLiteral("lógin"), false, {P::general}},
        {QStringLiteral("lo\u0301gin"), false, {P::general}},
        // The rule, not the example beside it: "Time focused" holds "focus" too.
        {"focus", false, {P::timer, P::stats, P::screenEffects, P::sound}},
        {"focus", true, {}},
        {"chime random", false, {P::sound}},
        {"  chime   random ", false, {P::sound}},
        {"random", false, {P::screenEffects, P::sound}},
        {"camera notch", false, {}},
        {"stats", false, {P::stats, P::about}},
        {"stats", true, {P::about}},
        {"telemetry", false, {P::telemetry}},
        {"ripple", false, {P::screenEffects}},
        {"fire", false, {P::screenEffects}},
        {"tea", false, {P::notch}},
        {"work length", true, {P::timer}},
        {"quote", true, {P::timer}},
        {"quote", false, {}},
        {"companion while you work", true, {P::notch}},
        {"break time", true, {P::timer, P::smartPause, P::screenEffects}},
        {"updates", false, {P::general}},
        {"support", false, {P::about}},
        {"pets", false, {P::notch}},
        {"gentle", false, {P::sound}},
        {"screens without", false, {P::notch}},
    };
    const SettingsSearch s = search();
    const ReminderWords words = reminderWording(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString() + (c.reminder ? " (reminder)" : " (pomodoro)"));
        // "stats" shows the effect of hiding: it finds stats and about in one mode, but about
        // alone once stats is in this set.
        const std::set<P> hidden = c.reminder ? std::set<P> {P::stats} : std::set<P> {};
        EXPECT_EQ(listed(s.results(c.query, hidden, c.reminder ? &words : nullptr)), c.panes);
    }
}

TEST(SettingsSearch, KeepsGroupTitlesAndTintsAndDropsEmptyGroups)
{
    const auto groups = search().results("sound", {}, nullptr);
    // Stops the test here if the count is wrong, since the lines below index groups[0].
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].title, "Look and sound");
    EXPECT_EQ(groups[0].tint, SettingsTint::violet);
    EXPECT_EQ(groups[0].panes, std::vector<P> {P::sound});
}

TEST(SettingsSearch, EveryLookCompanionEffectAndChimeFindsItsPane)
{
    const SettingsSearch s = search();
    const QStringList notch = s.phrases(P::notch, nullptr);
    EXPECT_TRUE(notch.contains("Sapphire")) << notch.join(", ").toStdString();
    EXPECT_TRUE(notch.contains("Noodle bowl")) << notch.join(", ").toStdString();
    EXPECT_EQ(s.phrases(P::screenEffects, nullptr).filter("Red alert").size(), 1);
    // A lower bound, so adding sounds does not break the test.
    EXPECT_GE(s.phrases(P::sound, nullptr).size(), 30 + 4);
    // Without a source for the edition's words a pane has only its own.
    EXPECT_TRUE(SettingsSearch({}).phrases(P::telemetry, nullptr).isEmpty());
}

TEST(SettingsSearch, FoldsCaseMarksAndCompatibilityForms)
{
    EXPECT_EQ(SettingsSearch::fold(QStringLiteral("LÓGIN")), "login");
    // The first character is a single ligature, which folding has to split into "f" and "i".
    EXPECT_EQ(SettingsSearch::fold(QStringLiteral("ﬁre")), "fire");
    // A no-break space, an em space and a newline each part words just as a plain space does.
    EXPECT_EQ(SettingsSearch::words(QStringLiteral("a\u00a0b\u2003c\nd")), (QStringList {"a", "b", "c", "d"}));
}

} // namespace
} // namespace quillet
