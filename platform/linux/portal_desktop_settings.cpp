// GLib's headers name a struct member "signals"; include them before Qt's
// keyword macros exist.
#include <gio/gio.h>

#include "platform/linux/portal_desktop_settings.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTextStream>

#include <vector>

namespace quillet {

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalSettings = "org.freedesktop.portal.Settings";

constexpr const char* kGnomeInterface = "org.gnome.desktop.interface";
constexpr const char* kGnomeA11y = "org.gnome.desktop.a11y.interface";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kKdeGlobals = "org.kde.kdeglobals.KDE";

// With these errors nobody has answered for the Settings interface. Another error, such as one for
// an unknown key, comes from a portal that works, and counts as a missing setting.
bool meansNoPortal(const QString& errorName)
{
    static const QStringList names = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
    };
    return names.contains(errorName);
}

// Read answers a variant, which older portals wrap in one more variant.
QVariant unwrap(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<double> factorOf(const QVariant& value)
{
    bool ok = false;
    const double factor = value.toDouble(&ok);
    return ok ? std::optional<double>(factor) : std::nullopt;
}

void gsettingsChanged(GSettings*, gchar*, gpointer self);

} // namespace

// Holds a reference to each settings object together with its handler's id. The handler has a bare
// pointer to the PortalDesktopSettings, so it is disconnected before the reference is dropped:
// something else might keep the GSettings alive.
struct PortalDesktopSettings::GSettingsWatch {
    std::vector<std::pair<GSettings*, gulong>> watched;
    ~GSettingsWatch()
    {
        for (auto& [settings, handler] : watched) {
            g_signal_handler_disconnect(settings, handler);
            g_object_unref(settings);
        }
    }
};

namespace {
void gsettingsChanged(GSettings*, gchar*, gpointer self)
{
    // The slot is found by name at run time, so renaming it breaks this call without a compile
    // error. The cast from the bare pointer needs the QObject part to sit at the start of the
    // object that was passed to g_signal_connect().
    static_cast<QObject*>(self)->metaObject()->invokeMethod(static_cast<QObject*>(self), "settingChanged",
        Q_ARG(QString, QString()), Q_ARG(QString, QString()), Q_ARG(QDBusVariant, QDBusVariant()));
}
} // namespace

PortalDesktopSettings::PortalDesktopSettings(QDBusConnection bus, QString kdeglobals, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , kdeglobals_(std::move(kdeglobals))
{
    if (kdeglobals_.isEmpty())
        kdeglobals_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/kdeglobals");
    if (bus_.isConnected()) {
        // This one read settles which way changes are followed for the life of the object. A
        // missing key still proves that a portal is there. The call blocks the constructor, hence
        // a timeout of its own.
        portal_ = readPortal(kGnomeInterface, QStringLiteral("enable-animations"), kFirstCallTimeoutMs).answer
            != Answer::noPortal;
        if (portal_)
            bus_.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
    // Reached without a bus connection as well as without a portal.
    if (!portal_)
        watchWithoutPortal();
}

PortalDesktopSettings::~PortalDesktopSettings()
{
    if (portal_)
        bus_.disconnect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
            SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void PortalDesktopSettings::setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

DisplayOptions PortalDesktopSettings::read()
{
    return portal_ ? readPortalOptions() : readWithoutPortal();
}

// Asks for one setting and blocks until the answer or the timeout. The result is `value` with the
// wrapping taken off, `missing` when a portal refused this key, or `noPortal` when no usable reply
// came; an empty reply counts as the last.
PortalDesktopSettings::Reading PortalDesktopSettings::readPortal(const QString& nameSpace, const QString& key,
    int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings,
        QStringLiteral("Read"));
    call << nameSpace << key;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return {meansNoPortal(reply.errorName()) ? Answer::noPortal : Answer::missing, {}};
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {Answer::noPortal, {}};
    return {Answer::value, unwrap(reply.arguments().constFirst())};
}

DisplayOptions PortalDesktopSettings::readPortalOptions()
{
    DisplayOptions options;
    const Reading animations = readPortal(kGnomeInterface, QStringLiteral("enable-animations"));
    // The portal may have gone since the constructor found it. portal_ stays as it is, so the next
    // read() tries the portal again.
    if (animations.answer == Answer::noPortal)
        return readWithoutPortal();
    // The type is checked because toBool() would make an answer out of other types too. With no
    // usable answer the default stays.
    if (animations.answer == Answer::value && animations.value.metaType() == QMetaType::fromType<bool>())
        options.reduceMotion = !animations.value.toBool();
    const Reading factor = readPortal(kKdeGlobals, QStringLiteral("AnimationDurationFactor"));
    // This can only add to the result: a factor of 0 reduces motion even where animations are
    // enabled above, while 0.5 or a missing value changes nothing.
    if (factor.answer == Answer::value && factorOf(factor.value) == 0.0)
        options.reduceMotion = true;

    const Reading highContrast = readPortal(kGnomeA11y, QStringLiteral("high-contrast"));
    if (highContrast.answer == Answer::value && highContrast.value.metaType() == QMetaType::fromType<bool>())
        options.increaseContrast = highContrast.value.toBool();
    // 1 = higher contrast, 0 = no preference.
    const Reading contrast = readPortal(kAppearance, QStringLiteral("contrast"));
    // toUInt() gives 0 for a value that is no number, which reads as no preference. A 0 does not
    // undo high-contrast from above.
    if (contrast.answer == Answer::value && contrast.value.toUInt() == 1)
        options.increaseContrast = true;
    return options;
}

DisplayOptions PortalDesktopSettings::readWithoutPortal()
{
    DisplayOptions options;
    // An optional without a value equals neither true nor false, so a missing schema or key leaves
    // the default alone. The same goes for the two tests below.
    if (gsettingsBool(kGnomeInterface, "enable-animations") == false)
        options.reduceMotion = true;
    if (kdeReducesMotion() == true)
        options.reduceMotion = true;
    if (gsettingsBool(kGnomeA11y, "high-contrast") == true)
        options.increaseContrast = true;
    return options;
}

std::optional<bool> PortalDesktopSettings::gsettingsBool(const char* schemaId, const char* key)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    // GLib aborts the program when settings are made for a schema that is not installed, or read
    // with an unknown key. Both are looked up first, and nullopt stands for either one missing.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema)
        return std::nullopt;
    std::optional<bool> value;
    if (g_settings_schema_has_key(schema, key)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        value = g_settings_get_boolean(settings, key) != FALSE;
        g_object_unref(settings);
    }
    // The lookup gave us a reference, which is dropped whether or not the key was there.
    g_settings_schema_unref(schema);
    return value;
}

// Scans the file for the factor in the [KDE] group, and the first match decides:
// "AnimationDurationFactor=0" gives true, "=0.5" or text that is no number gives false. An
// unreadable file or a missing line gives nullopt.
std::optional<bool> PortalDesktopSettings::kdeReducesMotion() const
{
    QFile file(kdeglobals_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inKde = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The header has to match in full, so a nested group such as [KDE][Sub] ends the group
            // like any other.
            inKde = line == QStringLiteral("[KDE]");
            continue;
        }
        if (!inKde)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Greater than 0 leaves out lines without "=" and lines with nothing before it.
        if (eq > 0 && line.left(eq).trimmed() == QStringLiteral("AnimationDurationFactor"))
            return factorOf(line.mid(eq + 1).trimmed()) == 0.0;
    }
    return std::nullopt;
}

void PortalDesktopSettings::watchWithoutPortal()
{
    gsettings_ = std::make_unique<GSettingsWatch>();
    if (GSettingsSchemaSource* source = g_settings_schema_source_get_default()) {
        for (const char* id : {kGnomeInterface, kGnomeA11y}) {
            GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
            // A desktop without this schema simply has nothing to watch here.
            if (!schema)
                continue;
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            // The settings object holds its own reference to the schema, so ours can go at once.
            g_settings_schema_unref(schema);
            // No key is named in the signal, so a change to another key of the schema can notify
            // as well.
            const gulong handler = g_signal_connect(settings, "changed", G_CALLBACK(gsettingsChanged), this);
            gsettings_->watched.emplace_back(settings, handler);
        }
    }
    // KDE rewrites the file by replacing it, so the folder is watched too.
    fileWatch_ = new QFileSystemWatcher(this);
    const QString folder = QFileInfo(kdeglobals_).absolutePath();
    if (QDir(folder).exists())
        fileWatch_->addPath(folder);
    if (QFile::exists(kdeglobals_))
        fileWatch_->addPath(kdeglobals_);
    const auto changed = [this] {
        // QFileSystemWatcher drops a file that was removed or replaced. Without adding it again,
        // later edits made in place would go unseen.
        if (QFile::exists(kdeglobals_) && !fileWatch_->files().contains(kdeglobals_))
            fileWatch_->addPath(kdeglobals_);
        // Other files coming or going in the folder end up here too, so onChange_ can run with the
        // options unchanged.
        notify();
    };
    connect(fileWatch_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(fileWatch_, &QFileSystemWatcher::directoryChanged, this, changed);
}

void PortalDesktopSettings::settingChanged(const QString& nameSpace, const QString&, const QDBusVariant&)
{
    // Only our namespaces; an empty one comes from GSettings.
    static const QStringList ours = {QString::fromLatin1(kGnomeInterface), QString::fromLatin1(kGnomeA11y),
        QString::fromLatin1(kAppearance), QString::fromLatin1(kKdeGlobals)};
    if (nameSpace.isEmpty() || ours.contains(nameSpace))
        notify();
}

// Says only that something may have changed and passes no values; the listener gets them from
// read().
void PortalDesktopSettings::notify()
{
    if (onChange_)
        onChange_();
}

} // namespace quillet
