// Open at login through XDG autostart: our entry in the user's autostart
// folder, which gnome-session, Plasma, Xfce, LXQt, openbox-session and dex
// read at login. Turning it off deletes the entry, since some launchers
// ignore X-GNOME-Autostart-enabled=false; only over a system-wide copy is a
// hiding entry written. An entry counts as on only when its program can
// start: one left behind by a moved binary reads as off, with the reason.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/login_item.h"

namespace quillet {

class XdgAutostartLoginItem final : public LoginItem {
public:
    static constexpr const char* kFileName = "com.quillet.app.desktop";
    // An entry is a few hundred bytes; anything much larger is not ours.
    static constexpr int kMaxEntrySize = 64 * 1024;

    // `executable` is what the entry starts. The folders default to
    // $XDG_CONFIG_HOME (else ~/.config) and $XDG_CONFIG_DIRS (else /etc/xdg).
    explicit XdgAutostartLoginItem(QString executable);
    XdgAutostartLoginItem(QString executable, QString configHome, QStringList configDirs);

    Look look() const override;
    Expected<Done, QString> registerItem() override;
    Expected<Done, QString> unregisterItem() override;

    QString userEntryPath() const;
    // The first system-wide entry there is; empty when none.
    QString systemEntryPath() const;

private:
    Look lookAt(const QString& path) const;
    Expected<Done, QString> write(const QByteArray& text) const;

    QString executable_;
    QString configHome_;
    QStringList configDirs_;
};

} // namespace quillet
