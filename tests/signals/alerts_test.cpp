// Phase-end alerts driven by a real timer on a manual schedule: the timer's
// wake and the banners' waits run on one clock, in deadline order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "preferences/preferences.h"
#include "core/chime_sound.h"
#include "core/in_memory_timer_state_store.h"
#include "core/warped_clock.h"
#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_notifications.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "signals/alerts.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;
using C = TimerController::SystemChange;

// The timer's wake as a wait on the manual schedule. `lateness` makes it fire
// after a banner due at the same instant.
class ScheduledWake final : public WakeTimer {
public:
    explicit ScheduledWake(ManualSchedule& schedule)
        : schedule_(schedule)
    {
    }
    Duration now() const override { return schedule_.clock()->now(); }
    void arm(Duration at, Duration tolerance) override
    {
        // A deadline that has passed counts as zero and never gives a negative wait. The lateness
        // is added after that, so a deadline 5 s ago with a lateness of 60 ms fires after 60 ms.
        const Duration delay = std::max(at - now(), Duration::zero()) + lateness;
        // onFire is looked up when the wait ends, so it may be set after arm(). The task is a
        // member because its callback uses this object.
        task_ = Task::start(schedule_.schedule(), delay, tolerance, [this] {
            if (onFire)
                onFire();
        });
    }
    void cancel() override { task_.cancel(); }
    bool isArmed() const override { return task_.pending(); }

    // Read by arm(), so a change affects the next wait and not one that is already running.
    Duration lateness;

private:
    // A reference, so the schedule has to outlive the timer controller that owns this object. The
    // rig declares it earlier for that.
    ManualSchedule& schedule_;
    Task task_;
};

// Tests name just the fields they change. Designated initializers must follow the order of
// declaration, so moving a field here can break their calls.
struct Options {
    int focusMinutes = 25;
    int breakMinutes = 5;
    bool autoStart = false;
    // False empties the fake server before Alerts is built, so access is already denied at launch.
    bool serverUp = true;
    // The engine's clock runs this many times faster; 1 is the plain clock.
    double warp = 1.0;
    Duration wakeLateness = Duration::zero();
};

// Joins a real TimerController and a real Alerts over one manual schedule, with fakes for the
// platform. The order of the members matters: they are destroyed from the bottom up, so alerts
// goes first, while the timer, server, sound and preferences it was given still exist.
class AlertsRig {
public:
    explicit AlertsRig(Options options = {})
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
        preferences = std::make_unique<Preferences>(*settings);
        // Only the engine gets the warped clock. The wake timer and the alerts stay on the plain
        // one, so a wait has to be converted from engine time to schedule time.
        FocusClockPtr engineClock = schedule.clock();
        if (options.warp != 1.0) {
            warped = std::make_shared<WarpedClock>(schedule.clock(), options.warp);
            engineClock = warped;
        }
        auto wakeTimer = std::make_unique<ScheduledWake>(schedule);
        wakeTimer->lateness = options.wakeLateness;
        // Taken before the move below hands the object to the timer. This pointer and `events` are
        // valid for as long as the timer lives.
        wake = wakeTimer.get();
        auto systemEvents = std::make_unique<FakeSystemEvents>();
        events = systemEvents.get();
        TimerController::PlanSettings plan;
        plan.focusMinutes = options.focusMinutes;
        plan.breakMinutes = options.breakMinutes;
        plan.autoStartNext = options.autoStart;
        timer = std::make_unique<TimerController>(engineClock, std::make_shared<InMemoryTimerStateStore>(),
            TimerController::makeFocusPlan(plan, std::nullopt), std::move(wakeTimer), std::move(systemEvents),
            std::make_unique<FakeActivity>());
        // Gives the fake player a file for each chime, named the way the tests expect it in
        // `played`.
        for (const auto& id : ChimeSound::allIDs())
            sound.files.insert("QuilletChime-" + id + ".wav");
        if (!options.serverUp)
            server.server.reset();
        // The two callbacks read the rig's members at the time of the call, so a test may change
        // `quiet` or `words` after the rig is built.
        alerts = std::make_unique<Alerts>(
            *preferences, *timer, server, sound, schedule.clock(), schedule.schedule(), [this] { return quiet; },
            [this] { return words; });
        // Draws index 0 each time, which makes a random pick the first entry of the bag: piano
        // from piano, knock, bubble.
        alerts->random = [](std::size_t) { return std::size_t(0); };
        // As the app model wires them: the batch reaches the alerts after the
        // timer has published its revision.
        timer->onChange = [this](const FocusEvents& e) { alerts->handleEvents(e); };
        timer->onSystemChange = [this](C change) { alerts->systemChanged(change); };
        // Comes after both callbacks are set, so a system change has somewhere to go from the
        // start.
        timer->startObserving();
        drain();
    }

    ~AlertsRig()
    {
        // The alerts are destroyed before the timer, so the batch callback into them is cut first.
        timer->onChange = nullptr;
        timer->saveQueue().sync();
    }

    // One event may queue another, so several passes are made to give those a turn as well.
    static void drain()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Waits that fall due run inside the first call and the event loop turns after the whole step.
    // Two short steps therefore let queued work run in between, which one long step does not.
    void advance(Duration by)
    {
        schedule.advance(by);
        drain();
    }
    void perform(FocusCommand command)
    {
        timer->perform(command);
        drain();
    }
    // Runs to the running phase's end and a little past it.
    void finishPhase()
    {
        // remaining() is engine time. With a warp of 60, the 1500 s of a focus are 25 s on the
        // schedule. The extra 200 ms also cover a wake that comes 60 ms late. The factor must not
        // be 0 here, since it is the divisor.
        const Duration left = timer->engine().remaining();
        advance(
            (warped ? Duration::fromSeconds(left.toSeconds() / warped->factor()) : left) + Duration::milliseconds(200));
    }

    std::vector<std::string> shownTitles() const
    {
        std::vector<std::string> out;
        for (const auto& p : server.posted)
            out.push_back(p.content.title);
        return out;
    }
    std::vector<QString> soundLines() const { return log.messages(QStringLiteral("sound")); }
    // The chime lines and banner lines only, in order.
    std::vector<std::string> alertLines() const
    {
        std::vector<std::string> out;
        for (const QString& line : soundLines())
            if (line.startsWith(QStringLiteral("Banner ")) || line.startsWith(QStringLiteral("Chime ")))
                out.push_back(line.toStdString());
        return out;
    }

    // The first member, so it already captures what the constructor logs, such as the access line
    // at launch.
    LogCapture log;
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Preferences> preferences;
    ManualSchedule schedule;
    std::shared_ptr<WarpedClock> warped;
    ScheduledWake* wake = nullptr;
    FakeSystemEvents* events = nullptr;
    std::unique_ptr<TimerController> timer;
    FakeNotifications server;
    FakeSoundPlayer sound;
    // Alerts asks for this through a callback and is not told when it changes; a test that flips
    // it during a phase calls quietChanged().
    bool quiet = false;
    std::optional<ReminderWords> words;
    std::unique_ptr<Alerts> alerts;
};

// Follows one focus and one break with autoStart on, from the first banner to the second.
TEST(Alerts, AFocusRoundHandsOverItsBannerChimesAtTheMarkAndHandsOverTheBreak)
{
    AlertsRig rig({.autoStart = true});
    EXPECT_EQ(rig.alerts->access(), NotificationAccess::allowed(true));
    EXPECT_THAT(rig.soundLines(), ElementsAre("Notification access: allowed(sound: true)"));

    rig.log.clear();
    rig.perform(FocusCommand::start);
    ASSERT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
    // Kept to show further down that the break gets an ID of its own.
    const std::string focusID = rig.alerts->notifications().pendingIDs()[0];
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^phase-end-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(QString::fromStdString(focusID))
            .hasMatch())
        << focusID;
    EXPECT_EQ(rig.alerts->waitingID(), focusID);
    EXPECT_THAT(rig.alertLines(), ElementsAre("Banner focusDone in 1500.0 s, chime true, sound quillet"));

    // The chime mark lies 5 s before the end of the 1500 s: silence at 1494 s, the chime at 1495
    // s.
    rig.advance(Duration::seconds(1494));
    EXPECT_TRUE(rig.sound.played.empty());
    rig.advance(Duration::seconds(1));
    EXPECT_THAT(rig.sound.played, ElementsAre("QuilletChime-quillet.wav"));

    rig.finishPhase();
    // The banner came by itself, with no second chime; the break's is waiting.
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
    EXPECT_EQ(rig.server.posted[0].content.body, "Time for a break.");
    EXPECT_EQ(rig.server.posted[0].content.thread, "timer");
    // Still the one from the mark. The focus end must not play another.
    EXPECT_EQ(rig.sound.played.size(), 1u);
    ASSERT_EQ(rig.timer->engine().phase(), FocusPhase::shortBreak);
    ASSERT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
    EXPECT_NE(rig.alerts->notifications().pendingIDs()[0], focusID);
    EXPECT_THAT(rig.alertLines(),
        ElementsAre("Banner focusDone in 1500.0 s, chime true, sound quillet",
            "Chime quillet played by the app at the end", "Banner breakOver in 300.0 s, chime true, sound quillet"));

    // A break has no chime mark: its chime sounds at its end with the banner.
    rig.finishPhase();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done", "Break over"));
    EXPECT_EQ(rig.server.posted[1].content.body, "Time to focus.");
    // One chime at the focus mark and one at the end of the break.
    EXPECT_EQ(rig.sound.played.size(), 2u);
}

TEST(Alerts, OnePhaseEndGivesOneBannerWhicheverWaitFiresFirst)
{
    // The engine's wake and the banner's wait aim at the same instant; with
    // the wake first, the next phase's banner is handed over before the
    // finished one's wait has fired.
    for (const Duration lateness : {Duration::zero(), Duration::milliseconds(60)}) {
        // With no lateness the wake and the banner's wait are due together; with 60 ms the
        // banner's wait is clearly first. Both orders must give the same four banners.
        AlertsRig rig({.focusMinutes = 5, .breakMinutes = 1, .autoStart = true, .wakeLateness = lateness});
        rig.perform(FocusCommand::start);
        for (int phase = 0; phase < 4; ++phase)
            rig.finishPhase();
        EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done", "Break over", "Focus done", "Break over"))
            << lateness.toSeconds();
        // Four phases are over and the third focus is running, so the one banner left is its own.
        EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
        // This wording belongs to a banner posted by the phase end itself. Seeing it here would
        // mean that the end found no alert waiting although one had been handed over.
        for (const QString& line : rig.soundLines())
            EXPECT_FALSE(line.contains(QStringLiteral("nothing was waiting"))) << line.toStdString();
    }
}

TEST(Alerts, TheWatcherSeesABatchOnlyAfterItWasHandled)
{
    AlertsRig rig({.focusMinutes = 5, .autoStart = true});
    rig.perform(FocusCommand::start);
    // The timer publishes its revision before it hands the batch on; a
    // watcher that ran in between would take the break for the waiting alert.
    int changes = 0;
    // The lambda runs straight from the signal, before onChange passes the batch on. The engine
    // has moved on by then, but the planner must still hold the focus alert.
    auto connection = QObject::connect(rig.timer.get(), &TimerController::changed, [&] {
        ++changes;
        ASSERT_TRUE(rig.alerts->planner().scheduled);
        EXPECT_EQ(rig.alerts->planner().scheduled->kind, AlertKind::focusDone);
    });
    rig.finishPhase();
    // Disconnected before the break ends, because the waiting alert is then breakOver and the
    // check in the lambda would fail.
    QObject::disconnect(connection);
    EXPECT_GE(changes, 1);
    rig.finishPhase();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done", "Break over"));
    EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
}

TEST(Alerts, ARandomChimeIsPickedOnceAndStoredWhenItsAlertFires)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.preferences->setChimeRandom(true);
    // The fixed draw takes the first entry, so piano is the expected pick throughout this test.
    rig.preferences->setChimeBag({"piano", "knock", "bubble"});
    rig.preferences->setLastChime(std::string("watch"));
    AlertsRig::drain();
    rig.perform(FocusCommand::start);
    ASSERT_TRUE(rig.alerts->planner().scheduled);
    EXPECT_EQ(rig.alerts->planner().scheduled->sound, "piano");
    // Skipping hands the same pick on.
    rig.perform(FocusCommand::skip);
    rig.perform(FocusCommand::start);
    ASSERT_TRUE(rig.alerts->planner().scheduled);
    EXPECT_EQ(rig.alerts->planner().scheduled->kind, AlertKind::breakOver);
    EXPECT_EQ(rig.alerts->planner().scheduled->sound, "piano");
    // Two alerts have been handed over with piano, but none has fired, so the bag still holds all
    // three.
    EXPECT_EQ(rig.preferences->chimeBag(), (std::vector<std::string> {"piano", "knock", "bubble"}));

    // The end of the break is where the pick is stored: piano leaves the bag and becomes the last
    // chime.
    rig.finishPhase();
    EXPECT_THAT(rig.sound.played, ElementsAre("QuilletChime-piano.wav"));
    EXPECT_EQ(rig.preferences->chimeBag(), (std::vector<std::string> {"knock", "bubble"}));
    EXPECT_EQ(rig.preferences->lastChime(), std::optional<std::string>("piano"));
    EXPECT_FALSE(rig.alerts->pendingDraw());
}

TEST(Alerts, TheChimeMarkCommitsNothing)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.preferences->setChimeRandom(true);
    rig.preferences->setChimeBag({"knock", "bubble"});
    AlertsRig::drain();
    rig.perform(FocusCommand::start);
    // A focus of 300 s has its mark at 295 s, so at 296 s the chime has sounded while the phase is
    // still running.
    rig.advance(Duration::seconds(296));
    EXPECT_THAT(rig.sound.played, ElementsAre("QuilletChime-knock.wav"));
    EXPECT_EQ(rig.preferences->chimeBag(), (std::vector<std::string> {"knock", "bubble"}));
    // The phase end takes knock out of the bag without playing it a second time.
    rig.finishPhase();
    EXPECT_EQ(rig.sound.played.size(), 1u);
    EXPECT_EQ(rig.preferences->chimeBag(), (std::vector<std::string> {"bubble"}));
    EXPECT_EQ(rig.preferences->lastChime(), std::optional<std::string>("knock"));
}

TEST(Alerts, WithoutANotificationServerOnlyTheChimesSound)
{
    AlertsRig rig({.focusMinutes = 5, .breakMinutes = 1, .autoStart = true, .serverUp = false});
    EXPECT_EQ(rig.alerts->access(), NotificationAccess::denied());
    rig.perform(FocusCommand::start);
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
    // Exactly the mark of a 300 s focus. No banner is waiting, so the sound comes from the app
    // alone.
    rig.advance(Duration::seconds(295));
    EXPECT_EQ(rig.sound.played.size(), 1u); // at the chime mark
    rig.finishPhase();
    EXPECT_EQ(rig.sound.played.size(), 1u);
    rig.finishPhase();
    EXPECT_EQ(rig.sound.played.size(), 2u); // the break's, at its end
    EXPECT_TRUE(rig.server.posted.empty());
    // One question at launch and three starts: the focus, the break and the focus that follows it.
    EXPECT_EQ(rig.server.questions, 4); // at launch and at each phase start
}

TEST(Alerts, BannersWithoutAnyChimeWhenSoundIsOffOrACallGoesOn)
{
    struct Row {
        const char* name;
        // Applied to a finished rig before the focus starts, so the first banner is already
        // planned under the new condition.
        std::function<void(AlertsRig&)> setUp;
    };
    const std::vector<Row> rows {
        {"the banners' sound is off",
            [](AlertsRig& r) {
                // The server's answers are held, so no read overrides it.
                r.server.holdQuestions = true;
                r.alerts->setAccess(NotificationAccess::allowed(false));
            }},
        {"the sound setting is off", [](AlertsRig& r) { r.preferences->setSoundEnabled(false); }},
        {"a call goes on", [](AlertsRig& r) { r.quiet = true; }},
    };
    for (const Row& row : rows) {
        AlertsRig rig({.focusMinutes = 5, .breakMinutes = 1, .autoStart = true});
        row.setUp(rig);
        AlertsRig::drain();
        rig.perform(FocusCommand::start);
        rig.finishPhase();
        rig.finishPhase();
        EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done", "Break over")) << row.name;
        EXPECT_TRUE(rig.sound.played.empty()) << row.name;
        // The banner is handed over without a chime from the beginning; it is not muted later, at
        // its end.
        EXPECT_EQ(rig.alertLines()[0], "Banner focusDone in 300.0 s, chime false, sound quillet") << row.name;
    }
}

TEST(Alerts, ACallThatStartsReplacesTheWaitingBannerWithASilentOne)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    const auto first = rig.alerts->waitingID();
    rig.quiet = true;
    // `quiet` is a plain variable, so the alerts have to be told to look at it again.
    rig.alerts->quietChanged();
    AlertsRig::drain();
    ASSERT_TRUE(rig.alerts->planner().scheduled);
    EXPECT_FALSE(rig.alerts->planner().scheduled->chime);
    // A waiting banner is not edited in place: it is withdrawn and a silent one is handed over
    // under a new ID. The count of 1 below shows that the old one is gone.
    EXPECT_NE(rig.alerts->waitingID(), first);
    EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
    rig.finishPhase();
    EXPECT_TRUE(rig.sound.played.empty());
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
}

TEST(Alerts, APhaseEndWithNothingWaitingPostsItsBannerAtOnce)
{
    AlertsRig rig({.focusMinutes = 5, .breakMinutes = 1, .autoStart = true});
    rig.perform(FocusCommand::start);
    rig.advance(Duration::seconds(10));
    // Going to sleep withdraws the waiting banner, so the phase end found at the wake has none to
    // rely on.
    rig.events->sendWillSleep();
    AlertsRig::drain();
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
    // Asleep past the end, but not so long that the round counts as missed.
    rig.schedule.clock()->advance(Duration::seconds(400));
    // The clock stands at 410 s, 110 s past the end of the 300 s focus. The sleep began at 10 s,
    // long before the mark at 295 s, so no chime has sounded yet and the banner posted now brings
    // one.
    rig.events->sendDidWake();
    AlertsRig::drain();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
    EXPECT_THAT(rig.sound.played, ElementsAre("QuilletChime-quillet.wav"));
    EXPECT_THAT(rig.alertLines(),
        ElementsAre("Banner focusDone in 300.0 s, chime true, sound quillet",
            "Banner focusDone now (nothing was waiting), chime true, sound quillet",
            // The break's banner, then handed over afresh by the wake.
            "Banner breakOver in 60.0 s, chime true, sound quillet",
            "Banner breakOver in 60.0 s, chime true, sound quillet"));
}

TEST(Alerts, AfterTheChimeMarkABannerPostedNowComesWithoutAChime)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    // 2 s past the mark at 295 s, so the chime has been played and the planner remembers it.
    rig.advance(Duration::seconds(297));
    EXPECT_EQ(rig.sound.played.size(), 1u);
    rig.events->sendWillSleep();
    // Moves the clock to 327 s, past the end at 300 s, while the banner is withdrawn.
    rig.schedule.clock()->advance(Duration::seconds(30));
    rig.events->sendDidWake();
    AlertsRig::drain();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
    EXPECT_EQ(rig.sound.played.size(), 1u);
    // The chime is false because the mark has already sounded; otherwise one focus would be heard
    // twice.
    EXPECT_TRUE(rig.log.contains("sound", "Banner focusDone now (nothing was waiting), chime false, sound quillet"));
}

TEST(Alerts, AMissedFocusAnnouncesNothing)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    rig.events->sendWillSleep();
    // Half an hour asleep on a round of 5 minutes counts as missed, unlike the 400 s in the test
    // further up.
    rig.schedule.clock()->advance(Duration::minutes(30));
    rig.events->sendDidWake();
    AlertsRig::drain();
    // Time goes on after the wake to show that no banner or chime follows late.
    rig.advance(Duration::minutes(5));
    EXPECT_TRUE(rig.server.posted.empty());
    EXPECT_TRUE(rig.sound.played.empty());
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
}

TEST(Alerts, PauseWithdrawsAndResumeHandsOverANewBanner)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    const auto first = rig.alerts->waitingID();
    rig.advance(Duration::seconds(20));
    rig.perform(FocusCommand::pause);
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
    // Both views must agree: no banner is pending and no ID is kept as the waiting one.
    EXPECT_FALSE(rig.alerts->waitingID());
    rig.advance(Duration::seconds(100));
    rig.perform(FocusCommand::resume);
    ASSERT_TRUE(rig.alerts->waitingID());
    EXPECT_NE(rig.alerts->waitingID(), first);
    // 20 s ran before the pause, so 280 s are left. The resume comes at 120 s on the clock, which
    // puts the new end at 400 s.
    EXPECT_EQ(rig.alerts->planner().scheduled->deadline, Duration::seconds(400));
    EXPECT_TRUE(rig.log.contains("sound", "Banner focusDone in 280.0 s, chime true, sound quillet"));
    // Reaches 399 s, well past the first deadline of 300 s and 1 s short of the new one. A banner
    // here would be the old one.
    rig.advance(Duration::seconds(279));
    EXPECT_TRUE(rig.server.posted.empty());
    rig.finishPhase();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
}

TEST(Alerts, SkippingFiresNothingAndKeepsTheRandomPickForTheNextPhase)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.preferences->setChimeRandom(true);
    rig.preferences->setChimeBag({"bubble", "knock"});
    AlertsRig::drain();
    rig.perform(FocusCommand::start);
    const auto focusID = rig.alerts->waitingID();
    rig.perform(FocusCommand::skip);
    // Long enough to catch a late banner from the skipped focus, but the break has not ended yet.
    rig.advance(Duration::minutes(1));
    EXPECT_TRUE(rig.server.posted.empty());
    EXPECT_TRUE(rig.sound.played.empty());
    // The break runs at once and gets its own banner, with the same pick.
    EXPECT_THAT(rig.alerts->notifications().pendingIDs(), ElementsAre(*rig.alerts->waitingID()));
    EXPECT_NE(rig.alerts->waitingID(), focusID);
    EXPECT_EQ(rig.alerts->planner().scheduled->sound, "bubble");
    // Nothing has fired, so bubble is still in the bag although two alerts have carried it.
    EXPECT_EQ(rig.preferences->chimeBag(), (std::vector<std::string> {"bubble", "knock"}));
}

TEST(Alerts, WakeAndClockChangesHandOverAValidBannerAgainUnlessItIsDueWithinASecond)
{
    for (const C change : {C::woke, C::clockChanged}) {
        AlertsRig rig({.focusMinutes = 5});
        rig.perform(FocusCommand::start);
        // 30 of the 300 s are gone, which gives the 270.0 s in the log line below.
        rig.advance(Duration::seconds(30));
        const auto first = rig.alerts->waitingID();
        if (change == C::woke)
            rig.events->sendDidWake();
        else
            rig.events->sendClockChanged();
        AlertsRig::drain();
        // The deadline is unchanged, yet the banner is handed over again under a new ID, since its
        // wait was set before the wake or the clock change.
        EXPECT_NE(rig.alerts->waitingID(), first);
        EXPECT_TRUE(rig.log.contains("sound", "Banner focusDone in 270.0 s, chime true, sound quillet"));
        EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);

        // Now at 299.1 s, so 0.9 s are left. A banner this close stays as it is, and its ID must
        // not change.
        rig.advance(Duration::milliseconds(269100));
        const auto second = rig.alerts->waitingID();
        rig.alerts->systemChanged(change);
        EXPECT_EQ(rig.alerts->waitingID(), second);
        rig.finishPhase();
        EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
    }
}

TEST(Alerts, SleepWithdrawsAndScreenChangesDoNothing)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    // Sent straight to the alerts, past the timer, so the engine keeps running and just the
    // alerts' own reaction is tested.
    rig.alerts->systemChanged(C::screensSlept);
    rig.alerts->systemChanged(C::screensWoke);
    EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
    rig.alerts->systemChanged(C::willSleep);
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
    // The planner forgets the alert as well. If it kept it, a later phase end would count on a
    // banner that is gone.
    EXPECT_FALSE(rig.alerts->planner().scheduled);
}

TEST(Alerts, AWarpedClockShortensTheWaitAndAStillOneHandsNothingOver)
{
    {
        AlertsRig rig({.warp = 60});
        rig.perform(FocusCommand::start);
        // 25 minutes of engine time are 1500 s, and at 60 times the speed that is a wait of 25 s.
        EXPECT_TRUE(rig.log.contains("sound", "Banner focusDone in 25.0 s, chime true, sound quillet"));
        // The two steps lie on both sides of the 25 s: nothing at 24.9 s, the banner by 25.1 s.
        rig.advance(Duration::milliseconds(24900));
        EXPECT_TRUE(rig.server.posted.empty());
        rig.advance(Duration::milliseconds(200));
        EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
    }
    {
        AlertsRig rig({.warp = 60});
        rig.perform(FocusCommand::start);
        // With a factor of 0 engine time stands still and the end is never reached, so the banner
        // is withdrawn and none takes its place.
        rig.warped->setFactor(0);
        rig.alerts->systemChanged(C::clockChanged);
        EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
        EXPECT_FALSE(rig.alerts->planner().scheduled);
    }
}

TEST(Alerts, ABannerDueAlreadyWaitsATenthOfASecond)
{
    AlertsRig rig;
    // Given directly to perform(), past the planner, with a deadline 5 s before the clock's start.
    rig.alerts->perform({AlertAction::schedule({AlertKind::breakOver, Duration::seconds(-5), false, "knock"})});
    // The log gives the distance to the deadline, held at 0, while the wait itself is 100 ms:
    // nothing at 99 ms, posted by 101 ms.
    EXPECT_TRUE(rig.log.contains("sound", "Banner breakOver in 0.0 s, chime false, sound knock"));
    rig.advance(Duration::milliseconds(99));
    EXPECT_TRUE(rig.server.posted.empty());
    rig.advance(Duration::milliseconds(2));
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Break over"));
}

TEST(Alerts, AnEmptyBatchOnlyReconcilesTheWaitingBanner)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    const int questions = rig.server.questions;
    rig.log.clear();
    rig.alerts->handleEvents({});
    AlertsRig::drain();
    EXPECT_TRUE(rig.alertLines().empty());
    // The server is asked at phase starts, and an empty batch has none.
    EXPECT_EQ(rig.server.questions, questions);
    rig.preferences->setSoundEnabled(false);
    // The alert wanted now has no chime and differs from the waiting one, so an empty batch is
    // enough to exchange them.
    rig.alerts->handleEvents({});
    EXPECT_THAT(rig.alertLines(), ElementsAre("Banner focusDone in 300.0 s, chime false, sound quillet"));
    EXPECT_TRUE(rig.sound.played.empty());
}

TEST(Alerts, AFailedBannerIsNotCountedAsWaiting)
{
    // The banner's wait fires just before the timer's and its post fails.
    AlertsRig rig({.focusMinutes = 5, .wakeLateness = Duration::milliseconds(60)});
    rig.perform(FocusCommand::start);
    const auto failed = rig.alerts->waitingID();
    rig.server.failing = NotificationFailure {NotificationError::refused, "too many banners"};
    // 300.01 s falls between the banner's wait at 300 s and the timer's wake at 300.06 s. The post
    // has failed, but for the timer the focus is still running.
    rig.advance(Duration::milliseconds(300010));
    EXPECT_TRUE(rig.log.contains("sound", "Notification not set up: too many banners"));
    // Holding on to the failed ID would make the phase end believe that its banner had come.
    EXPECT_NE(rig.alerts->waitingID(), failed);
    rig.server.failing.reset();
    rig.finishPhase();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
}

TEST(Alerts, ABannerThatFailsAtTheEndIsPostedAgainByThePhaseEnd)
{
    AlertsRig rig({.focusMinutes = 5, .wakeLateness = Duration::milliseconds(60)});
    rig.perform(FocusCommand::start);
    // Past the mark at 295 s, so the chime has already sounded.
    rig.advance(Duration::seconds(299));
    rig.server.failing = NotificationFailure {NotificationError::refused, "too many banners"};
    // No turn of the event loop in between, so no watcher hands it over again.
    rig.schedule.advance(Duration::milliseconds(1010));
    EXPECT_TRUE(rig.log.contains("sound", "Notification not set up: too many banners"));
    rig.server.failing.reset();
    // Goes from 300.01 s to 300.11 s and so past the late wake at 300.06 s. The phase end finds
    // nothing waiting and posts the banner itself.
    rig.schedule.advance(Duration::milliseconds(100));
    AlertsRig::drain();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Focus done"));
    EXPECT_TRUE(rig.log.contains("sound", "Banner focusDone now (nothing was waiting), chime false, sound quillet"));
}

TEST(Alerts, QuittingWithdrawsTheWaitingBannerAndANewRunStartsClean)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    // The planner just returns the cancel action and forgets the alert; perform() is what
    // withdraws the banner. One without the other would leave the two out of step.
    rig.alerts->perform(rig.alerts->planner().schedule(std::nullopt));
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
    rig.advance(Duration::minutes(2));
    EXPECT_TRUE(rig.server.posted.empty());
}

TEST(Alerts, DeliveredBannersAreClosedOnRequest)
{
    AlertsRig rig({.focusMinutes = 5});
    rig.perform(FocusCommand::start);
    rig.finishPhase();
    ASSERT_EQ(rig.server.showing().size(), 1u);
    rig.alerts->removeAllDelivered();
    EXPECT_TRUE(rig.server.showing().empty());
}

TEST(Alerts, TheBreakReminderWordingReplacesThreeTexts)
{
    AlertsRig rig({.focusMinutes = 5, .breakMinutes = 1, .autoStart = true});
    ReminderWords words;
    words.breakTimeTitle = QStringLiteral("Time to rest");
    words.breakTimeBody = QStringLiteral("Look away from the screen.");
    words.backToWorkBody = QStringLiteral("Back to it.");
    // Set after the rig is built; the alerts get the words through their callback.
    rig.words = words;
    rig.perform(FocusCommand::start);
    rig.finishPhase();
    rig.finishPhase();
    ASSERT_EQ(rig.server.posted.size(), 2u);
    EXPECT_EQ(rig.server.posted[0].content.title, "Time to rest");
    EXPECT_EQ(rig.server.posted[0].content.body, "Look away from the screen.");
    // The words have no title for the end of a break, so the usual one stays while the body is
    // replaced.
    EXPECT_EQ(rig.server.posted[1].content.title, "Break over");
    EXPECT_EQ(rig.server.posted[1].content.body, "Back to it.");
}

TEST(Alerts, AccessIsReadAtEveryPhaseStartAndAChangeIsLoggedOnce)
{
    AlertsRig rig({.focusMinutes = 5, .breakMinutes = 1, .autoStart = true, .serverUp = false});
    int changes = 0;
    // Connected after launch, so the first reading of the access is not in the count.
    QObject::connect(rig.alerts.get(), &Alerts::accessChanged, [&] { ++changes; });
    rig.log.clear();
    // Access was denied before and still is. An unchanged answer gives neither a signal nor a log
    // line.
    rig.alerts->refreshAccess();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(rig.soundLines().empty());

    rig.perform(FocusCommand::start);
    // The server appears during the focus, but it is not asked again until the break starts. The
    // focus therefore ends without a banner, and the titles at the end of the test hold just the
    // break's.
    rig.server.server = NotificationServer {"dunst", "knopwob", "1.9.0", {"body"}};
    rig.finishPhase(); // the break's start reads the access again
    EXPECT_EQ(rig.alerts->access(), NotificationAccess::allowed(true));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(rig.log.contains("sound", "Notification access: allowed(sound: true)"));
    // Allowed during the running break: its banner is handed over at once.
    EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
    rig.finishPhase();
    EXPECT_THAT(rig.shownTitles(), ElementsAre("Break over"));
}

TEST(Alerts, AskingForAccessDuringAFocusGivesItItsBanner)
{
    AlertsRig rig({.focusMinutes = 5, .serverUp = false});
    rig.perform(FocusCommand::start);
    EXPECT_TRUE(rig.alerts->notifications().pendingIDs().empty());
    rig.server.server = NotificationServer {"fake", "quillet", "1", {}};
    // Asks in the middle of the phase instead of waiting for the next start, and the running focus
    // gets its banner at once.
    rig.alerts->askForAccess();
    AlertsRig::drain();
    EXPECT_TRUE(rig.log.contains("sound", "Notifications allowed"));
    EXPECT_EQ(rig.alerts->notifications().pendingIDs().size(), 1u);
}

TEST(Alerts, TryingTheChimeNeverRepeatsTheLastRandomOne)
{
    AlertsRig rig;
    // Neither a call nor the sound setting silences a chime that is tried on purpose.
    rig.quiet = true;
    rig.preferences->setSoundEnabled(false);
    rig.alerts->tryChime();
    EXPECT_THAT(rig.sound.played, ElementsAre("QuilletChime-quillet.wav"));

    rig.preferences->setChimeRandom(true);
    // Removes the rig's fixed draw, which would pick index 0 each time.
    rig.alerts->random = nullptr;
    for (int i = 0; i < 20; ++i)
        rig.alerts->tryChime();
    // One fixed chime from the first try and 20 random ones.
    ASSERT_EQ(rig.sound.played.size(), 21u);
    // Entry 0 is the fixed chime and may equal the first random one, so the comparison starts with
    // entries 1 and 2.
    for (std::size_t i = 2; i < rig.sound.played.size(); ++i)
        EXPECT_NE(rig.sound.played[i], rig.sound.played[i - 1]);
    // Trying chimes leaves the stored bag alone, so it does not use up picks meant for real
    // alerts.
    EXPECT_TRUE(rig.preferences->chimeBag().empty());
}

} // namespace
} // namespace quillet
