// Quillet: a focus-and-break timer that lives at the top of each screen.
#include <QApplication>

#include "app/application_delegate.h"
#include "app/relaunch.h"
#include "platform/log.h"

int main(int argc, char* argv[])
{
    QApplication::setOrganizationName(QStringLiteral("Quillet"));
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
    QApplication application(argc, argv);
    quillet::Relaunch::setExecutable(quillet::Relaunch::currentExecutable());
    // Islands and the tray live on without an open window.
    QApplication::setQuitOnLastWindowClosed(quillet::ApplicationDelegate::applicationShouldTerminateAfterLastWindowClosed());
    if (!quillet::ApplicationDelegate::claimSingleInstance()) {
        qCInfo(quillet::Log::app()).noquote() << QStringLiteral("Already running");
        return 0;
    }
    quillet::ApplicationDelegate::quitOnSignals();

    quillet::ApplicationDelegate delegate;
    delegate.applicationDidFinishLaunching();
    const int code = QApplication::exec();
    delegate.applicationWillTerminate();
    return code;
}
