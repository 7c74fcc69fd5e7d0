/*
 * Turns the argument list into a CommandLine value and builds the help and version texts, while
 * showing them or exiting is left to the caller. parse() and helpText() each set up a fresh parser
 * through configure(), so the options accepted and the options listed come from one set. parse()
 * settles the outcome in a fixed order: a parser error, then a stray word, then help, then
 * version, and otherwise the action stays at run.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace quillet {

namespace {

// Built on the first call and kept, so configure() and the isSet() test in parse() work with the
// same option object.
const QCommandLineOption& helpOption()
{
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Shows this help and ends."));
    return option;
}

const QCommandLineOption& versionOption()
{
    static const QCommandLineOption option({QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Shows the version and ends."));
    return option;
}

const QCommandLineOption& welcomeWindowOption()
{
    static const QCommandLineOption option = [] {
        QCommandLineOption o(QStringLiteral("show-welcome-window"), QStringLiteral("Opens the welcome window."));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        return o;
    }();
    return option;
}

// takesValue decides what happens to the next word. With a value name, `-platform xcb` takes xcb
// as its value; without one, as for `-reverse`, a word that follows is left over as a positional
// argument and parse() refuses it.
QCommandLineOption qtOption(const char* name, bool takesValue)
{
    QCommandLineOption option(QString::fromLatin1(name));
    if (takesValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// What QCoreApplication, QGuiApplication, QApplication and the xcb platform
// read from argv themselves; a session manager restarts us with -session.
const QList<QCommandLineOption>& qtOptions()
{
    static const QList<QCommandLineOption> options = [] {
        QList<QCommandLineOption> list;
        for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "name",
                 "session", "qwindowgeometry", "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "style",
                 "stylesheet", "qmljsdebugger"})
            list.push_back(qtOption(name, true));
        for (const char* name : {"reverse", "widgetcount"})
            list.push_back(qtOption(name, false));
        return list;
    }();
    return options;
}

void configure(QCommandLineParser& parser)
{
    // Qt's options are single-dash words (-platform xcb), never bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "A focus-and-break timer that lives at the top of each screen.\n"
        "Qt's own options (-platform, -display, -style, ...) are passed on to Qt."));
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    parser.addOption(welcomeWindowOption());
    parser.addOptions(qtOptions());
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    configure(parser);
    CommandLine line;
    if (!parser.parse(arguments)) {
        line.action = Action::refuse;
        line.error = parser.errorText();
        return line;
    }
    // A stray word is no error to QCommandLineParser, so it has to be refused here. Of several,
    // the message names the first.
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        line.action = Action::refuse;
        line.error = QStringLiteral("Unexpected argument '%1'.").arg(extra.front());
        return line;
    }
    // Help wins when both help and version are given.
    if (parser.isSet(helpOption()))
        line.action = Action::showHelp;
    else if (parser.isSet(versionOption()))
        line.action = Action::showVersion;
    line.showWelcomeWindow = parser.isSet(welcomeWindowOption());
    // Both stay empty when the option is not given; when one is repeated, the parser returns the
    // last value.
    line.platform = parser.value(QStringLiteral("platform"));
    line.display = parser.value(QStringLiteral("display"));
    return line;
}

QStringList CommandLine::arguments(int argc, char** argv)
{
    // argv[0] stays in the list, because the parser skips the first entry as the program's name;
    // without it the first real argument would be lost.
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.push_back(QString::fromLocal8Bit(argv[i]));
    return list;
}

QString CommandLine::helpText(const QString& executable)
{
    QCommandLineParser parser;
    configure(parser);
    // The parser names the executable only from an application object, which
    // does not exist yet when the help is asked for.
    const QString text = parser.helpText();
    const QString name = QFileInfo(executable).fileName();
    // Swaps the first line of Qt's text for our own and keeps the rest from its line break on:
    // /usr/bin/quillet gives "Usage: quillet [options]". An empty name falls back to the fixed
    // word.
    return QStringLiteral("Usage: %1 [options]").arg(name.isEmpty() ? QStringLiteral("quillet") : name)
        + text.mid(text.indexOf(QLatin1Char('\n')));
}

QString CommandLine::versionText()
{
    // Both are static properties, readable without an application object; the text carries what
    // has been set by the time of the call.
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

} // namespace quillet
