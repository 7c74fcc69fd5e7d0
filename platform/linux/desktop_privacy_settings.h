// The desktop's own privacy settings, where it has a page for them.
#pragma once

namespace quillet {

struct DesktopPrivacySettings {
    // Starts the desktop's settings at its privacy page (GNOME's control
    // centre); false when this desktop has none. The program is started
    // directly, never through a shell.
    static bool open();
    // Whether this desktop has such a page to open.
    static bool exists();
};

} // namespace quillet
