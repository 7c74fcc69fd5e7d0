// The wording of the break-reminder mode, shown in place of the pomodoro
// wording. Whoever gets one knows the timer is in the break-reminder mode;
// without one it is the pomodoro mode.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace quillet {

struct ReminderWords {
    QString work;
    std::function<QString(std::int64_t minutes)> workLength;
    QString breakTimeTitle;
    QString breakTimeBody;
    QString backToWorkBody;
    QString screenEffectTitle;
    QString screenEffectsFooter;
    QString lineRowDetail;
    QString notchEffectsFooter;
    QString companionTitle;
    QString lineDetail;
    QString companionDetail;
    QString screenEffectDetail;
    QString companionHint;
    QString screenEffectHint;
    QString randomSentence;
    QString wickSummary;
    QString chimeSwitch;
    QString chimeFooter;
    QString awayFooter;
    QStringList timerSearchWords; // phrases under which the settings search finds the timer pane
};

// Looked up anew in the "Direct" table on every call; `showsQuote` only
// chooses the screen-effects footer.
ReminderWords reminderWording(bool showsQuote);

} // namespace quillet
