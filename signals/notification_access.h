// Whether the program may show notifications, as it last heard.
#pragma once

#include <string>

namespace quillet {

struct NotificationAccess {
    enum class Kind { allowed, notAsked, denied };

    Kind kind = Kind::notAsked;
    bool soundsAllowed = false; // meaningful when allowed

    static NotificationAccess allowed(bool sounds) { return {Kind::allowed, sounds}; }
    static NotificationAccess notAsked() { return {Kind::notAsked, false}; }
    static NotificationAccess denied() { return {Kind::denied, false}; }

    bool operator==(const NotificationAccess&) const = default;

    // "allowed(sounds: true)", "notAsked", "denied".
    std::string description() const;
};

} // namespace quillet
