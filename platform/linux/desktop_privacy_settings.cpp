#include "platform/linux/desktop_privacy_settings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/linux/gnome_system_shortcuts.h"

namespace quillet {

bool DesktopPrivacySettings::open()
{
    if (!GnomeSystemShortcuts::isGnome())
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {QStringLiteral("privacy")});
}

} // namespace quillet
