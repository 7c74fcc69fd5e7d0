// The composition root: builds every long-lived service in a fixed order,
// owns them for the life of the process and wires their callbacks together.
// Main thread only. The system is reached only through the services of
// `Platform`, so the whole program runs headless on fakes in tests.
#pragma once

#include <QObject>
#include <QSettings>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/accessibility_options.h"
#include "core/app_command.h"
#include "app/break_modes.h"
#include "app/mode_provider.h"
#include "app/usage_wiring.h"
#include "preferences/preferences.h"
#include "core/focus_clock.h"
#include "core/focus_plan.h"
#include "core/random_pick.h"
#include "core/task.h"
#include "core/timer_snapshot.h"
#include "cover/break_cover_controller.h"
#include "effects/effect_director.h"
#include "effects/hardware_profile.h"
#include "effects/power_monitor.h"
#include "effects/screen_recording_access.h"
#include "effects/screen_recording_prompt.h"
#include "intro/intro_effects_page_sources.h"
#include "intro/welcome_window.h"
#include "notch/breadcrumb.h"
#include "notch/notch_effects.h"
#include "platform/activity.h"
#include "platform/app_info.h"
#include "platform/announcer.h"
#include "platform/cover_window_system.h"
#include "platform/desktop_picture.h"
#include "platform/desktop_settings.h"
#include "platform/hot_keys.h"
#include "platform/key_layout.h"
#include "platform/login_item.h"
#include "platform/system_shortcuts.h"
#include "platform/input_idle.h"
#include "platform/notifications.h"
#include "platform/press_watch.h"
#include "platform/screen_capture_permission.h"
#include "platform/screen_grabber.h"
#include "platform/screens.h"
#include "platform/secret_store.h"
#include "platform/sound_player.h"
#include "platform/system_events.h"
#include "platform/wake_timer.h"
#include "platform/window_visibility.h"
#include "settings/settings_window_controller.h"
#include "signals/alerts.h"
#include "signals/play_effect_shortcut.h"
#include "platform/in_use_signal.h"
#include "signals/smart_pause.h"
#include "platform/video_reading.h"
#include "telemetry/usage_telemetry.h"
#include "timer/day_progress.h"
#include "timer/stats.h"
#include "timer/stats_store_file.h"
#include "timer/timer_controller.h"
#include "updates/updater.h"

class QWindow;

namespace quillet {

class TimerFanOut;

class AppModel final : public QObject, public ModeHost {
    Q_OBJECT

public:
    // The system services the program relies on. The delegate gives the Linux
    // ones, tests give fakes. Every one is required unless marked optional.
    struct Platform {
        // The engine's clock; also the continuous clock of the note's waits.
        FocusClockPtr clock;
        std::shared_ptr<Screens> screens;
        std::shared_ptr<DesktopSettings> desktop;
        std::unique_ptr<WakeTimer> wake;
        std::unique_ptr<SystemEvents> systemEvents;
        std::unique_ptr<Activity> activity;
        // Where the mode memory keeps the mode when no BreakModes is given.
        std::shared_ptr<SecretStore> secrets;
        std::shared_ptr<const InputIdleReading> inputIdle;
        // The call signals and the video reading of smart pause.
        std::unique_ptr<InUseSignal> camera;
        std::unique_ptr<InUseSignal> microphone;
        std::shared_ptr<const VideoReading> video;
        std::shared_ptr<Announcer> announcer;
        std::shared_ptr<Notifications> notifications;
        std::shared_ptr<HotKeys> hotKeys;
        std::shared_ptr<SoundPlayer> sound;
        std::shared_ptr<ScreenCapturePermission> screenCapture;

        // Optional. The settings store; the standard one when empty.
        std::unique_ptr<QSettings> defaults;
        // Optional. The power profile and the power source; read from /sys when empty.
        std::shared_ptr<PowerSources> powerSources;
        // Optional. The timer's snapshot store; "timer-state.json" in the data folder when empty.
        std::shared_ptr<TimerStateStore> timerState;
        // Optional. The stats model's clock and calendar; the system's when empty.
        std::optional<Stats::Options> statsOptions;
        // Optional. Every timed wait on the main thread; the program's own
        // precise timers when empty.
        Schedule schedule;
        // Optional. The random picks; the process's own source when empty.
        RandomIndex random;
        // Optional. Asks the application to end; QCoreApplication::quit when empty.
        std::function<void()> terminate;
        // Optional. The display of the window that has the keyboard; none
        // makes the first screen count as the main one.
        std::function<std::optional<std::uint32_t>()> keyWindowDisplay;
        // Optional. The display a top-level window is on; none when it is on none.
        std::function<std::optional<std::uint32_t>(const QWidget*)> windowDisplay;
        // Optional. Names keys in the layout in force; the US layout when empty.
        std::shared_ptr<KeyLayout> keyLayout;
        // Optional. The shortcuts the desktop keeps for itself; none when empty.
        std::shared_ptr<SystemShortcuts> systemShortcuts;
        // Optional. Opens the program at login; the settings show no such switch when empty.
        std::shared_ptr<LoginItem> loginItem;
        // Optional. Opens the desktop's privacy settings; false when it has none.
        std::function<bool()> openPrivacySettings;
        // Optional. Whether the desktop has such a page; none when empty.
        std::function<bool()> hasPrivacySettings;
        // Optional. The effect stage's seams to the desktop (input, screens,
        // compositor, window hints, stills); the model fills in hot keys,
        // screens, clock, schedule and announcer.
        EffectStage::Services stage;
        // Optional. The break cover's window-system calls (the keyboard
        // grab, clicks caught or let through, staying above other windows)
        // and the stills its blur is made of; without them its windows take
        // no keyboard and blur no still.
        std::shared_ptr<CoverWindowSystem> coverWindows;
        std::shared_ptr<ScreenGrabber> screenGrabber;
        // Optional. The desktop picture behind overlay effects; none: never.
        std::shared_ptr<DesktopPicture> desktopPicture;
        // Optional. Clicks and keys anywhere on the desktop, which end the
        // cover's try-out; without it only its windows hear them.
        std::shared_ptr<PressWatch> presses;
        // Optional. The effects' own drawings; every maker left empty draws
        // nothing.
        SceneCatalogue::Makers effectMakers;
        // Optional. The usage telemetry's long waits, which must count time
        // asleep; a timerfd on the boot clock when empty.
        std::unique_ptr<WakeTimer> usageWake;
        // Optional. The wait of the automatic update checks, counting time
        // asleep too; a timerfd on the boot clock when empty.
        std::unique_ptr<WakeTimer> updateWake;
        // Optional. Tells whether some of a window can be seen; without it
        // the settings window's pictures stand still.
        std::function<std::unique_ptr<WindowVisibility>(QWindow*)> windowVisibility;
        // Optional. The build settings; AppInfo::current() when empty.
        std::optional<AppInfo> appInfo;
    };

    // `modes`: a ready-made mode store, else one on the settings with the
    // keyring's mode memory.
    AppModel(StatsStoreFile::Location statsLocation, std::unique_ptr<BreakModes> modes, Platform platform,
        QObject* parent = nullptr);
    ~AppModel() override;

    const FocusClockPtr& clock() const { return clock_; }
    Preferences& preferences() { return *preferences_; }
    QSettings& defaults() { return *defaults_; }
    // What the usage telemetry reads of the program.
    UsageWiring::Sources usageSources();
    AccessibilityOptions& accessibility() { return *accessibility_; }
    BreakModes& modes() { return *modes_; }
    TimerController& timer() { return *timer_; }
    UpdateService* updates() { return updates_.get(); }
    PowerMonitor& power() { return *power_; }
    const HardwareProfile& hardware() const { return hardware_; }
    EffectDirector& effects() { return *effects_; }
    // The last random try-it, which the next one avoids (the shortcut keeps its own).
    const std::optional<ScreenEffect>& lastPreviewRandom() const { return lastPreviewRandom_; }
    PlayEffectShortcut& effectShortcut() { return *effectShortcut_; }
    NotchEffects& notchEffects() { return *notchEffects_; }
    ScreenRecordingAccess& screenRecording() { return *screenRecording_; }
    Alerts& alerts() { return *alerts_; }
    SmartPause& smartPause() { return *smartPause_; }
    Breadcrumb& breadcrumb() { return *breadcrumb_; }
    Stats& stats() { return *stats_; }
    UsageReporter* usage() { return usage_.get(); }
    BreakCoverController& cover() { return *cover_; }
    Screens& screens() { return *platform_.screens; }
    // Sleep and wake of the machine and its screens; the timer owns it.
    SystemEvents* systemEvents() const { return systemEvents_; }
    Notifications& notifications() { return *platform_.notifications; }
    const Schedule& schedule() const { return platform_.schedule; }
    // Null when the platform gave none.
    LoginItem* loginItem() const { return platform_.loginItem.get(); }
    // Made on first use and kept.
    SettingsWindowController& settingsWindow();
    ScreenRecordingPrompt& screenRecordingPrompt();
    WelcomeWindow& welcomeWindow();
    bool hasWelcomeWindow() const { return bool(welcomeWindow_); }
    // For the shortcut recorder row; null when the platform gave none.
    KeyLayout* keyLayout() const { return platform_.keyLayout.get(); }
    SystemShortcuts* systemShortcuts() const { return platform_.systemShortcuts.get(); }
    bool hasSettingsWindow() const { return bool(settingsWindow_); }
    bool hasScreenRecordingPrompt() const { return bool(screenRecordingPrompt_); }

    // Some connected screen has no camera notch. Observers hear only a change.
    bool hasScreenWithoutNotch() const { return hasScreenWithoutNotch_; }
    void setHasScreenWithoutNotch(bool value);
    static bool anyScreenWithoutNotch(const std::vector<ScreenInfo>& screens);

    // The plan the timer runs: the settings and the mode, with the lead that
    // auto-starting breaks need.
    FocusPlan makePlan() const;
    DayProgress dayProgress() const;
    bool isPomodoro() const { return !modes_->reminderMinutes(); }

    // ModeHost.
    void startReminder() override;
    void switchMode(const std::function<void()>& change) override;
    std::unique_ptr<IntroController> makeIntro(std::optional<IntroReturn> returning,
        std::function<void()> onClose) override;
    // What makes the intro's window; without one a stand-in that shows nothing
    // takes its place (tests).
    using IntroMaker = std::function<std::unique_ptr<IntroController>(
        AppModel&, bool opensOnEffects, std::optional<IntroReturn>, std::function<void()> onClose)>;
    void setIntroMaker(IntroMaker maker) { introMaker_ = std::move(maker); }

    // What the intro's effects page reads: the chosen effect and the usage notice.
    IntroEffectsPageSources introEffectsPageSources();
    // Logs "Command: <description>" and carries the command out.
    void perform(const AppCommand& command);
    // Effects drawn over a still of the screen need Screen Recording; reads
    // the permission anew every time.
    bool needsScreenRecording(ScreenEffect effect);
    // The display of the settings window; none plays on every screen.
    std::optional<int> settingsWindowDisplay();
    // The display of the window with the keyboard, else of the first screen.
    std::optional<std::uint32_t> mainDisplay() const;

    // The fan-out of the timer's reports.
    void handleTimerEvents(const FocusEvents& events);
    void handleSystemChange(TimerController::SystemChange change);
    TimerFanOut& fanOut() { return *fanOut_; }

    // Quit, in this order: no phase-end banner for a timer that no longer
    // runs; every snapshot write already queued; the stats writes, at most 2 s.
    void withdrawPendingNotification();
    void waitForTimerSaves();
    void finishStatsWrites();
    void prepareToQuit();

    // Asks the application to end.
    void terminate();
    // Removes the banners already shown; planned ones stay.
    void removeDeliveredNotifications();

    // The files of the data folder that hold set-aside copies.
    static bool isSetAsideName(const std::string& fileName);

signals:
    void changed();
    void hasScreenWithoutNotchChanged();

private:
    void wire();
    // The break cover, as the director's cover host (app_model_cover.cpp).
    void makeCover();
    void watchKeyboard();
    void keyboardChanged(bool hasKeyboard);
    bool isQuiet() const;
    bool isFocusRunning() const;
    void askEnded(bool saved);
    void eraseAllData();
    void previewRandomEffect();
    void toggleShortcutEffect();
    void showWelcome();
    void removeSetAsideCopies();

    Platform platform_;
    FocusClockPtr clock_;
    IntroMaker introMaker_;
    std::unique_ptr<QSettings> defaults_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<AccessibilityOptions> accessibility_;
    bool hasScreenWithoutNotch_ = false;
    std::unique_ptr<ModeMemory> modeMemory_;
    std::unique_ptr<BreakModes> modes_;
    std::unique_ptr<ScreenRecordingAccess> screenRecording_;
    std::unique_ptr<PowerMonitor> power_;
    HardwareProfile hardware_;
    std::unique_ptr<EffectDirector> effects_;
    std::unique_ptr<PlayEffectShortcut> effectShortcut_;
    std::shared_ptr<TimerStateStore> timerState_;
    std::unique_ptr<TimerController> timer_;
    // Owned by the timer; the cover listens to it too.
    SystemEvents* systemEvents_ = nullptr;
    std::unique_ptr<Updater> updates_;
    std::unique_ptr<SmartPause> smartPause_;
    std::unique_ptr<NotchEffects> notchEffects_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<Breadcrumb> breadcrumb_;
    std::unique_ptr<Stats> stats_;
    std::shared_ptr<BreakCoverController> cover_;
    std::unique_ptr<UsageTelemetry> usage_;
    std::unique_ptr<SettingsWindowController> settingsWindow_;
    std::unique_ptr<ScreenRecordingPrompt> screenRecordingPrompt_;
    std::unique_ptr<WelcomeWindow> welcomeWindow_;
    std::unique_ptr<TimerFanOut> fanOut_;
    QMetaObject::Connection keyboardWatch_;
    std::optional<ScreenEffect> lastPreviewRandom_;

    friend struct Edition;
};

} // namespace quillet
