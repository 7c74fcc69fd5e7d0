/*
 * Builds the program's services in dependency order, joins them with callbacks and signals, and
 * answers the questions that take several of them. The constructor makes each service from
 * platform parts or from services made before it, then calls wire(), and only after that replays
 * what the timer found at launch. Timer events go to the fan-out, which is given the alerts,
 * effects, note and stats to pass them to; the timer gets its lengths back through makePlan(). The
 * settings window, the recording prompt and the welcome window are made on first use and send
 * their commands through perform(). The destructor cuts callbacks while the members still exist.
 */
#include "app/app_model.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "app/edition.h"
#include "app/effect_makers.h"
#include "app/mode_settings_view.h"
#include "app/timer_fan_out.h"
#include "app/update_wiring.h"
#include "app/usage_wiring.h"
#include "effects/hardware_reader.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/main_schedule.h"
#include "previews/preview_ticker.h"
#include "telemetry/usage_keys.h"
#include "timer/data_folder.h"
#include "timer/timer_state_file.h"

namespace quillet {

namespace {

// The Qt screen's number among the screens the platform reports, matched by name.
std::optional<std::uint32_t> displayOf(const QScreen* screen, const Screens& screens)
{
    // Without a Qt screen there is no name to match, so the answer is empty, just as for a name
    // the platform does not report.
    if (!screen)
        return std::nullopt;
    const std::string name = screen->name().toStdString();
    for (const ScreenInfo& info : screens.screens())
        if (info.name == name)
            return info.displayId;
    return std::nullopt;
}


} // namespace

// The order of the statements is the order of dependence: most services take references to earlier
// ones, so moving one up would dereference a pointer that is still null. Several platform_ parts
// are moved into the service that needs them and must not be read from platform_ afterwards; the
// ones used again later, such as the clock and the schedule, are copied.
AppModel::AppModel(StatsStoreFile::Location statsLocation, std::unique_ptr<BreakModes> modes, Platform platform,
    QObject* parent)
    : QObject(parent)
    , platform_(std::move(platform))
{
    // Screens first: whether some screen needs the pill.
    hasScreenWithoutNotch_ = anyScreenWithoutNotch(platform_.screens->screens());

    // A store handed in wins over the standard one. It must exist before the preferences and the
    // modes, which both work on this same object.
    defaults_ = platform_.defaults ? std::move(platform_.defaults) : Preferences::openStandardDefaults();
    preferences_ = std::make_unique<Preferences>(*defaults_);
    accessibility_ = std::make_unique<AccessibilityOptions>(platform_.desktop);
    clock_ = platform_.clock;
    // One schedule for every timed wait of the services made here.
    if (!platform_.schedule)
        platform_.schedule = mainThreadSchedule();

    if (modes) {
        modes_ = std::move(modes);
    } else {
        // Made before the modes because they take a reference to it. When the modes are handed in,
        // no memory is made here.
        modeMemory_ = std::make_unique<KeychainModeMemory>(*platform_.secrets);
        modes_ = std::make_unique<BreakModes>(defaults_.get(), *modeMemory_, std::nullopt);
    }

    screenRecording_ = std::make_unique<ScreenRecordingAccess>(*preferences_, *platform_.screenCapture);
    power_ = std::make_unique<PowerMonitor>(PowerMonitor::Readers {platform_.powerSources, MachineFiles(), {}});
    hardware_ = HardwareReader::read();
    // Works on a copy of the platform's stage services and fills in the shared ports, so the stage
    // runs on the same clock and schedule as the rest.
    EffectStage::Services stage = platform_.stage;
    stage.hotKeys = platform_.hotKeys;
    stage.screens = platform_.screens;
    stage.clock = platform_.clock;
    stage.schedule = platform_.schedule;
    stage.announcer = platform_.announcer;
    effects_ = std::make_unique<EffectDirector>(*preferences_, *screenRecording_, *platform_.screenCapture,
        [this] { return accessibility_->current(); }, *power_, hardware_, std::move(stage));
    effects_->scenes = SceneCatalogue(std::move(platform_.effectMakers));
    effectShortcut_ = std::make_unique<PlayEffectShortcut>(*preferences_, *platform_.hotKeys, platform_.clock);

    timerState_ = platform_.timerState ? platform_.timerState
                                       : std::make_shared<TimerStateFile>(DataFolder::timerStateFile());
    // The first plan lacks the lead and the note's hold; the full one follows
    // once every service exists.
    const auto reminder = modes_->reminderMinutes();
    // The same four lengths and reminder minutes as in makePlan(), without its two additions.
    const FocusPlan firstPlan = TimerController::makeFocusPlan(
        {preferences_->focusMinutes(), preferences_->breakMinutes(), preferences_->longBreakMinutes(),
            preferences_->autoStartNext()},
        reminder ? std::optional(TimerController::ReminderMinutes {reminder->work, reminder->rest}) : std::nullopt);
    // The raw pointer has to be taken before the next statement moves the object into the timer;
    // platform_.systemEvents cannot give it afterwards.
    systemEvents_ = platform_.systemEvents.get();
    timer_ = std::make_unique<TimerController>(clock_, timerState_, firstPlan, std::move(platform_.wake),
        std::move(platform_.systemEvents), std::move(platform_.activity));

    // The updater asks isFocusRunning(), which reads timer_ and the mode, so both have to exist by
    // now.
    updates_ = std::make_unique<Updater>([this] { return isFocusRunning(); }, &AppInfo::current,
        UpdateWiring::factory(
            defaults_.get(), [this] { Edition::relaunchApp(*this); }, std::move(platform_.updateWake)));

    smartPause_ = std::make_unique<SmartPause>(*preferences_, *timer_, platform_.inputIdle,
        platform_.video, std::move(platform_.camera), std::move(platform_.microphone),
        clock_, platform_.schedule);
    notchEffects_ = std::make_unique<NotchEffects>(*preferences_, *timer_,
        [this] { return accessibility_->current(); }, [this] { return isQuiet(); }, platform_.schedule);
    alerts_ = std::make_unique<Alerts>(*preferences_, *timer_, *platform_.notifications, *platform_.sound, clock_,
        platform_.schedule, [this] { return isQuiet(); },
        [this] { return modes_->reminderWords(); });
    alerts_->random = platform_.random;

    Breadcrumb::Services crumbs;
    crumbs.clock = clock_;
    crumbs.input = platform_.inputIdle;
    crumbs.enabled = [this] { return preferences_->breadcrumb(); };
    crumbs.quiet = [this] { return isQuiet(); };
    crumbs.announcer = platform_.announcer;
    crumbs.schedule = platform_.schedule;
    breadcrumb_ = std::make_unique<Breadcrumb>(std::move(crumbs));

    stats_ = platform_.statsOptions ? std::make_unique<Stats>(std::move(statsLocation), *platform_.statsOptions)
                                    : std::make_unique<Stats>(std::move(statsLocation));

    // Tells the stage up to when the keyboard belonged to the note: the present moment while the
    // note still has it, otherwise the release time the note recorded.
    effects_->stage().ownKeyboardUntil = [this]() -> std::optional<WallDate> {
        if (breadcrumb_->hasKeyboard())
            return clock_->date();
        return breadcrumb_->keyboardReleasedAt();
    };
    effects_->random = platform_.random;

    // Replaces the first plan with the full one, then gives the timer the same function for later.
    // The preferences and the modes go along because makePlan() reads its values from those two.
    timer_->applyPlan(makePlan());
    timer_->followPlan([this] { return makePlan(); }, {preferences_.get(), modes_.get()});
    timer_->startObserving();
    notchEffects_->start();

    // Has to come after the last service is made, since it dereferences them, and before the lines
    // below, since it makes fanOut_.
    wire();

    // A phase that ended while the program was closed was ended by the restore
    // above, before anyone listened; its round, and any the last run left
    // unconfirmed, must still reach the stats, once.
    if (!timer_->launchEvents().empty())
        fanOut_->handleTimerEvents(timer_->launchEvents(), true);
    fanOut_->storePendingRounds();
}

// Sets handlers before starting what calls them: smartPause_ and effectShortcut_ are started only
// once their callbacks are in place, and fanOut_ exists before the timer's onChange points at it.
void AppModel::wire()
{
    effects_->gate = smartPause_.get();
    makeCover();

    smartPause_->onEffectVerdict = [this](WaitEnd verdict) {
        // A copy by value, so waitEnded() sees the engine as it stood at the verdict even if
        // handling it makes the timer move on.
        const FocusEngine engine = timer_->engine();
        effects_->waitEnded(verdict, engine);
    };
    smartPause_->onCallStarted = [this] { effects_->callStarted(); };
    // The note asks "is a call on?" itself; it must hear every change.
    connect(smartPause_.get(), &SmartPause::cameraChanged, breadcrumb_.get(), [this] { breadcrumb_->quietChanged(); });
    connect(smartPause_.get(), &SmartPause::microphoneChanged, breadcrumb_.get(),
        [this] { breadcrumb_->quietChanged(); });
    // So do the alerts: a call silences the coming banner's chime.
    connect(smartPause_.get(), &SmartPause::cameraChanged, alerts_.get(), [this] { alerts_->quietChanged(); });
    connect(smartPause_.get(), &SmartPause::microphoneChanged, alerts_.get(), [this] { alerts_->quietChanged(); });
    // A call hides the notch light; Reduce Motion makes it still.
    for (const auto signal : {&SmartPause::cameraChanged, &SmartPause::microphoneChanged})
        connect(smartPause_.get(), signal, notchEffects_.get(), &NotchEffects::inputsMayHaveChanged);
    connect(accessibility_.get(), &AccessibilityOptions::changed, notchEffects_.get(),
        &NotchEffects::inputsMayHaveChanged);

    watchKeyboard();

    // The services are filled in by position, so their order must follow the struct's. Telemetry
    // goes in as a function because usage_ is made only further down in this method; mode and
    // words are functions too, so that a later mode change is seen.
    fanOut_ = std::make_unique<TimerFanOut>(TimerFanOut::Services {
        *timer_,
        *alerts_,
        *effects_,
        *breadcrumb_,
        *stats_,
        *platform_.announcer,
        updates_.get(),
        [this] { return usage(); },
        [this] { return isPomodoro(); },
        [this] { return modes_->reminderWords(); },
        [this] { startReminder(); },
    });
    fanOut_->markAnnounced();
    timer_->onChange = [this](const FocusEvents& events) { fanOut_->handleTimerEvents(events); };

    // Asked afresh at each call, since both the mode and the cover can change: true outside
    // Pomodoro whatever the cover, and in Pomodoro only while a cover is set.
    effects_->pauseClearsBreak = [this] { return !isPomodoro() || effects_->cover != nullptr; };

    breadcrumb_->onNoteSaved = [this](const SessionRecord& record) { stats_->saveNote(record); };
    breadcrumb_->onAskEnded = [this](bool saved) { askEnded(saved); };

    timer_->onSystemChange = [this](TimerController::SystemChange change) {
        // A show ends when the machine or its screens go to sleep.
        if (change == TimerController::SystemChange::willSleep)
            effects_->stage().systemWillSleep();
        else if (change == TimerController::SystemChange::screensSlept)
            effects_->stage().screensDidSleep();
        fanOut_->handleSystemChange(change);
    };

    // The key press takes the same road as other commands, through perform(), instead of reaching
    // into the effects directly.
    effectShortcut_->onPress = [this] { perform(AppCommand::plain(AppCommand::Kind::toggleShortcutEffect)); };
    effectShortcut_->start();
    smartPause_->start();

    usage_ = UsageWiring::makeLive(usageSources(), platform_.appInfo ? *platform_.appInfo : AppInfo::current(),
        std::move(platform_.usageWake));
    effects_->onPlayed = [this](ScreenEffect effect) {
        if (usage_)
            usage_->countEffect(effect);
    };
    effects_->onFellBack = [this] {
        if (usage_)
            usage_->countFallback();
    };
    // The stage gets a copy of the function set just above, so fallbacks from the director and
    // from the stage add to one count. Copied any earlier, it would be empty.
    effects_->stage().onFellBack = effects_->onFellBack;
    usage_->start();
}

// Dereferences the services, so it may be called only after the constructor has made them. The
// login item is passed as a plain pointer and stays with platform_.
UsageWiring::Sources AppModel::usageSources()
{
    return {*defaults_, *preferences_, *modes_, *screenRecording_, *platform_.screens, clock_, platform_.schedule,
        platform_.loginItem.get()};
}

// Runs while the members are still alive; they are destroyed only after this body, in reverse
// order of declaration. Clearing the functions here means that a timer, note or smart pause that
// reports during that time finds nothing to call.
AppModel::~AppModel()
{
    // Nothing may call back into a model being taken apart.
    disconnect(keyboardWatch_);
    // The cover first: it calls into the services below it.
    if (effects_)
        effects_->cover.reset();
    cover_.reset();
    if (timer_) {
        timer_->onChange = nullptr;
        timer_->onSystemChange = nullptr;
    }
    if (breadcrumb_) {
        breadcrumb_->onNoteSaved = nullptr;
        breadcrumb_->onAskEnded = nullptr;
    }
    if (smartPause_) {
        smartPause_->onEffectVerdict = nullptr;
        smartPause_->onCallStarted = nullptr;
    }
}

// A screen counts as having a notch only when it has a positive top inset, both auxiliary areas,
// and some width left between them. One screen that fails any of these makes the answer true; an
// empty list gives false.
bool AppModel::anyScreenWithoutNotch(const std::vector<ScreenInfo>& screens)
{
    return std::any_of(screens.begin(), screens.end(), [](const ScreenInfo& s) {
        if (!(s.safeAreaTopInset > 0) || !s.auxiliaryTopLeft || !s.auxiliaryTopRight)
            return true;
        // The notch is what the two side areas leave of the frame: 1500 wide with areas of 650 and
        // 650 leaves 200, a notch; with areas of 750 and 750 nothing is left, so the screen counts
        // as having none.
        return !(s.frame.width - s.auxiliaryTopLeft->width - s.auxiliaryTopRight->width > 0);
    });
}

// The value is stored before the signals go out, so a listener that reads it back gets the new
// one. An equal value sends no signal.
void AppModel::setHasScreenWithoutNotch(bool value)
{
    if (value == hasScreenWithoutNotch_)
        return;
    hasScreenWithoutNotch_ = value;
    emit hasScreenWithoutNotchChanged();
    emit changed();
}

// Computes the plan from the present preferences and mode and changes nothing, so it can be called
// whenever a fresh plan is wanted.
FocusPlan AppModel::makePlan() const
{
    const auto reminder = modes_->reminderMinutes();
    FocusPlan plan = TimerController::makeFocusPlan(
        {preferences_->focusMinutes(), preferences_->breakMinutes(), preferences_->longBreakMinutes(),
            preferences_->autoStartNext()},
        reminder ? std::optional(TimerController::ReminderMinutes {reminder->work, reminder->rest}) : std::nullopt);
    // The break waits for the note only when the note is switched on and no reminder minutes are
    // set. This must be settled before the lead, whose condition reads it.
    plan.holdsBreakAfterFocus = !reminder && preferences_->breadcrumb();
    // The effect before an auto-started break needs time to play before the
    // break takes over.
    if (plan.repeatsForever || (plan.autoStartNext && !plan.holdsBreakAfterFocus))
        plan.lead = std::min(plan.focusLength() * 0.5, Duration::seconds(12));
    // The lead is half the focus length, at most 12 seconds: 25 minutes gives 750 seconds and so
    // 12, while a focus of 20 seconds gives 10. It therefore never takes more than half of a
    // focus. When the condition fails, the plan keeps the lead that makeFocusPlan() gave it.
    return plan;
}

// Keeps the count at 0 or more and the target at 1 or more, so a stored target of 0 is reported as
// 1 and a share computed from the two has no zero divisor.
DayProgress AppModel::dayProgress() const
{
    return {std::max<std::int64_t>(0, stats_->summary().today.rounds),
        std::max<std::int64_t>(1, preferences_->dailyTarget())};
}

void AppModel::startReminder()
{
    // Starts only outside Pomodoro, with the intro over and the timer idle. Callers such as
    // switchMode() rely on this test and call without checking, and a second call during a running
    // round does nothing.
    if (isPomodoro() || modes_->introPending() || timer_->engine().phase() != FocusPhase::idle)
        return;
    // The plan is applied before the start, so the new round begins with the lengths that hold
    // now.
    timer_->applyPlan(makePlan());
    timer_->perform(FocusCommand::start);
}

// The steps depend on their order. The reset comes while the old mode still holds, and
// startReminder() at the end needs an idle timer. The plan is made after the change, as it would
// otherwise carry the old mode's lengths.
void AppModel::switchMode(const std::function<void()>& change)
{
    if (timer_->engine().phase() != FocusPhase::idle)
        timer_->perform(FocusCommand::reset);
    removeDeliveredNotifications();
    // An empty function is allowed; the timer is then reset and planned again under the same mode.
    if (change)
        change();
    timer_->applyPlan(makePlan());
    startReminder();
}

std::unique_ptr<IntroController> AppModel::makeIntro(std::optional<IntroReturn> returning, std::function<void()> onClose)
{
    // A given return opens the effects page even when the modes' own intro state says otherwise.
    const bool onEffects = modes_->intro() == BreakModes::Intro::atEffects || returning.has_value();
    if (introMaker_)
        return introMaker_(*this, onEffects, std::move(returning), std::move(onClose));
    return std::make_unique<IntroStandIn>(onEffects, std::move(returning), std::move(onClose));
}

IntroEffectsPageSources AppModel::introEffectsPageSources()
{
    IntroEffectsPageSources sources;
    // This function and the ones below capture the model, so the sources must not be used after it
    // is gone.
    sources.afterFocusEffect = [this] { return preferences_->afterFocusEffect(); };
    // A build that can send nothing collects nothing: the notice would not be true.
    const bool canSend = !UsageWiring::collectingKey(platform_.appInfo ? *platform_.appInfo : AppInfo::current()).empty();
    // Whether the build can send is settled once, when the sources are made; whether telemetry is
    // on is asked at each call.
    sources.usageNoticeDue = [this, canSend] { return canSend && usage_ && usage_->isOn(); };
    sources.noticeShown = [this] {
        const QString key = QString::fromLatin1(UsageKeys::kNoticeShown);
        // The stored flag makes this a one-time step: later showings end here and do not activate
        // again.
        if (defaults_->value(key).toBool())
            return;
        // The flag is written and synced before activate(), so the notice is on record before the
        // telemetry is told to go ahead.
        defaults_->setValue(key, true);
        defaults_->sync();
        if (usage_)
            usage_->activate();
    };
    sources.watch = [this](QObject* receiver, std::function<void()> changed) {
        // The receiver is the connection's context, so Qt drops the connection when it is
        // destroyed. The function is copied here because the next connection may still need it.
        connect(preferences_.get(), &Preferences::changed, receiver, changed);
        if (usage_)
            connect(usage_.get(), &UsageTelemetry::changed, receiver, std::move(changed));
    };
    return sources;
}

SettingsWindowController& AppModel::settingsWindow()
{
    // Built on the first call and kept, so later calls return the same window with its state. The
    // functions below capture this model and ask it at the time of the call, so the window sees
    // present values rather than those of the day it was built.
    if (!settingsWindow_) {
        auto* notifier = new SettingsNotifier(this);
        connect(modes_.get(), &BreakModes::changed, notifier, &SettingsNotifier::modesChanged);
        connect(accessibility_.get(), &AccessibilityOptions::changed, notifier, &SettingsNotifier::displayOptionsChanged);
        SettingsContext context;
        context.preferences = preferences_.get();
        context.reminderWords = [this] { return modes_->reminderWords(); };
        context.displayOptions = [this] { return accessibility_->current(); };
        context.updatesSearchWords = &Edition::updatesSearchWords;
        context.updater = updates_.get();
        context.checkForUpdates = [this] { perform(AppCommand::edition(EditionAction::checkForUpdates)); };
        context.aboutSearchWords = &Edition::aboutSearchWords;
        context.telemetrySearchWords = &Edition::telemetrySearchWords;
        // The new view is handed over as a raw pointer, so whoever asks for it must give it an
        // owner.
        context.makeModeSettings = [this] { return new ModeSettingsView(*modes_, *this); };
        context.screenRecording = screenRecording_.get();
        context.openPrivacySettings = platform_.openPrivacySettings;
        context.canOpenPrivacySettings = platform_.hasPrivacySettings;
        context.effectShortcut = effectShortcut_.get();
        context.keyLayout = platform_.keyLayout.get();
        context.systemShortcuts = platform_.systemShortcuts.get();
        context.hasScreenWithoutNotch = [this] { return hasScreenWithoutNotch_; };
        context.schedule = platform_.schedule;
        context.notifier = notifier;
        context.loginItem = platform_.loginItem.get();
        PaneServices& services = context.services;
        services.perform = [this](const AppCommand& command) { perform(command); };
        services.chime = &alerts_->chime();
        services.clock = clock_;
        services.stats = stats_.get();
        services.notificationAccess = [this] { return alerts_->access(); };
        services.refreshNotificationAccess = [this] { alerts_->refreshAccess(); };
        services.watchNotificationAccess = [this](QObject* receiver, std::function<void()> changed) {
            connect(alerts_.get(), &Alerts::accessChanged, receiver, std::move(changed));
        };
        // Preferences and modes are separate objects, so a full reset has to reach both.
        services.resetSettings = [this] {
            preferences_->reset();
            modes_->reset();
        };
        services.makeAboutRows = [] { return Edition::makeAboutRows(); };
        // Relies on the order of the About rows: the first one must be there and must be the
        // privacy policy, since front() has no answer for an empty list.
        services.privacyPolicy = Edition::aboutRows().front().destination;
#ifdef QUILLET_BUILD
        services.build = QStringLiteral(QUILLET_BUILD);
#endif
        // The pane stays empty while the telemetry collects nothing.
        if (usage_->canCollect()) {
            // The three functions read, set and erase, in that order. A missing key reads as on,
            // because the default is true. Switching on stores the choice and then activates;
            // switching off only stores it.
            services.usage = UsageSharing {
                [this] { return defaults_->value(QStringLiteral("usageSharing"), true).toBool(); },
                [this](bool on) {
                    defaults_->setValue(QStringLiteral("usageSharing"), on);
                    defaults_->sync();
                    if (on)
                        usage_->activate();
                },
                [this] { usage_->erase(); },
            };
        }
        // The context is moved away here, so anything the window needs must be set above this
        // line.
        settingsWindow_ = std::make_unique<SettingsWindowController>(std::move(context));
        // The pictures move only while some of the window can be seen. The
        // visibility goes with the ticker, which belongs to the window, and
        // is let go only after the ticker's own destructor.
        QWidget* window = settingsWindow_->window();
        if (platform_.windowVisibility) {
            std::shared_ptr<WindowVisibility> visibility = platform_.windowVisibility(window->windowHandle());
            auto* ticker = new PreviewTicker(window, *visibility);
            connect(ticker, &QObject::destroyed, ticker, [visibility] {});
        }
    }
    return *settingsWindow_;
}

ScreenRecordingPrompt& AppModel::screenRecordingPrompt()
{
    if (!screenRecordingPrompt_) {
        // A command the prompt sends after the model is gone is dropped, because the QPointer has
        // turned null by then.
        QPointer<AppModel> self(this);
        ScreenRecordingPrompt::Actions actions;
        actions.perform = [self](const AppCommand& command) {
            if (self)
                self->perform(command);
        };
        actions.openPrivacySettings = platform_.openPrivacySettings;
        screenRecordingPrompt_ = std::make_unique<ScreenRecordingPrompt>(*screenRecording_, std::move(actions));
    }
    return *screenRecordingPrompt_;
}

WelcomeWindow& AppModel::welcomeWindow()
{
    if (!welcomeWindow_) {
        QPointer<AppModel> self(this);
        WelcomeSources sources;
        // The sources that return something capture the model directly, as they have nothing to
        // return without it; only perform goes through the guarded pointer.
        sources.plan = [this] { return makePlan(); };
        sources.phase = [this] { return timer_->engine().phase(); };
        sources.displayOptions = [this] { return accessibility_->current(); };
        sources.perform = [self](const AppCommand& command) {
            if (self)
                self->perform(command);
        };
        sources.screenRecording = screenRecording_.get();
        sources.loginItem = platform_.loginItem.get();
        sources.hasPrivacySettings = platform_.hasPrivacySettings;
        sources.openPrivacySettings = platform_.openPrivacySettings;
        // One function is joined to four signals, so the first three connections copy it and the
        // last moves it. A further connection has to go before the last one, or it would get an
        // emptied function.
        sources.watch = [this](QObject* receiver, std::function<void()> changed) {
            connect(timer_.get(), &TimerController::changed, receiver, changed);
            connect(modes_.get(), &BreakModes::changed, receiver, changed);
            connect(preferences_.get(), &Preferences::changed, receiver, changed);
            connect(accessibility_.get(), &AccessibilityOptions::changed, receiver, std::move(changed));
        };
        welcomeWindow_ = std::make_unique<WelcomeWindow>(std::move(sources));
    }
    return *welcomeWindow_;
}

std::optional<int> AppModel::settingsWindowDisplay()
{
    // Asking has a side effect: the settings window is built if it does not exist yet.
    const QWidget* window = settingsWindow().window();
    if (!window)
        return std::nullopt;
    std::optional<std::uint32_t> display;
    // A platform hook decides alone, even when it answers nothing. Without one, a window that is
    // hidden or has no native handle is on no display.
    if (platform_.windowDisplay) {
        display = platform_.windowDisplay(window);
    } else if (window->isVisible() && window->windowHandle()) {
        display = displayOf(window->windowHandle()->screen(), *platform_.screens);
    }
    if (!display)
        return std::nullopt;
    return int(*display);
}

// Tries the display of the window with the focus, then falls back to the first screen the platform
// reports; the answer is empty only when there are no screens. When the hook is set, Qt's focus
// window is not asked, even if the hook finds nothing.
std::optional<std::uint32_t> AppModel::mainDisplay() const
{
    if (platform_.keyWindowDisplay) {
        if (auto display = platform_.keyWindowDisplay())
            return display;
    } else if (QWindow* key = QGuiApplication::focusWindow()) {
        if (auto display = displayOf(key->screen(), *platform_.screens))
            return display;
    }
    const auto screens = platform_.screens->screens();
    if (screens.empty())
        return std::nullopt;
    return screens.front().displayId;
}

bool AppModel::needsScreenRecording(ScreenEffect effect)
{
    // The namespace is spelled out to reach the free function; the bare name would find this
    // method and call itself without end.
    if (!quillet::needsScreenRecording(effect))
        return false;
    // The status is read again first, so a permission given or taken since the last look counts.
    // Effects that need no recording never get this far.
    screenRecording_->refresh();
    return screenRecording_->status() != ScreenRecordingStatus::allowed;
}

void AppModel::handleTimerEvents(const FocusEvents& events) { fanOut_->handleTimerEvents(events); }

void AppModel::handleSystemChange(TimerController::SystemChange change) { fanOut_->handleSystemChange(change); }

bool AppModel::isQuiet() const
{
    // Camera or microphone alone is enough. Until smartPause_ has been made the answer is false.
    return smartPause_ && (smartPause_->camera() || smartPause_->microphone());
}

bool AppModel::isFocusRunning() const
{
    const FocusEngine& engine = timer_->engine();
    if (!engine.isRunning())
        return false;
    const FocusPhase phase = engine.phase();
    // In Pomodoro the focus phase counts; in the other modes the two breaks count instead, so a
    // reminder timer running in its focus phase gives false.
    if (isPomodoro())
        return phase == FocusPhase::focus;
    return phase == FocusPhase::shortBreak || phase == FocusPhase::longBreak;
}

void AppModel::askEnded(bool saved)
{
    // On the next turn, once the note has finished closing.
    QMetaObject::invokeMethod(
        this,
        [this, saved] {
            // Read on the later turn and not when the note ended, because the timer may have moved
            // on in between. Only a focus phase that is done and still waiting is carried on.
            const FocusEngine& engine = timer_->engine();
            if (engine.phase() != FocusPhase::focus || !engine.isDone())
                return;
            // A saved note goes on even with auto-start off; a note that ended unsaved goes on
            // only with auto-start on.
            if (saved || makePlan().autoStartNext)
                perform(AppCommand::plain(AppCommand::Kind::start));
        },
        Qt::QueuedConnection);
}

void AppModel::watchKeyboard()
{
    // The connection is kept so the destructor can cut it before the services go.
    keyboardWatch_ = connect(breadcrumb_.get(), &Breadcrumb::changed, this,
        [this] { keyboardChanged(breadcrumb_->hasKeyboard()); });
    // The signal tells only of later changes, so the present state is applied once by hand.
    keyboardChanged(breadcrumb_->hasKeyboard());
}

void AppModel::keyboardChanged(bool hasKeyboard)
{
    EffectStage& stage = effects_->stage();
    // Breadcrumb::changed leads here whatever it was sent for, so an unchanged answer ends here
    // and Escape is updated only when the keyboard changes hands.
    if (hasKeyboard == stage.ownsKeyboard)
        return;
    // Esc belongs to the note's text field while it types.
    stage.ownsKeyboard = hasKeyboard;
    stage.updateEscape();
}

void AppModel::removeDeliveredNotifications() { alerts_->removeAllDelivered(); }

void AppModel::terminate()
{
    // A platform hook replaces the quit entirely; the queued call below is then not made.
    if (platform_.terminate) {
        platform_.terminate();
        return;
    }
    // Asked from inside a command; the quit runs once the command is done.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// Asks the planner for a schedule with nothing to come and has the alerts carry out what it
// answers.
void AppModel::withdrawPendingNotification() { alerts_->perform(alerts_->planner().schedule(std::nullopt)); }

void AppModel::waitForTimerSaves() { timer_->saveQueue().sync(); }

void AppModel::finishStatsWrites() { stats_->finishWrites(); }

// Deals with the pending banner first, then the timer's saves, then the stats. terminate() runs
// none of these steps itself.
void AppModel::prepareToQuit()
{
    withdrawPendingNotification();
    waitForTimerSaves();
    finishStatsWrites();
}

} // namespace quillet
