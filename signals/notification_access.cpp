/*
 * Gives the access state as text, naming the sound setting only where access is allowed.
 */
#include "signals/notification_access.h"

namespace quillet {

std::string NotificationAccess::description() const
{
    switch (kind) {
    case Kind::allowed: return std::string("allowed(sound: ") + (sound ? "true" : "false") + ")";
    case Kind::notAsked: return "notAsked";
    case Kind::denied: return "denied";
    }
    // Reached only by a value outside the enum.
    return "notAsked";
}

} // namespace quillet
