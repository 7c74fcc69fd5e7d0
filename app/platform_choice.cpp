/*
 * Collects the platform settings in Inputs::current, decides from those alone in choose, and tests
 * in canOpen whether a display takes a connection.
 */
#include "app/platform_choice.h"

#include <xcb/xcb.h>

#include "app/command_line.h"

namespace quillet {

PlatformChoice::Inputs PlatformChoice::Inputs::current(const CommandLine& line)
{
    Inputs inputs;
    inputs.platformVariable = qEnvironmentVariable("QT_QPA_PLATFORM");
    inputs.platformArgument = line.platform;
    inputs.display = line.display.isEmpty() ? qEnvironmentVariable("DISPLAY") : line.display;
    inputs.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    return inputs;
}

PlatformChoice PlatformChoice::choose(const Inputs& inputs)
{
    // Qt lets -platform win over the variable; an empty variable counts as unset.
    const QString asked = inputs.platformArgument.isEmpty() ? inputs.platformVariable : inputs.platformArgument;
    PlatformChoice choice;
    // "xcb:option=value" is xcb too.
    if (!asked.isEmpty() && asked.section(QLatin1Char(':'), 0, 0) != QLatin1String("xcb"))
        return choice;
    // True only when nothing was asked for. If the user asked for "xcb:option=value", xcb is
    // already their choice and this stays false, but a display is still required.
    choice.choosesXcb = asked.isEmpty();
    choice.display = inputs.display.toLocal8Bit();
    if (choice.display.isEmpty()) {
        choice.outcome = Outcome::noDisplay;
        return choice;
    }
    choice.outcome = Outcome::x11;
    choice.throughXWayland = !inputs.waylandDisplay.isEmpty();
    return choice;
}

bool PlatformChoice::canOpen(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so failure shows in the error
    // code, and the object is released in both cases.
    const bool open = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return open;
}

} // namespace quillet
