// A whole program on fakes: a real AppModel whose platform services are fakes a
// test drives by hand (clock, wake timer, screens, desktop, notifications,
// sound, hot keys, keyring, system events), with the note's waits kept in a
// list that the test runs when the manual clock reaches them.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/app_model.h"
#include "app/mode_memory.h"
#include "core/chime_sound.h"
#include "core/in_memory_timer_state_store.h"
#include "core/manual_clock.h"
#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_cover_window_system.h"
#include "platform/fake/fake_login_item.h"
#include "platform/fake/fake_desktop_settings.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_in_use_signal.h"
#include "platform/fake/fake_input_idle.h"
#include "platform/fake/fake_key_layout.h"
#include "platform/fake/fake_video_reading.h"
#include "platform/fake/fake_notifications.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/fake_secret_store.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/fake_system_shortcuts.h"
#include "platform/fake/fake_wake_timer.h"
#include "timer/data_folder.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/x11_window_visibility.h"
#include "tests/support/test_environment.h"

namespace quillet::testing {

// Runs the main thread's queued tasks.
inline void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Waits for work of another thread (the stats worker) to come back; bounded.
inline bool eventually(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(2);
    }
    return true;
}

inline std::filesystem::path freshFolder(const std::string& stem)
{
    static int counter = 0;
    auto folder = throwawayHome() / ("case-" + stem + "-" + std::to_string(++counter));
    std::filesystem::create_directories(folder);
    return folder;
}

// Puts a new fake in a platform slot (owned there, unique or shared) and
// hands back the test's handle to it.
template <class Fake, class Slot, class... Args>
Fake* fit(Slot& slot, Args&&... args)
{
    auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
    Fake* handle = fake.get();
    slot = std::move(fake);
    return handle;
}

struct AppHarness {
    struct Options {
        std::optional<BreakMode> mode = BreakMode::pomodoro;
        std::optional<BreakModes::Intro> intro;
        // Settings written to the store before the model reads it.
        std::function<void(QSettings&)> settings;
        std::vector<ScreenInfo> screens {FakeScreens::plain(0, 0, 1920, 1080, 7)};
        ScreenRecordingStatus screenRecording = ScreenRecordingStatus::allowed;
        // Shared across models to play a relaunch.
        std::shared_ptr<InMemoryTimerStateStore> timerState;
        // Takes the place of `timerState` for the model when given.
        std::shared_ptr<TimerStateStore> timerStore;
        std::optional<StatsStoreFile::Location> stats;
        std::shared_ptr<ManualClock> clock;
    };

    // The day's usage counts so far.
    DailyCounts usageToday() const
    {
        auto* usage = dynamic_cast<UsageTelemetry*>(model->usage());
        return usage && usage->state().today ? *usage->state().today : DailyCounts {};
    }

    struct Wait {
        Duration at;
        std::function<void()> action;
    };

    AppHarness() : AppHarness(Options {}) {}
    explicit AppHarness(Options options)
        : clock(options.clock ? options.clock : std::make_shared<ManualClock>(Duration::seconds(10'000)))
        , timerState(options.timerState ? options.timerState : std::make_shared<InMemoryTimerStateStore>())
        , folder(freshFolder("app"))
    {
        auto defaults = std::make_unique<QSettings>(
            QString::fromStdString((folder / "Quillet.conf").string()), QSettings::IniFormat);
        // Counting on, as after the intro's notice; each model starts with no counts.
        defaults->setValue(QStringLiteral("usageNoticeShown"), true);
        std::filesystem::remove(DataFolder::usageStateFile());
        if (options.settings)
            options.settings(*defaults);
        // Refused: the user was asked before and capture still fails.
        if (options.screenRecording == ScreenRecordingStatus::denied)
            defaults->setValue(QStringLiteral("askedForScreenRecording"), true);
        defaults->sync();

        AppModel::Platform platform;
        platform.clock = clock;
        screens = fit<FakeScreens>(platform.screens);
        screens->set(options.screens);
        desktop = fit<FakeDesktopSettings>(platform.desktop);
        wake = fit<FakeWakeTimer>(platform.wake);
        wake->setNow(clock->now());
        systemEvents = fit<FakeSystemEvents>(platform.systemEvents);
        activity = fit<FakeActivity>(platform.activity);
        secrets = fit<FakeSecretStore>(platform.secrets);
        inputIdle = fit<FakeInputIdle>(platform.inputIdle, Duration::seconds(1000));
        // At the desk, not typing: nobody is away unless a test says so.
        inputIdle->setAnyInput(Duration::zero());
        camera = fit<FakeInUseSignal>(platform.camera);
        microphone = fit<FakeInUseSignal>(platform.microphone);
        video = fit<FakeVideoReading>(platform.video);
        announcer = fit<FakeAnnouncer>(platform.announcer);
        notifications = fit<FakeNotifications>(platform.notifications);
        hotKeys = fit<FakeHotKeys>(platform.hotKeys);
        sound = fit<FakeSoundPlayer>(platform.sound);
        for (const auto& id : ChimeSound::allIDs())
            sound->files.insert("QuilletChime-" + id + ".wav");
        capture = fit<FakeScreenCapturePermission>(platform.screenCapture, options.screenRecording);
        keyLayout = fit<FakeKeyLayout>(platform.keyLayout);
        systemShortcuts = fit<FakeSystemShortcuts>(platform.systemShortcuts);
        coverWindows = fit<FakeCoverWindowSystem>(platform.coverWindows);
        loginItem = fit<FakeLoginItem>(platform.loginItem);
        platform.screenGrabber = std::make_shared<FakeScreenGrabber>();
        platform.windowVisibility = [](QWindow* window) { return std::make_unique<X11WindowVisibility>(window); };
        platform.openPrivacySettings = [this] {
            ++privacySettingsOpened;
            return false;
        };
        platform.defaults = std::move(defaults);
        // A key and a host nothing listens on: counts are kept, sends fail.
        AppInfo info;
        info.shortVersion = "1.0";
        info.usageHost = "https://127.0.0.1:1";
        info.usageKey = "phc_test";
        platform.appInfo = info;
        platform.usageWake = std::make_unique<FakeWakeTimer>();
        platform.timerState = options.timerStore ? options.timerStore : timerState;
        Stats::Options statsOptions;
        statsOptions.now = [c = clock] { return c->date(); };
        statsOptions.followCalendar = false;
        platform.statsOptions = statsOptions;
        platform.schedule = [this](Duration delay, Duration, std::function<void()> action) {
            waits.push_back({clock->now() + delay, std::move(action)});
        };
        platform.random = [](std::size_t) { return std::size_t(0); };
        platform.terminate = [this] { ++terminations; };
        platform.windowDisplay = [this](const QWidget*) { return settingsDisplay; };

        auto modes = std::make_unique<BreakModes>(nullptr, memory, options.mode);
        if (options.intro)
            modes->setIntro(*options.intro);
        model = std::make_unique<AppModel>(options.stats.value_or(StatsStoreFile::Location::memory()),
            std::move(modes), std::move(platform));
        // Offscreen there is no GL: shows play through drawings that draw nothing.
        model->effects().scenes = SceneCatalogue();
        // Granted during this run: capture works only after a relaunch.
        if (options.screenRecording == ScreenRecordingStatus::needsRestart) {
            capture->grantsOnRequest = true;
            model->screenRecording().request();
        }
    }

    ~AppHarness()
    {
        if (model)
            model->prepareToQuit();
        model.reset();
    }

    // Moves the clock and runs what fell due: the timer's wake and the note's waits.
    void advance(Duration by)
    {
        clock->advance(by);
        wake->advance(by);
        runDue();
    }
    void runDue()
    {
        for (bool any = true; any;) {
            any = false;
            drainEvents();
            if (wake->isArmed() && wake->armed()->at <= wake->now()) {
                wake->fire();
                any = true;
            }
            for (std::size_t i = 0; i < waits.size(); ++i) {
                if (waits[i].at <= clock->now()) {
                    auto action = std::move(waits[i].action);
                    waits.erase(waits.begin() + std::ptrdiff_t(i));
                    action();
                    any = true;
                    break;
                }
            }
        }
        drainEvents();
    }
    // Runs to the end of the running phase and a little past it.
    void finishPhase()
    {
        const auto left = model->timer().engine().remaining();
        advance(left + Duration::milliseconds(10));
    }

    void perform(const AppCommand& command)
    {
        model->perform(command);
        drainEvents();
    }
    void perform(AppCommand::Kind kind) { perform(AppCommand::plain(kind)); }

    FocusPhase phase() const { return model->timer().engine().phase(); }
    bool isDone() const { return model->timer().engine().isDone(); }
    // Phase-end banners waiting for their deadline.
    std::size_t pendingBanners() const { return model->alerts().notifications().pendingIDs().size(); }
    // How often the shown banners were withdrawn, as the alerts log it.
    int deliveredRemovals() const
    {
        return log.countSinceStart(QStringLiteral("alerts"), QStringLiteral("Alerts: remove delivered"));
    }

    std::int64_t storedRounds()
    {
        // A read queued after everything asked so far shows every write.
        model->stats().refresh();
        model->stats().finishWrites();
        drainEvents();
        return model->stats().storedRounds();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<InMemoryTimerStateStore> timerState;
    std::filesystem::path folder;
    InMemoryModeMemory memory;
    LogCapture log;
    FakeScreens* screens = nullptr;
    FakeDesktopSettings* desktop = nullptr;
    FakeWakeTimer* wake = nullptr;
    FakeSystemEvents* systemEvents = nullptr;
    FakeActivity* activity = nullptr;
    FakeSecretStore* secrets = nullptr;
    FakeInputIdle* inputIdle = nullptr;
    FakeInUseSignal* camera = nullptr;
    FakeInUseSignal* microphone = nullptr;
    FakeVideoReading* video = nullptr;
    FakeAnnouncer* announcer = nullptr;
    FakeNotifications* notifications = nullptr;
    FakeHotKeys* hotKeys = nullptr;
    FakeSoundPlayer* sound = nullptr;
    FakeScreenCapturePermission* capture = nullptr;
    FakeKeyLayout* keyLayout = nullptr;
    FakeSystemShortcuts* systemShortcuts = nullptr;
    FakeCoverWindowSystem* coverWindows = nullptr;
    FakeLoginItem* loginItem = nullptr;
    int privacySettingsOpened = 0;
    std::vector<Wait> waits;
    int terminations = 0;
    std::optional<std::uint32_t> settingsDisplay;
    std::unique_ptr<AppModel> model;
};

// Log lines of several categories in one sequence, as "category: message".
inline std::vector<std::string> linesOf(const LogCapture& log, const std::vector<QString>& categories)
{
    std::vector<std::string> out;
    for (const CapturedLine& line : log.lines()) {
        const QString shortName = line.category.section(QLatin1Char('.'), -1);
        for (const QString& c : categories)
            if (shortName == c)
                out.push_back((shortName + QStringLiteral(": ") + line.message).toStdString());
    }
    return out;
}

inline std::vector<std::string> commandsOf(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const QString& m : log.messages(QStringLiteral("app")))
        if (m.startsWith(QStringLiteral("Command: ")))
            out.push_back(m.mid(9).toStdString());
    return out;
}

} // namespace quillet::testing
