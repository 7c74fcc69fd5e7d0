// Which Qt platform the program comes up on. Quillet needs X11 (global key
// grabs, override-redirect windows, screen grabs), so on a Wayland desktop it
// asks Qt for xcb and runs through XWayland rather than on whatever plugin Qt
// would take. The user's own choice of platform stands.
#pragma once

#include <QByteArray>
#include <QString>

namespace quillet {

class CommandLine;

class PlatformChoice {
public:
    static constexpr const char* kNoDisplayLine =
        "Quillet needs an X11 display; on a Wayland desktop it runs through XWayland";

    struct Inputs {
        QString platformVariable; // QT_QPA_PLATFORM
        QString platformArgument; // Qt's -platform
        QString display;          // Qt's -display, else DISPLAY
        QString waylandDisplay;   // WAYLAND_DISPLAY
        // From the environment and the command line.
        static Inputs current(const CommandLine& line);
    };

    enum class Outcome {
        asAsked,   // a platform of the user's other than xcb
        x11,       // xcb on `display`
        noDisplay, // xcb, but no display to open
    };

    Outcome outcome = Outcome::asAsked;
    // Qt is told to take xcb: the user named no platform.
    bool choosesXcb = false;
    // A Wayland session is there too: X11 comes through XWayland.
    bool throughXWayland = false;
    QByteArray display;

    static PlatformChoice choose(const Inputs& inputs);

    // Whether an X client gets through to `display` now; Qt's xcb plugin
    // aborts the process when it does not.
    static bool canOpen(const QByteArray& display);
};

} // namespace quillet
