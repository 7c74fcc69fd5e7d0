/*
 * Takes the program from its start to an orderly end. The static steps stand apart from the
 * object: one claims the single instance, the other turns signals into a normal end of the event
 * loop by way of a socket pair. Launching builds the model first, then the views that refer to it,
 * and starts the modes and the updates last. Whatever ends the loop, aboutToQuit leads to
 * applicationWillTerminate(), which waits for the pending writes. Destruction runs the other way
 * round, views first and model last.
 */
#include "app/application_delegate.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "app/app_menu.h"
#include "app/app_model.h"
#include "app/edition.h"
#include "platform/file_lock.h"
#include "app/linux_platform.h"
#include "app/main_menu.h"
#include "app/status_item_controller.h"
#include "app/first_run_intro.h"
#include "platform/linux/linux_sound_player.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/linux/x11_window_stacking.h"
#include "platform/log.h"
#include "timer/data_folder.h"

namespace quillet {

namespace {

// Read end first, write end second; -1 means not set up yet. It is global because a signal handler
// is given no context of its own.
int signalPipe[2] = {-1, -1};

// The write end does not block, so with a full buffer the write fails instead of hanging the
// handler. Nothing is lost by that: the bytes already waiting wake the event loop just as well.
void onQuitSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

ApplicationDelegate::ApplicationDelegate()
    : ApplicationDelegate(Options {})
{
}

ApplicationDelegate::ApplicationDelegate(Options options)
    : options_(std::move(options))
{
    // The factories are only stored here; no model is made before model() is first called.
    if (!options_.makeModel) {
        options_.makeModel = [] {
            return std::make_unique<AppModel>(
                StatsStoreFile::Location::file(DataFolder::statsStoreFile()), nullptr, LinuxPlatform::make());
        };
        // A caller that brings its own model but no notchOptions keeps the empty function, and
        // launching then uses plain NotchController::Options.
        if (!options_.notchOptions) {
            options_.notchOptions = [] {
                NotchController::Options notch;
                notch.hints = LinuxPlatform::islandHints();
                notch.fullScreen = LinuxPlatform::fullScreenWatch();
                return notch;
            };
        }
    }
}

ApplicationDelegate::~ApplicationDelegate()
{
    // The views go before the model they read.
    statusItem_.reset();
    // The notch was built on *appMenu_ and the tray item's callback holds a bare pointer to the
    // same menu, so both have to be gone before the menu is.
    notch_.reset();
    appMenu_.reset();
    mainMenu_.reset();
    model_.reset();
}

AppModel& ApplicationDelegate::model()
{
    // makeModel has to return a real object, as it is dereferenced at once. The reference stays
    // good until the destructor.
    if (!model_)
        model_ = options_.makeModel();
    return *model_;
}

void ApplicationDelegate::applicationDidFinishLaunching()
{
    qCInfo(Log::app()).noquote() << QStringLiteral("Launched (%1)").arg(QString::fromUtf8(Edition::kWord));
    AppModel& appModel = model();
    mainMenu_ = std::make_unique<MainMenuController>(appModel);
    mainMenu_->makeMenu();
    appMenu_ = std::make_unique<AppMenu>(appModel);
    // The rows are worked out whenever this function is called, so they follow the updater's
    // current state. It holds the model by reference, which the menu never outlives.
    appMenu_->setUpdateRows(Edition::updateMenuRowsOf(appModel));
    notch_ = std::make_unique<NotchController>(
        appModel, *appMenu_, options_.notchOptions ? options_.notchOptions() : NotchController::Options {});
    if (options_.makeStatusItem) {
        StatusItemController::Options item;
        AppMenu* menu = appMenu_.get();
        item.showMenu = [menu](const QRect& icon, const QPoint& pointer) { menu->popupBeside(icon, pointer); };
        statusItem_ = std::make_unique<StatusItemController>(appModel, std::move(item));
    }
    // Has to be set before modes().start(): with a mode already stored, start() asks its host for
    // a waiting intro before it returns.
    appModel.setIntroMaker([](AppModel& model, bool onEffects, std::optional<IntroReturn> returning,
                               std::function<void()> onClose) -> std::unique_ptr<IntroController> {
        FirstRunIntro::Services services;
        services.sound = std::make_shared<LinuxSoundPlayer>();
        services.grabber = std::make_shared<QtScreenGrabber>();
        services.stacking = std::make_shared<X11WindowStacking>();
        services.hasCompositor = [] { return X11WindowHints().hasCompositor(); };
        return std::make_unique<FirstRunIntro>(
            model, onEffects, std::move(returning), std::move(onClose), std::move(services));
    });
    appModel.modes().start(appModel);
    if (UpdateService* updates = appModel.updates())
        updates->start();

    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Every way out of the event loop ends here first.
        connect(app, &QCoreApplication::aboutToQuit, this, &ApplicationDelegate::applicationWillTerminate,
            Qt::UniqueConnection);
        // The session may end the process after this: have the writes on disk,
        // without ending anything, as the logout can still be cancelled.
        if (auto* gui = qobject_cast<QGuiApplication*>(app))
            connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
                // terminated_ stays false here, so after a cancelled logout the real quit still
                // runs all its steps.
                if (model_ && !terminated_) {
                    model_->waitForTimerSaves();
                    model_->finishStatsWrites();
                }
            });
    }
}

void ApplicationDelegate::applicationWillTerminate()
{
    // Reads model_ directly, as model() would create one merely to shut it down.
    if (terminated_ || !model_)
        return;
    // Set before the steps, so a second call arriving while they wait returns at once.
    terminated_ = true;
    model_->withdrawPendingNotification();
    model_->waitForTimerSaves();
    model_->finishStatsWrites();
}

// Call it once the application object exists, since the notifier becomes its child and works
// through its event loop.
void ApplicationDelegate::quitOnSignals()
{
    if (signalPipe[0] >= 0)
        return;
    // If this fails no handler is installed and the signals keep the action they had.
    // Close-on-exec keeps both ends out of programs started later.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Empties the socket, or the notifier would fire again for the same bytes. With 20 bytes
        // waiting, the reads give 16, then 4, then -1, which ends the loop.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    // The handlers come last, so the socket pair and the notifier are ready before the first
    // signal can use them.
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls cut short by one of these signals are resumed where the system allows it,
    // instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// The lock is tried first, and two of its outcomes end the claim at once. Otherwise the bus name
// is asked for even when the lock is held, but its answer counts only when the lock is not. A
// read-only folder with the name held elsewhere gives alreadyRunning; the same folder with no
// session bus gives claimed.
ApplicationDelegate::InstanceClaim ApplicationDelegate::claimSingleInstance()
{
    const std::filesystem::path path = DataFolder::instanceLockFile();
    const FileLock lock = FileLock::take(path);
    const QString where = QStringLiteral("%1: %2").arg(
        QString::fromStdString(path.filename().string()), QString::fromStdString(lock.reason()));
    switch (lock.state) {
    case FileLock::State::held:
        break; // kept open on purpose: the lock lasts as long as the process
    case FileLock::State::heldElsewhere:
        return InstanceClaim::alreadyRunning;
    case FileLock::State::failed:
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Instance lock could not be taken (%1); not starting without it").arg(where);
        return InstanceClaim::refused;
    case FileLock::State::readOnly:
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Instance lock could not be made (%1); the data folder is read-only, the session bus decides")
                   .arg(where);
        break;
    case FileLock::State::unsupported:
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Instance lock is not supported here (%1); the session bus decides").arg(where);
        break;
    }

    bool busNameElsewhere = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()) {
        // Not queueing gives an answer now instead of a place in line for the name; refusing
        // replacement keeps a later copy from taking it over.
        const auto reply = bus.interface()->registerService(QString::fromUtf8(kBusName),
            QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        // An error reply does not count as another copy; only a valid answer other than
        // ServiceRegistered does.
        busNameElsewhere = reply.isValid() && reply.value() != QDBusConnectionInterface::ServiceRegistered;
    }
    // With the lock ours, a bus name held elsewhere is a copy on another data folder.
    if (lock.state != FileLock::State::held && busNameElsewhere)
        return InstanceClaim::alreadyRunning;
    return InstanceClaim::claimed;
}

} // namespace quillet
