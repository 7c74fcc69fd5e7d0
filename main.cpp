// Quillet: a focus-and-break timer that lives at the top of each screen.
#include <QApplication>

#include <cstdio>
#include <vector>

#include "app/app_model.h"
#include "app/application_delegate.h"
#include "app/command_line.h"
#include "app/platform_choice.h"
#include "app/relaunch.h"
#include "platform/log.h"

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // These setters are static and may run before QApplication exists, so the answers below need
    // no application object.
    QApplication::setOrganizationName(QStringLiteral("Quillet"));
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));

    // Answered before anything opens the display, the data folder or the lock.
    using quillet::CommandLine;
    const CommandLine line = CommandLine::parse(CommandLine::arguments(argc, argv));
    // An empty argument list is legal, so argv[0] is read only when argc is above zero.
    const QString executable = QString::fromLocal8Bit(argc > 0 ? argv[0] : "quillet");
    switch (line.action) {
    case CommandLine::Action::showHelp:
        print(stdout, CommandLine::helpText(executable));
        return 0;
    case CommandLine::Action::showVersion:
        print(stdout, CommandLine::versionText() + QLatin1Char('\n'));
        return 0;
    case CommandLine::Action::refuse:
        print(stderr, line.error + QLatin1Char('\n') + CommandLine::helpText(executable));
        return CommandLine::kUsageError;
    case CommandLine::Action::run:
        break;
    }

    using quillet::PlatformChoice;
    const PlatformChoice platform = PlatformChoice::choose(PlatformChoice::Inputs::current(line));
    // Qt's xcb plugin would abort with a core dump instead.
    if (platform.outcome == PlatformChoice::Outcome::noDisplay) {
        print(stderr, QString::fromLatin1(PlatformChoice::kNoDisplayLine) + QLatin1Char('\n'));
        return 1;
    }
    // A display that is named may still refuse a connection, so it is tried before Qt needs it.
    if (platform.outcome == PlatformChoice::Outcome::x11 && !PlatformChoice::canOpen(platform.display)) {
        print(stderr, QStringLiteral("Quillet could not open the X11 display %1\n")
                          .arg(QString::fromLocal8Bit(platform.display)));
        return 1;
    }
    // Given to Qt as an argument, not put in the environment: the programs we
    // start choose their own platform.
    char platformSwitch[] = "-platform";
    char xcb[] = "xcb";
    std::vector<char*> qtArguments(argv, argv + argc);
    // Placed after the program name, which has to stay first: a lone quillet becomes quillet
    // -platform xcb.
    if (platform.choosesXcb)
        qtArguments.insert(qtArguments.begin() + (argc > 0 ? 1 : 0), {platformSwitch, xcb});
    // The list ends in a null like argv itself, and the count leaves that null out: four entries
    // give a count of 3.
    qtArguments.push_back(nullptr);
    int qtArgumentCount = int(qtArguments.size()) - 1;

    // QApplication keeps using the count and the array, so both are declared before it and outlive
    // it, and the vector must not grow from here on.
    QApplication application(qtArgumentCount, qtArguments.data());
    if (platform.throughXWayland)
        qCInfo(quillet::Log::app()).noquote() << QStringLiteral("Wayland session: running on X11 through XWayland");
    quillet::Relaunch::setExecutable(quillet::Relaunch::currentExecutable());
    // Islands and the tray live on without an open window.
    QApplication::setQuitOnLastWindowClosed(quillet::ApplicationDelegate::applicationShouldTerminateAfterLastWindowClosed());
    // Claimed before the delegate exists, so a second start ends without launching anything.
    // Finding another instance is a normal end with code 0; a refused claim ends with code 1.
    switch (quillet::ApplicationDelegate::claimSingleInstance()) {
    case quillet::ApplicationDelegate::InstanceClaim::claimed:
        break;
    case quillet::ApplicationDelegate::InstanceClaim::alreadyRunning:
        qCInfo(quillet::Log::app()).noquote() << QStringLiteral("Already running");
        return 0;
    case quillet::ApplicationDelegate::InstanceClaim::refused:
        return 1;
    }
    quillet::ApplicationDelegate::quitOnSignals();

    // Declared after the application, so it is destroyed first, while the application object still
    // exists.
    quillet::ApplicationDelegate delegate;
    delegate.applicationDidFinishLaunching();
    if (line.showWelcomeWindow)
        delegate.model().welcomeWindow().present();
    const int code = QApplication::exec();
    // Runs once the event loop has ended, with the delegate and the application still alive. The
    // early returns above skip it, since nothing was launched by then.
    delegate.applicationWillTerminate();
    return code;
}
