/*
 * Builds the log text of an event: the kind's name, then in parentheses the fields that kind
 * carries.
 */
#include "core/focus_event.h"

namespace quillet {

std::string FocusEvent::toString() const
{
    // Qualified because inside the member function plain toString finds only the member, which
    // takes no argument.
    std::string text(quillet::toString(kind));
    switch (kind) {
    case Kind::phaseStarted:
    case Kind::lastMinute:
    case Kind::paused:
    case Kind::resumed:
        text += "(" + std::string(quillet::toString(phase)) + ")";
        break;
    case Kind::phaseEnded:
        text += "(" + std::string(quillet::toString(phase)) + ", " + std::string(quillet::toString(ending)) + ")";
        break;
    case Kind::sessionRecorded:
        // The note is the user's own text and stays out of the log.
        if (record) {
            // An event without a record prints its bare kind name.
            text += "(round " + std::to_string(record->round) + ", " + std::string(quillet::toString(record->ending))
                + ", " + record->focused.toString() + " of " + record->goal.toString() + ")";
        }
        break;
    // Listed rather than caught by a default, so a compiler that warns about unhandled enumerators
    // can point here.
    case Kind::focusEnding:
    case Kind::focusChime:
    case Kind::goalReached:
        break;
    }
    return text;
}

} // namespace quillet
