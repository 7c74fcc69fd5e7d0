/*
 * Fills a ReminderWords with the texts of the break reminder, translated into the current
 * language. The plain texts are fixed when the function runs, so a language change needs a new
 * call; workLength alone translates each time it is called. `showsQuote` affects one text, the
 * footer on the screen effect.
 */
#include "timer/reminder_words.h"

#include <QCoreApplication>

#include "timer/localized_format.h"

namespace quillet {

ReminderWords reminderWording(bool showsQuote)
{
    ReminderWords w;
    // The context "Direct" and the English text together are the lookup key: a changed letter here
    // loses the translation, and Qt then returns the English.
    w.work = QCoreApplication::translate("Direct", "Work");
    // Captures nothing, so it can outlive this call. The number is put in after translation, which
    // lets a translation move the placeholder: 25 gives "25 min work" in English.
    w.workLength = [](std::int64_t minutes) {
        return fillPlaceholders(QCoreApplication::translate("Direct", "%lld min work"), {localizedNumber(minutes)});
    };
    w.breakTimeTitle = QCoreApplication::translate("Direct", "Break time");
    w.breakTimeBody = QCoreApplication::translate("Direct", "Step away for a bit.");
    w.backToWorkBody = QCoreApplication::translate("Direct", "Back to work.");
    w.screenEffectTitle = QCoreApplication::translate("Direct", "When it's break time");
    // Two whole texts that differ only in "and a quote", so a translator gets complete sentences
    // instead of a fragment to fit in. A change to the shared wording has to be made in both.
    w.screenEffectsFooter = showsQuote
        ? QCoreApplication::translate("Direct",
              "Just before your break, your screen softly covers over with a timer and a quote. If you're typing, "
              "it waits until you pause; during a call it doesn't show. Press Esc to end the break early. With the "
              "effect off, your screen still covers over, without an effect.")
        : QCoreApplication::translate("Direct",
              "Just before your break, your screen softly covers over with a timer. If you're typing, it waits "
              "until you pause; during a call it doesn't show. Press Esc to end the break early. With the effect "
              "off, your screen still covers over, without an effect.");
    w.lineRowDetail = QCoreApplication::translate("Direct", "Grows around the notch as you work.");
    w.notchEffectsFooter
        = QCoreApplication::translate("Direct", "During a break the notch stays bare: the time left shows on your screen.");
    w.companionTitle = QCoreApplication::translate("Direct", "Companion while you work");
    w.lineDetail = QCoreApplication::translate("Direct", "It fills as you work.");
    w.companionDetail
        = QCoreApplication::translate("Direct", "Sits in the notch's left ear and gently moves while you work.");
    w.screenEffectDetail = QCoreApplication::translate("Direct", "Starts over your whole screen just before your break.");
    w.companionHint = QCoreApplication::translate("Direct", "Shows beside the notch while you work");
    w.screenEffectHint = QCoreApplication::translate("Direct", "Starts as your break begins");
    w.randomSentence = QCoreApplication::translate("Direct", "A different effect plays at each break, for the whole break.");
    w.wickSummary = QCoreApplication::translate(
        "Direct", "A line grows around the notch with a tiny flame at its tip as you work.");
    w.chimeSwitch = QCoreApplication::translate("Direct", "Play a chime when a break starts or ends");
    w.chimeFooter = QCoreApplication::translate(
        "Direct", "A soft chime when a break starts and when it ends. You can always mute it here.");
    // The compiler joins the adjacent literals into one key, so the space at the end of the first
    // piece is part of it.
    w.awayFooter = QCoreApplication::translate("Direct",
        "With no keyboard, mouse or trackpad input for that long, the timer pauses; it carries on when you're back. "
        "Away as long as a break, and the break counts as taken: fresh work starts.");
    // The quote entry is listed even when `showsQuote` is false.
    w.timerSearchWords = {
        QCoreApplication::translate("Direct", "Work length"),
        QCoreApplication::translate("Direct", "Break length"),
        QCoreApplication::translate("Direct", "Quote on the break screen"),
    };
    return w;
}

} // namespace quillet
