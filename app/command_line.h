// The program's command line, read before anything touches the display, the
// data folder or the single-instance lock, so --help and --version answer
// anywhere. Qt's own options (-platform, -display, -style, -session, ...) are
// accepted and left for QApplication, which reads them from the same argv.
#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

class CommandLine {
public:
    // The exit status of a command line that cannot be read.
    static constexpr int kUsageError = 2;

    enum class Action { run, showHelp, showVersion, refuse };

    Action action = Action::run;
    QString error;    // one line, when refused
    QString platform; // Qt's -platform, when given
    QString display;  // Qt's -display, when given
    // A developer's switch for renders, not a setting: the welcome window
    // opens at start.
    bool showWelcomeWindow = false;

    // Needs no QCoreApplication.
    static CommandLine parse(const QStringList& arguments);
    static QStringList arguments(int argc, char** argv);

    // The usage, named after the executable as it was started.
    static QString helpText(const QString& executable);
    // "Quillet 0.1.0".
    static QString versionText();
};

} // namespace quillet
