/*
 * Checks a set of reminder texts: their English wording, the one text that depends on whether a
 * quote is shown, and how translations reach them. Turning the plain fields into a list of names
 * and texts lets two sets be compared position by position. Plain texts are fixed when the set is
 * made, while the work length is looked up when it is asked for, so it matters whether a
 * translator was there before the set.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/timer/fake_translator_support.h"
#include "timer/reminder_words.h"

namespace quillet {
namespace {

// Every plain text field with its name, in declaration order.
std::vector<std::pair<const char*, QString>> textFields(const ReminderWords& w)
{
    // Tests compare this list by position, so a new field goes in at the same place here and in
    // the expected list. The search words and the work length are not plain strings and are
    // checked apart.
    return {
        {"work", w.work},
        {"breakTimeTitle", w.breakTimeTitle},
        {"breakTimeBody", w.breakTimeBody},
        {"backToWorkBody", w.backToWorkBody},
        {"screenEffectTitle", w.screenEffectTitle},
        {"screenEffectsFooter", w.screenEffectsFooter},
        {"lineRowDetail", w.lineRowDetail},
        {"notchEffectsFooter", w.notchEffectsFooter},
        {"companionTitle", w.companionTitle},
        {"lineDetail", w.lineDetail},
        {"companionDetail", w.companionDetail},
        {"screenEffectDetail", w.screenEffectDetail},
        {"companionHint", w.companionHint},
        {"screenEffectHint", w.screenEffectHint},
        {"randomSentence", w.randomSentence},
        {"wickSummary", w.wickSummary},
        {"chimeSwitch", w.chimeSwitch},
        {"chimeFooter", w.chimeFooter},
        {"awayFooter", w.awayFooter},
    };
}

const char* const kFooterWithQuote
    = "Just before your break, your screen softly covers over with a timer and a quote. If you're typing, it waits "
      "until you pause; during a call it doesn't show. Press Esc to end the break early. With the effect off, your "
      "screen still covers over, without an effect.";
// Also used as a translation key below, so it has to match the looked-up text to the character.
const char* const kFooterWithoutQuote
    = "Just before your break, your screen softly covers over with a timer. If you're typing, it waits until you "
      "pause; during a call it doesn't show. Press Esc to end the break early. With the effect off, your screen "
      "still covers over, without an effect.";

TEST(ReminderWording, GivesTheEnglishTextsWithoutATranslation)
{
    const ReminderWords w = reminderWording(true);
    const std::pair<const char*, const char*> expected[] = {
        {"work", "Work"},
        {"breakTimeTitle", "Break time"},
        {"breakTimeBody", "Step away for a bit."},
        {"backToWorkBody", "Back to work."},
        {"screenEffectTitle", "When it's break time"},
        {"screenEffectsFooter", kFooterWithQuote},
        {"lineRowDetail", "Grows around the notch as you work."},
        {"notchEffectsFooter", "During a break the notch stays bare: the time left shows on your screen."},
        {"companionTitle", "Companion while you work"},
        {"lineDetail", "It fills as you work."},
        {"companionDetail", "Sits in the notch's left ear and gently moves while you work."},
        {"screenEffectDetail", "Starts over your whole screen just before your break."},
        {"companionHint", "Shows beside the notch while you work"},
        {"screenEffectHint", "Starts as your break begins"},
        {"randomSentence", "A different effect plays at each break, for the whole break."},
        {"wickSummary", "A line grows around the notch with a tiny flame at its tip as you work."},
        {"chimeSwitch", "Play a chime when a break starts or ends"},
        {"chimeFooter", "A soft chime when a break starts and when it ends. You can always mute it here."},
        {"awayFooter",
            "With no keyboard, mouse or trackpad input for that long, the timer pauses; it carries on when you're "
            "back. Away as long as a break, and the break counts as taken: fresh work starts."},
    };
    const auto fields = textFields(w);
    // Stops the test if the lists differ in length, as the loop could otherwise read past the end
    // of the expected one.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].first, expected[i].first);
        EXPECT_EQ(fields[i].second, QString::fromUtf8(expected[i].second)) << fields[i].first;
    }
    // The outer parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(w.timerSearchWords,
        (QStringList {QStringLiteral("Work length"), QStringLiteral("Break length"),
            QStringLiteral("Quote on the break screen")}));
    EXPECT_EQ(w.workLength(20), QStringLiteral("20 min work"));
    EXPECT_EQ(w.workLength(1), QStringLiteral("1 min work"));
}

TEST(ReminderWording, TheQuoteChangesOnlyTheScreenEffectsFooter)
{
    const auto with = textFields(reminderWording(true));
    const auto without = textFields(reminderWording(false));
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) {
        // A string_view compares the characters, where == on two const char pointers would compare
        // addresses.
        const bool isFooter = std::string_view(with[i].first) == "screenEffectsFooter";
        // Works in both directions: the other fields must be equal, and the footer must differ.
        // For "work" both sides are true, for the footer both are false.
        EXPECT_EQ(with[i].second == without[i].second, !isFooter) << with[i].first;
    }
    EXPECT_EQ(reminderWording(false).screenEffectsFooter, QString::fromUtf8(kFooterWithoutQuote));
    EXPECT_EQ(reminderWording(false).timerSearchWords, reminderWording(true).timerSearchWords);
    EXPECT_EQ(reminderWording(false).workLength(45), reminderWording(true).workLength(45));
}

TEST(ReminderWording, LooksUpEveryTextInTheDirectTableOnEveryCall)
{
    // Made before the translator is installed, so its plain fields hold English.
    const ReminderWords before = reminderWording(false);
    // Installs itself on creation and is removed at the end of the test, so later tests get
    // English again.
    testing::FakeTranslator translator;
    // The same keys under the default table must not reach these words.
    translator.add("Localizable", "Work", QStringLiteral("wrong table"));
    translator.add("Direct", "Work", QStringLiteral("Arbeit"));
    translator.add("Direct", "%lld min work", QStringLiteral("Arbeit: %lld Min."));
    translator.add("Direct", "Break time", QStringLiteral("Pause"));
    translator.add("Direct", "Quote on the break screen", QStringLiteral("Zitat"));
    translator.add("Direct", kFooterWithoutQuote, QStringLiteral("Fußzeile"));

    EXPECT_EQ(before.work, QStringLiteral("Work"));
    // The length is worded when it is asked for.
    EXPECT_EQ(before.workLength(20), QStringLiteral("Arbeit: 20 Min."));

    const ReminderWords after = reminderWording(false);
    EXPECT_EQ(after.work, QStringLiteral("Arbeit"));
    EXPECT_EQ(after.breakTimeTitle, QStringLiteral("Pause"));
    EXPECT_EQ(after.screenEffectsFooter, QStringLiteral("Fußzeile"));
    // Index 2 is the third search word. For a missing index value() gives an empty string, so a
    // shorter list fails the check instead of being read out of bounds.
    EXPECT_EQ(after.timerSearchWords.value(2), QStringLiteral("Zitat"));
    // This text has no entry in the translator, so the English source comes back.
    EXPECT_EQ(after.breakTimeBody, QStringLiteral("Step away for a bit."));
}

} // namespace
} // namespace quillet
