/*
 * Login start is judged from the files on disk at each call, with nothing cached. look() chooses
 * the entry that counts and lookAt() decides whether it would really start a program. Registering
 * and, where a system-wide entry exists, unregistering both go through write(), which replaces the
 * user's entry as a whole.
 */
#include "platform/linux/xdg_autostart_login_item.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/desktop_entry.h"
#include "platform/stored_file.h"

namespace quillet {

namespace {

QString envOr(const char* name, const QString& fallback)
{
    // A variable that is set but empty counts as unset.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString tr(const char* text) { return QCoreApplication::translate("XdgAutostartLoginItem", text); }

QString words(const std::string& s) { return QString::fromStdString(s); }

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString executable)
    : XdgAutostartLoginItem(std::move(executable), envOr("XDG_CONFIG_HOME", QDir::homePath() + "/.config"),
        envOr("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(u':', Qt::SkipEmptyParts))
{
}

XdgAutostartLoginItem::XdgAutostartLoginItem(QString executable, QString configHome, QStringList configDirs)
    : executable_(std::move(executable)), configHome_(std::move(configHome)), configDirs_(std::move(configDirs))
{
}

QString XdgAutostartLoginItem::userEntryPath() const
{
    return configHome_ + "/autostart/" + kFileName;
}

QString XdgAutostartLoginItem::systemEntryPath() const
{
    // The first directory in the list wins. Any state but missing counts as present, so an
    // unreadable entry is still found here and gets its problem reported by lookAt().
    for (const QString& dir : configDirs_) {
        const QString path = dir + "/autostart/" + kFileName;
        if (StoredFile::look(path.toStdString(), kMaxEntrySize).state != StoredFile::State::missing)
            return path;
    }
    return {};
}

LoginItem::Look XdgAutostartLoginItem::look() const
{
    // Our own entry overrides a system-wide one of the same name.
    const QString user = userEntryPath();
    // A user entry that exists but can't be read stops the search too: falling through would
    // report a system entry that ours overrides.
    if (StoredFile::look(user.toStdString(), kMaxEntrySize).state != StoredFile::State::missing)
        return lookAt(user);
    const QString system = systemEntryPath();
    return system.isEmpty() ? Look {} : lookAt(system);
}

LoginItem::Look XdgAutostartLoginItem::lookAt(const QString& path) const
{
    const StoredFile::Contents contents = StoredFile::read(path.toStdString(), kMaxEntrySize);
    if (contents.state != StoredFile::State::regular)
        return {Status::off, tr("The autostart entry can’t be read: %1.").arg(words(contents.problem))};
    const auto keys = DesktopEntry::parse(contents.bytes);
    if (!keys)
        return {Status::off, tr("The autostart entry is damaged.")};
    // The two switches below are consulted only when this yields no program; they tell an entry
    // turned off on purpose from one that lacks a program.
    const auto program = DesktopEntry::startedProgram(*keys);
    if (!program) {
        // Switched off on purpose, by us or by the desktop's own settings.
        const auto hidden = keys->find("Hidden");
        const auto enabled = keys->find("X-GNOME-Autostart-enabled");
        if ((hidden != keys->end() && hidden->second == "true")
            || (enabled != keys->end() && enabled->second == "false"))
            return {};
        return {Status::off, tr("The autostart entry names no program to start.")};
    }
    const QString name = QString::fromStdString(*program);
    // A name with a slash, such as /opt/app/run, is checked as a path, and a bare one such as run
    // is searched for in PATH. isFile() is needed because directories usually carry the executable
    // bit as well.
    const bool found = name.contains(u'/')
        ? QFileInfo(name).isFile() && QFileInfo(name).isExecutable()
        : !QStandardPaths::findExecutable(name).isEmpty();
    if (!found)
        return {Status::off, tr("The autostart entry starts a program that isn’t there any more.")};
    return {Status::on, {}};
}

Expected<Done, QString> XdgAutostartLoginItem::write(const QByteArray& text) const
{
    const QString path = userEntryPath();
    std::error_code error;
    std::filesystem::create_directories(QFileInfo(path).absolutePath().toStdString(), error);
    auto failed = [](const std::string& why) {
        return unexpected(tr("the autostart entry could not be written: %1").arg(words(why)));
    };
    if (error)
        return failed(StoredFile::describe(error.value()));
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure on the
    // way leaves the earlier entry untouched.
    QSaveFile file(path);
    // Cleared so that a value left by an earlier call isn't reported as the cause; if the failing
    // call sets none, EIO stands in.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(StoredFile::describe(errno ? errno : EIO));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther);
    errno = 0;
    // A short write counts as a failure and skips commit(), so a truncated entry never replaces
    // the old one.
    if (file.write(text) != text.size() || !file.commit())
        return failed(StoredFile::describe(errno ? errno : EIO));
    return Done {};
}

Expected<Done, QString> XdgAutostartLoginItem::registerItem()
{
    // Always rewritten, so an entry left by an older or moved copy starts this one.
    const auto text = DesktopEntry::autostart(executable_.toStdString());
    if (!text)
        return unexpected(tr("the program’s path can’t be put in an autostart entry"));
    return write(QByteArray::fromStdString(*text));
}

// Being off takes one of two forms: a hidden entry of ours written over whatever the user had,
// when a system-wide one exists, or no user entry at all. Deleting ours in the first case would
// make look() fall back to the system-wide one.
Expected<Done, QString> XdgAutostartLoginItem::unregisterItem()
{
    // A system-wide entry would start us again unless ours hides it.
    if (!systemEntryPath().isEmpty())
        return write(QByteArray::fromStdString(DesktopEntry::hiddenAutostart()));
    std::error_code error;
    std::filesystem::remove(userEntryPath().toStdString(), error);
    // Nothing there is already off.
    if (error && error != std::errc::no_such_file_or_directory)
        return unexpected(
            tr("the autostart entry could not be removed: %1").arg(words(StoredFile::describe(error.value()))));
    return Done {};
}

} // namespace quillet
