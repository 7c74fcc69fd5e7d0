// Starts the program's services when launching finishes and settles pending
// work when it ends. Quitting goes one way whatever asks for it (the quit
// command, Ctrl+Q, SIGTERM/SIGINT/SIGHUP, the session's logout): the event
// loop ends and applicationWillTerminate() runs once. Closing the last window
// never quits: the islands and the tray item live on. Main thread only.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "app/notch_controller.h"

namespace quillet {

class AppMenu;
class AppModel;
class MainMenuController;
class StatusItemController;

class ApplicationDelegate final : public QObject {
    Q_OBJECT

public:
    // The session bus name a running program holds.
    static constexpr const char* kBusName = "com.quillet.app";

    struct Options {
        // Makes the composition root; the Linux one on the data folder when empty.
        std::function<std::unique_ptr<AppModel>()> makeModel;
        // The islands' window hints and full-screen watch; the Linux ones when
        // makeModel is empty, none otherwise.
        std::function<NotchController::Options()> notchOptions;
        // Whether the tray item is made (tests without a tray leave it off).
        bool makeStatusItem = true;
    };

    ApplicationDelegate();
    explicit ApplicationDelegate(Options options);
    ~ApplicationDelegate() override;

    // Made on first use and kept.
    AppModel& model();
    MainMenuController* mainMenu() const { return mainMenu_.get(); }
    AppMenu* appMenu() const { return appMenu_.get(); }
    NotchController* notch() const { return notch_.get(); }
    StatusItemController* statusItem() const { return statusItem_.get(); }

    void applicationDidFinishLaunching();
    // Runs its steps once, however many times it is called.
    void applicationWillTerminate();
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }

    // Ends the event loop on SIGTERM, SIGINT and SIGHUP, so they quit the
    // orderly way; once per process.
    static void quitOnSignals();
    enum class InstanceClaim { claimed, alreadyRunning, refused };
    // Holds the one-instance claim for the life of the process: an exclusive
    // lock on "instance.lock" in the data folder, whatever the session bus
    // says. The bus name is taken too, so the running copy can be found; it
    // decides alone only where a read-only data folder has no lock file and
    // can get none (nothing can be stored there twice), or where the file
    // system has no locks. refused: the lock file cannot be opened or
    // locked; logged.
    static InstanceClaim claimSingleInstance();

private:
    Options options_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<MainMenuController> mainMenu_;
    std::unique_ptr<AppMenu> appMenu_;
    std::unique_ptr<NotchController> notch_;
    std::unique_ptr<StatusItemController> statusItem_;
    bool terminated_ = false;
};

} // namespace quillet
