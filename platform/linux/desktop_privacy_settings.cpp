/*
 * Finds GNOME's settings program on the search path and starts it, detached, at its privacy page.
 */
#include "platform/linux/desktop_privacy_settings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/linux/gnome_system_shortcuts.h"

namespace quillet {

namespace {

// Empty both outside GNOME and when the program is not installed, so exists and open treat these
// alike.
QString controlCentre()
{
    if (!GnomeSystemShortcuts::isGnome())
        return {};
    return QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
}

} // namespace

bool DesktopPrivacySettings::exists() { return !controlCentre().isEmpty(); }

bool DesktopPrivacySettings::open()
{
    const QString program = controlCentre();
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {QStringLiteral("privacy")});
}

} // namespace quillet
