// Whether the program may show notifications, as it last heard.
#pragma once

#include <string>

namespace quillet {

struct NotificationAccess {
    enum class Kind { allowed, notAsked, denied };

    Kind kind = Kind::notAsked;
    // Whether the banners' sound may play too; meaningful only when allowed.
    bool sound = false;

    static NotificationAccess allowed(bool sound) { return {Kind::allowed, sound}; }
    static NotificationAccess notAsked() { return {Kind::notAsked, false}; }
    static NotificationAccess denied() { return {Kind::denied, false}; }

    bool isAllowed() const { return kind == Kind::allowed; }

    bool operator==(const NotificationAccess& other) const
    {
        return kind == other.kind && (kind != Kind::allowed || sound == other.sound);
    }

    // "allowed(sound: true)", "notAsked", "denied".
    std::string description() const;
};

} // namespace quillet
