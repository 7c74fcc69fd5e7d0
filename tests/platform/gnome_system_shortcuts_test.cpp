// GNOME's shortcuts read through GSettings, over a schema of our own in a
// throwaway folder and the memory backend.
// GIO first: Qt's keyword macros clash with its field names.
#include <gio/gio.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include "platform/linux/gnome_system_shortcuts.h"

namespace quillet {
namespace {

using M = EffectShortcut::Modifiers;

// A key name becomes a key number and the modifiers one bit mask: Primary and Alt with t give key
// 17 with control and option. Primary, Control and Ctrl are one modifier, Super and Mod4 another,
// and neither modifier nor letter depends on case. A bare F11 is valid with mask 0. An unknown or
// unclosed modifier, or a missing or unknown key, gives nullopt.
TEST(GnomeSystemShortcuts, ParsesAccelerators)
{
    const std::uint8_t C = M::control, A = M::option, S = M::shift, W = M::command;
    struct Case {
        const char* text;
        std::optional<EffectShortcut> expected;
    };
    const Case cases[] = {
        {"<Super>Left", EffectShortcut {123, {W}}},
        {"<Primary><Alt>t", EffectShortcut {17, {C | A}}},
        {"<Control><Alt>Delete", EffectShortcut {117, {C | A}}},
        {"<Ctrl><Shift>Q", EffectShortcut {12, {C | S}}},
        {"<Shift><Super>Page_Up", EffectShortcut {116, {S | W}}},
        {"<Super>space", EffectShortcut {49, {W}}},
        {"<Alt>Tab", EffectShortcut {48, {A}}},
        {"<Mod4>l", EffectShortcut {37, {W}}},
        {"<super>L", EffectShortcut {37, {W}}},
        {"F11", EffectShortcut {103, {0}}},
        {"disabled", std::nullopt},
        {"", std::nullopt},
        {"<Super>", std::nullopt},
        {"<Hyper>a", std::nullopt},
        {"<Super", std::nullopt},
        {"<Super>XF86AudioPlay", std::nullopt}, // no such key of ours
        {"<Super>nosuchkey", std::nullopt},
        {"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GnomeSystemShortcuts::parseAccelerator(c.text), c.expected) << c.text;
}

TEST(GnomeSystemShortcuts, ReadsTheEnabledAcceleratorsOnGnomeOnly)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas"));
    if (compiler.isEmpty())
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    QTemporaryDir dir;
    QFile schema(dir.filePath(QStringLiteral("org.gnome.desktop.wm.keybindings.gschema.xml")));
    ASSERT_TRUE(schema.open(QIODevice::WriteOnly));
    // The keys cover different value types: lists with two, no and one unusable entry, a single
    // string, and a boolean that holds no shortcut. Angle brackets are escaped because the
    // defaults sit inside XML.
    schema.write(R"(<schemalist>
  <schema id="org.gnome.desktop.wm.keybindings" path="/org/gnome/desktop/wm/keybindings/">
    <key name="switch-applications" type="as"><default>['&lt;Super&gt;Tab', '&lt;Alt&gt;Tab']</default></key>
    <key name="show-desktop" type="as"><default>[]</default></key>
    <key name="minimize" type="as"><default>['disabled']</default></key>
    <key name="panel-run-dialog" type="s"><default>'&lt;Control&gt;&lt;Alt&gt;r'</default></key>
    <key name="raise-or-lower" type="b"><default>false</default></key>
  </schema>
</schemalist>
)");
    // Closing writes out the buffered text before the compiler, another process, reads the file.
    schema.close();
    ASSERT_EQ(QProcess::execute(compiler, {dir.path()}), 0);
    // GSettings reads these once, at its first use in the process.
    qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(dir.path()));
    // Values live in this process only, so the write further down leaves the user's settings
    // alone.
    qputenv("GSETTINGS_BACKEND", "memory");

    GnomeSystemShortcuts reader;
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    // The same reader finds shortcuts once the variable changes below, so the desktop must be
    // looked up at the call and not at construction.
    EXPECT_TRUE(reader.enabled().empty());

    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // switch-applications gives the two entries with key 48, panel-run-dialog gives 15 with
    // control and option; the empty list, the disabled entry and the boolean add nothing.
    const std::vector<EffectShortcut> expected {{48, {M::command}}, {48, {M::option}}, {15, {M::control | M::option}}};
    auto found = reader.enabled();
    // The order of the result is not part of the check, so both lists are sorted by text.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.text() < b.text(); });
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.text() < b.text(); });
    EXPECT_EQ(found, sorted);

    // Read afresh: a change made since shows at once.
    GSettings* settings = g_settings_new("org.gnome.desktop.wm.keybindings");
    const gchar* desktop[] = {"<Super>d", nullptr};
    ASSERT_TRUE(g_settings_set_strv(settings, "show-desktop", desktop));
    g_object_unref(settings);
    found = reader.enabled();
    // show-desktop was empty by default, so key 2 with command comes from the value just set.
    EXPECT_NE(std::find(found.begin(), found.end(), EffectShortcut {2, {M::command}}), found.end());
}

} // namespace
} // namespace quillet
