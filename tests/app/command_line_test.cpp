/*
 * Checks how CommandLine::parse turns a list of arguments into an action, and what helpText
 * prints. A table covers our own options, Qt's options, which are let through with the platform
 * and display picked out, and input that is refused with a message. Two further tests compare what
 * is accepted with what the help admits to. No application object is created, since both functions
 * work on plain strings.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace quillet {
namespace {

using Action = CommandLine::Action;

// Rows are filled by position, so the order of the fields matters. The error is empty unless the
// action is refuse.
struct Case {
    QStringList arguments; // after the program's name
    Action action;
    QString error;
    QString platform;
    QString display;
};

TEST(CommandLine, ReadsOurOptionsPassesQtsOnAndRefusesTheRest)
{
    // A refusal outranks the rest: --help followed by --bogus is refused, not answered with the
    // help. An option of Qt's that lacks its value is refused too.
    const Case cases[] = {
        {{}, Action::run, {}, {}, {}},
        {{QStringLiteral("--help")}, Action::showHelp, {}, {}, {}},
        {{QStringLiteral("-h")}, Action::showHelp, {}, {}, {}},
        {{QStringLiteral("--version")}, Action::showVersion, {}, {}, {}},
        {{QStringLiteral("-v")}, Action::showVersion, {}, {}, {}},
        // Qt's own, in its single-dash words, with separate and joined values;
        // a session manager restarts us with -session.
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"), QStringLiteral(":3"),
             QStringLiteral("-style=fusion"), QStringLiteral("-session"), QStringLiteral("10a2b3"),
             QStringLiteral("-reverse")},
            Action::run, {}, QStringLiteral("xcb"), QStringLiteral(":3")},
        {{QStringLiteral("--platform"), QStringLiteral("offscreen")}, Action::run, {}, QStringLiteral("offscreen"), {}},
        // Never bundled letters: -hv is no help.
        {{QStringLiteral("-hv")}, Action::refuse, QStringLiteral("Unknown option 'hv'."), {}, {}},
        {{QStringLiteral("--bogus")}, Action::refuse, QStringLiteral("Unknown option 'bogus'."), {}, {}},
        {{QStringLiteral("--help"), QStringLiteral("--bogus")}, Action::refuse, QStringLiteral("Unknown option 'bogus'."), {}, {}},
        {{QStringLiteral("-platform")}, Action::refuse, QStringLiteral("Missing value after '-platform'."), {}, {}},
        {{QStringLiteral("start")}, Action::refuse, QStringLiteral("Unexpected argument 'start'."), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The first entry is taken as the program's name, so one is put in front; otherwise the
        // first argument of the row would be skipped.
        const CommandLine line = CommandLine::parse(QStringList {QStringLiteral("/usr/bin/quillet")} + c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, c.error);
        EXPECT_FALSE(line.error.contains(QLatin1Char('\n')));
        EXPECT_EQ(line.platform, c.platform);
        EXPECT_EQ(line.display, c.display);
    }
}

// The switch is accepted like the others but left out of the help text, which is all that keeps it
// from users.
TEST(CommandLine, TheWelcomeWindowSwitchIsForDevelopersOnly)
{
    const CommandLine with = CommandLine::parse({QStringLiteral("quillet"), QStringLiteral("--show-welcome-window")});
    EXPECT_EQ(with.action, CommandLine::Action::run);
    EXPECT_TRUE(with.showWelcomeWindow);
    EXPECT_FALSE(CommandLine::parse({QStringLiteral("quillet")}).showWelcomeWindow);
    EXPECT_FALSE(CommandLine::helpText(QStringLiteral("quillet")).contains(QStringLiteral("welcome")));
}

TEST(CommandLine, TheHelpNamesTheExecutableAndOnlyOurOptions)
{
    // The usage line shows the last part of the path, so a renamed executable appears under its
    // own name. Qt's options are accepted by parse yet not listed.
    const QString help = CommandLine::helpText(QStringLiteral("/opt/Quillet/bin/quillet-nightly"));
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: quillet-nightly [options]\n"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("-h, --help")));
    EXPECT_TRUE(help.contains(QStringLiteral("-v, --version")));
    EXPECT_FALSE(help.contains(QStringLiteral("--platform")));
    EXPECT_FALSE(help.contains(QStringLiteral("--session")));
    EXPECT_TRUE(help.endsWith(QLatin1Char('\n')));
}

} // namespace
} // namespace quillet
