/*
 * Picks the phase end that a batch of timer events announces and supplies the banner's title and
 * body for it. Both text functions take the reminder wording as a pointer and fall back to
 * translated text when it is null.
 */
#include "signals/alert_kind.h"

#include <QCoreApplication>

namespace quillet {

std::optional<AlertKind> firingAlert(const FocusEvents& events)
{
    std::optional<AlertKind> kind;
    for (const FocusEvent& event : events) {
        if (event.kind == FocusEvent::Kind::goalReached)
            kind = AlertKind::focusDone;
        if (event.kind != FocusEvent::Kind::phaseEnded)
            continue;
        // Returns at once, so a goal reached earlier in the same batch is dropped too.
        if (event.ending == PhaseEnding::missed)
            return std::nullopt;
        // A focus that ends sets nothing here; its announcement comes from goalReached above.
        if (isBreak(event.phase) && event.ending == PhaseEnding::completed)
            kind = AlertKind::breakOver;
    }
    return kind;
}

QString alertTitle(AlertKind kind, const ReminderWords* words)
{
    switch (kind) {
    case AlertKind::focusDone:
        if (words)
            return words->breakTimeTitle;
        return QCoreApplication::translate("Localizable", "Focus done", "Notification title: a focus round ended");
    case AlertKind::breakOver:
        return QCoreApplication::translate("Localizable", "Break over", "Notification title: a break ended");
    }
    return {};
}

QString alertBody(AlertKind kind, const ReminderWords* words)
{
    switch (kind) {
    case AlertKind::focusDone:
        if (words)
            return words->breakTimeBody;
        return QCoreApplication::translate(
            "Localizable", "Time for a break.", "Notification text: a focus round ended");
    case AlertKind::breakOver:
        if (words)
            return words->backToWorkBody;
        return QCoreApplication::translate("Localizable", "Time to focus.", "Notification text: a break ended");
    }
    return {};
}

} // namespace quillet
