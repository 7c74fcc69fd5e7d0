/*
 * Checks the text side of desktop entries: quoting a path for Exec, splitting an Exec value into
 * arguments, parsing a whole file into keys and finding the program it starts. The tests chain
 * these functions, so text the program writes itself is read back by its own parser. Input that
 * cannot be handled gives nullopt, which is kept apart from a valid but empty result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/desktop_entry.h"

namespace quillet {
namespace {

using Args = std::vector<std::string>;

TEST(DesktopEntry, ExecArgumentsAreQuotedAndReadBackUnchanged)
{
    struct Case {
        const char* path;
        const char* stored;
    };
    // Two layers of escaping lie on top of each other, the quoted argument and the string value of
    // the file. A dollar sign, quote or backtick therefore gets two backslashes in front, and one
    // backslash in the path becomes four in the file. A percent sign is doubled, since alone it
    // would start a field code.
    const Case cases[] = {
        {"/usr/bin/quillet", "/usr/bin/quillet"},
        {"/home/a/My Apps/quillet", "\"/home/a/My Apps/quillet\""},
        {"/opt/$HOME/q", "\"/opt/\\\\$HOME/q\""},
        {"/opt/a\"b/q", "\"/opt/a\\\\\"b/q\""},
        {"/opt/100%/q", "\"/opt/100%%/q\""},
        {"/opt/back\\slash/q", "\"/opt/back\\\\\\\\slash/q\""},
        {"/opt/`tick`/q", "\"/opt/\\\\`tick\\\\`/q\""},
    };
    for (const Case& c : cases) {
        const auto stored = DesktopEntry::quoteArgument(c.path);
        ASSERT_TRUE(stored) << c.path;
        EXPECT_EQ(*stored, c.stored) << c.path;
        EXPECT_EQ(DesktopEntry::splitExec(*stored), Args {c.path}) << c.path;
    }
    // A line break would end the Exec line in the middle of the path, so such a path is refused
    // rather than escaped.
    EXPECT_EQ(DesktopEntry::quoteArgument("/opt/two\nlines"), std::nullopt);
    EXPECT_EQ(DesktopEntry::quoteArgument(""), std::nullopt);
}

TEST(DesktopEntry, ExecLinesSplitIntoArgumentsAndDropFieldCodes)
{
    EXPECT_EQ(DesktopEntry::splitExec("quillet --hidden %U"), (Args {"quillet", "--hidden"}));
    EXPECT_EQ(DesktopEntry::splitExec("\"a b\" c"), (Args {"a b", "c"}));
    EXPECT_EQ(DesktopEntry::splitExec("\"unclosed"), std::nullopt);
    EXPECT_EQ(DesktopEntry::splitExec("\"bad \\\\q escape\""), std::nullopt);
    // An empty line is valid and gives an empty list, unlike the broken quotes above, which give
    // nullopt.
    EXPECT_EQ(DesktopEntry::splitExec(""), Args {});
}

TEST(DesktopEntry, TheAutostartEntryParsesAndStartsTheProgram)
{
    const auto text = DesktopEntry::autostart("/home/a/My Apps/quillet");
    ASSERT_TRUE(text);
    const auto keys = DesktopEntry::parse(*text);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->at("Name"), "Quillet");
    EXPECT_EQ(keys->at("X-GNOME-Autostart-enabled"), "true");
    EXPECT_EQ(DesktopEntry::startedProgram(*keys), "/home/a/My Apps/quillet");
    // A path that cannot be quoted gives no entry at all, not one with a damaged Exec.
    EXPECT_EQ(DesktopEntry::autostart("/a\nb"), std::nullopt);
}

TEST(DesktopEntry, OnlyAnEnabledApplicationWithAnExecStartsAnything)
{
    struct Case {
        const char* text;
        std::optional<std::string> program;
    };
    // The second row shows what the parser tolerates: a comment and a blank line before the group,
    // spaces around the equals sign, and a later group whose Exec does not replace the first. The
    // argument -x is not part of the program.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=quillet\n", "quillet"},
        {"# made by hand\n\n[Desktop Entry]\nType = Application\nExec = quillet -x\n[Extra]\nExec=other\n", "quillet"},
        {"[Desktop Entry]\nType=Application\nExec=quillet\nHidden=true\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\nExec=quillet\nX-GNOME-Autostart-enabled=false\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nExec=quillet\n", std::nullopt},
        {"[Desktop Entry]\nType=Application\nExec=\"unclosed\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto keys = DesktopEntry::parse(c.text);
        // Each text must parse, so a nullopt below is a decision about the entry and not a syntax
        // error.
        ASSERT_TRUE(keys) << c.text;
        EXPECT_EQ(DesktopEntry::startedProgram(*keys), c.program) << c.text;
    }
    const auto hidden = DesktopEntry::parse(DesktopEntry::hiddenAutostart());
    ASSERT_TRUE(hidden);
    EXPECT_EQ(DesktopEntry::startedProgram(*hidden), std::nullopt);
}

TEST(DesktopEntry, TextThatIsNoDesktopFileIsRefused)
{
    // The ELF literal is split because the E would otherwise be read as another hex digit of the
    // escape. Another group is refused only when it comes before the main one; a repeated key is
    // refused too.
    for (const char* text : {"", "garbage", "\x7f" "ELF\x02\x01", "Type=Application\n[Desktop Entry]\n",
             "[Other]\n[Desktop Entry]\nExec=q\n", "[Desktop Entry]\nExec=a\nExec=b\n", "[Desktop Entry\nExec=q\n",
             "[Desktop Entry]\nno equals sign\n"})
        EXPECT_EQ(DesktopEntry::parse(text), std::nullopt) << text;
}

} // namespace
} // namespace quillet
