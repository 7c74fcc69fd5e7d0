// The applications whose use of a microphone means a call: meeting and chat
// applications and browsers (a call in a web page), each with the ids it is
// known by: its bundle ids and, on Linux, its Flatpak id, its own application
// id and its executable's name. Also the speech services, which take sound
// for dictation only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct MeetingApp {
    const char* name;
    std::vector<const char*> ids;
    bool isBrowser;

    // The table, in its order: call applications first, then browsers.
    static const std::vector<MeetingApp>& all();
    // The first row with a matching id, case aside: an id matches when it
    // equals the given one, or when the given one continues it after a dot
    // ("us.zoom.xos" matches "us.zoom.xos.helper", not "us.zoom.xosx").
    static const MeetingApp* find(std::string_view id);
};

// Ids of the speech services (exact match).
const std::vector<std::string>& speechServiceIds();

} // namespace quillet
