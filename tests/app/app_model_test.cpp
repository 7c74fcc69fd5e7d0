/*
 * Checks AppModel with its parts wired together on the harness's fakes: how settings and mode
 * become a timer plan, who gets Esc, what a note does to the break, and what launch, sleep,
 * erasing and quitting leave behind. Options are filled in before an AppHarness is built, since
 * the model reads its settings, stores and clock from them; a test then drives it with perform(),
 * finishPhase() and advance(). Two harnesses built from the same options with shared stores stand
 * for a relaunch. Many checks compare log messages word for word, so rewording one breaks tests
 * here. Some effects arrive on a later event loop turn, which is why events are drained before
 * certain checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_harness_support.h"
#include "timer/data_folder.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using K = AppCommand::Kind;
using P = FocusPhase;

// Returns a function for Options::settings that writes these pairs. The list is captured by value
// because the function runs later, when the harness is built and the caller's braces are long
// gone. Keys are kept as bare pointers, so they must be string literals.
std::function<void(QSettings&)> settings(std::vector<std::pair<const char*, QVariant>> values)
{
    return [values](QSettings& s) {
        for (const auto& [key, value] : values)
            s.setValue(QLatin1String(key), value);
    };
}

// The rules in the table: a pomodoro holds the break exactly when the note is on, and a break
// reminder repeats forever and holds nothing. The lead is 12 s when the next phase starts by
// itself, and the standard one otherwise.
TEST(AppModelPlan, DerivationFromModeAndSettings)
{
    struct Case {
        const char* name;
        BreakMode mode;
        bool note;
        bool autoStart;
        int focusMinutes;
        bool holds;
        bool repeats;
        Duration lead;
    };
    // Taken from the standard plan, so the table doesn't have to repeat its number.
    const Duration standardLead = FocusPlan::standard().lead;
    const Case cases[] = {
        {"pomodoro, note and auto-start: the note holds, the lead stays", BreakMode::pomodoro, true, true, 25, true,
            false, standardLead},
        {"pomodoro, auto-start without the note, 25 min", BreakMode::pomodoro, false, true, 25, false, false,
            Duration::seconds(12)},
        {"pomodoro, auto-start without the note, 5 min", BreakMode::pomodoro, false, true, 5, false, false,
            Duration::seconds(12)},
        {"pomodoro without auto-start, note on", BreakMode::pomodoro, true, false, 25, true, false, standardLead},
        {"pomodoro without auto-start, note off", BreakMode::pomodoro, false, false, 25, false, false, standardLead},
        {"break reminder, note on", BreakMode::breakReminder, true, false, 25, false, true, Duration::seconds(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness::Options options;
        options.mode = c.mode;
        options.settings = settings({{"breadcrumb", c.note}, {"autoStartNext", c.autoStart},
            {"focusMinutes", c.focusMinutes}});
        AppHarness app(options);
        // Set after the model exists, so the comparison with the running timer below also proves
        // that the timer was replanned.
        if (c.mode == BreakMode::breakReminder)
            app.model->modes().setWorkMinutes(20);
        const FocusPlan plan = app.model->makePlan();
        EXPECT_EQ(plan.holdsBreakAfterFocus, c.holds);
        EXPECT_EQ(plan.repeatsForever, c.repeats);
        EXPECT_EQ(plan.lead, c.lead);
        // The reminder takes its length from the work minutes, 20, and not from the focusMinutes
        // setting, which is 25 in that row.
        if (c.mode == BreakMode::breakReminder) {
            EXPECT_EQ(plan.focusMinutes, 20);
        }
        // The running timer has the full plan, not the first one.
        EXPECT_EQ(app.model->timer().engine().plan(), plan);
    }
}

TEST(AppModelPlan, FollowsTheSettingsAndTheMode)
{
    AppHarness app;
    // Drops what was logged at launch, so the lists below hold only plans caused by these changes.
    app.log.clear();
    app.model->preferences().setFocusMinutes(30);
    app.model->preferences().setAutoStartNext(true);
    // One plan for each changed setting: the first line has the new 30 minutes with auto-start
    // still off, the second has both.
    EXPECT_THAT(app.log.messages(QStringLiteral("timer")),
        ElementsAre("Plan: 30/5/15 min, auto false", "Plan: 30/5/15 min, auto true"));
    EXPECT_EQ(app.model->timer().engine().plan().lead, Duration::seconds(12));
    app.log.clear();
    // Writing the same value again changes nothing.
    app.model->preferences().setFocusMinutes(30);
    // An equal value must not replan, so no line at all is expected.
    EXPECT_THAT(app.log.messages(QStringLiteral("timer")), IsEmpty());
}

TEST(AppModelScreens, WhetherSomeScreenHasNoNotch)
{
    // The screen is 1512 wide with 656 free on either side, which leaves 1512 - 1312 = 200 for the
    // notch.
    const auto notched = FakeScreens::notched(0, 0, 1512, 982, 32, 656, 656, 1);
    const auto plain = FakeScreens::plain(1512, 0, 1920, 1080, 2);
    // Areas that leave no room for a notch between them.
    auto full = notched;
    // 756 + 756 = 1512, so the two areas meet and the gap is 0. This screen counts as having no
    // notch although its inset is still there.
    full.auxiliaryTopLeft->width = 756;
    full.auxiliaryTopRight->width = 756;
    auto noInset = notched;
    noInset.safeAreaTopInset = 0;
    auto oneArea = notched;
    oneArea.auxiliaryTopRight.reset();
    // An empty list gives false: without screens there is none that lacks a notch. One plain
    // screen is enough for true, whatever the others are.
    const std::pair<std::vector<ScreenInfo>, bool> cases[] = {
        {{notched, plain}, true},
        {{notched}, false},
        {{notched, notched}, false},
        {{}, false},
        {{plain}, true},
        {{full}, true},
        {{noInset}, true},
        {{oneArea}, true},
    };
    for (const auto& [screens, expected] : cases)
        EXPECT_EQ(AppModel::anyScreenWithoutNotch(screens), expected);

    AppHarness::Options options;
    options.screens = {notched};
    AppHarness app(options);
    EXPECT_FALSE(app.model->hasScreenWithoutNotch());
    int heard = 0;
    QObject::connect(app.model.get(), &AppModel::hasScreenWithoutNotchChanged, [&] { ++heard; });
    // False is the value already held, so this sends nothing. Of the next two calls only the first
    // changes something, which makes one signal in total.
    app.model->setHasScreenWithoutNotch(false);
    app.model->setHasScreenWithoutNotch(true);
    app.model->setHasScreenWithoutNotch(true);
    EXPECT_EQ(heard, 1);
}

TEST(AppModelScreens, WithoutAKeyWindowTheFirstScreenIsTheMainOne)
{
    AppHarness::Options options;
    options.screens = {FakeScreens::plain(0, 0, 1920, 1080, 7), FakeScreens::plain(1920, 0, 1280, 800, 9)};
    AppHarness app(options);
    EXPECT_EQ(app.model->mainDisplay(), 7u);
    // With the screens gone the answer is empty rather than a stale or made-up display number.
    app.screens->set({});
    EXPECT_EQ(app.model->mainDisplay(), std::nullopt);
}

// A target of 0 is raised to 1, so progress never has zero as its goal.
TEST(AppModelDay, ProgressCountsTodaysRoundsAndAtLeastOneAsTarget)
{
    AppHarness::Options options;
    options.settings = settings({{"dailyTarget", 0}});
    AppHarness app(options);
    EXPECT_EQ(app.model->dayProgress(), (DayProgress {0, 1}));
    app.perform(K::start);
    app.finishPhase();
    // The finished round reaches the summary only after it is stored, so the test waits for it
    // instead of reading at once.
    ASSERT_TRUE(eventually([&] { return app.model->stats().summary().today.rounds == 1; }));
    EXPECT_EQ(app.model->dayProgress(), (DayProgress {1, 1}));
}

TEST(AppModelReminder, StartsOnlyAnIdleBreakReminderAfterTheIntro)
{
    {
        AppHarness app; // pomodoro
        app.model->startReminder();
        EXPECT_EQ(app.phase(), P::idle);
    }
    {
        AppHarness::Options options;
        options.mode = BreakMode::breakReminder;
        options.intro = BreakModes::Intro::pending;
        AppHarness app(options);
        app.model->startReminder();
        EXPECT_EQ(app.phase(), P::idle);
        // Every step of the intro except done keeps the timer idle, so atEffects is tried as well
        // as pending.
        app.model->modes().setIntro(BreakModes::Intro::atEffects);
        app.model->startReminder();
        EXPECT_EQ(app.phase(), P::idle);
        app.model->modes().setIntro(BreakModes::Intro::done);
        app.model->startReminder();
        EXPECT_EQ(app.phase(), P::focus);
    }
    {
        AppHarness::Options options;
        options.mode = BreakMode::breakReminder;
        AppHarness app(options);
        app.model->startReminder();
        ASSERT_EQ(app.phase(), P::focus);
        // A paused timer is not idle. Starting the reminder again must neither resume it nor begin
        // a new round, so both the pause and the round number are compared.
        app.perform(K::pause);
        const int round = app.model->timer().engine().round();
        app.model->startReminder();
        EXPECT_TRUE(app.model->timer().engine().isPaused());
        EXPECT_EQ(app.model->timer().engine().round(), round);
    }
}

// The order matters: the running timer is stopped, the mode is changed inside the callback, the
// plan is made for the new mode, and only then does the reminder start. Changing the mode first
// would let the old focus run on under the new plan.
TEST(AppModelReminder, SwitchingTheModeStopsReplansAndStartsTheReminder)
{
    AppHarness app;
    app.perform(K::start);
    ASSERT_EQ(app.phase(), P::focus);
    const int removals = app.deliveredRemovals();
    app.log.clear();
    bool changed = false;
    // The callback may capture locals by reference because it runs before switchMode returns;
    // changed is checked without draining events.
    app.model->switchMode([&] {
        // The old timer is gone by the time the mode changes.
        EXPECT_EQ(app.phase(), P::idle);
        changed = true;
        app.model->modes().setMode(BreakMode::breakReminder);
    });
    EXPECT_TRUE(changed);
    // The switch clears delivered banners once, not once for stopping and again for starting.
    EXPECT_EQ(app.deliveredRemovals(), removals + 1);
    EXPECT_EQ(app.phase(), P::focus);
    EXPECT_TRUE(app.model->timer().engine().plan().repeatsForever);
    const auto timerLines = app.log.messages(QStringLiteral("timer"));
    // Shows that the old focus was ended as stopped and did not count as run out.
    EXPECT_THAT(timerLines, ::testing::Contains("Event: phaseEnded(focus, stopped)"));
    EXPECT_THAT(timerLines, ::testing::Contains("Plan: 25/5/15 min, auto false"));
}

struct AskCase {
    const char* name;
    bool autoStart;
    bool save;
    P phaseAfter;
};

// The break starts if the note was saved or auto-start is on. Of the four combinations only
// skipping without auto-start leaves the finished focus standing.
TEST(AppModelNote, TheEndOfTheAskStartsTheHeldBreak)
{
    const AskCase cases[] = {
        {"saved without auto-start", false, true, P::shortBreak},
        {"skipped without auto-start", false, false, P::focus},
        {"skipped with auto-start", true, false, P::shortBreak},
        {"saved with auto-start", true, true, P::shortBreak},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness::Options options;
        options.settings = settings({{"breadcrumb", true}, {"autoStartNext", c.autoStart}});
        AppHarness app(options);
        app.perform(K::start);
        app.finishPhase();
        ASSERT_TRUE(app.model->breadcrumb().askedRound());
        // The focus has run out but the phase has not moved on: this is the held state that the
        // answer to the ask releases.
        ASSERT_EQ(app.phase(), P::focus);
        ASSERT_TRUE(app.isDone());
        app.model->breadcrumb().setText(QStringLiteral("the quarterly report"));
        app.log.clear();
        app.model->perform(AppCommand::plain(c.save ? K::saveBreadcrumb : K::skipBreadcrumb));
        // The start comes on the next turn, once the ask has closed.
        EXPECT_EQ(app.phase(), P::focus);
        drainEvents();
        EXPECT_EQ(app.phase(), c.phaseAfter);
        // The order is checked too: the answer to the note comes first and the start follows it.
        // In the one case without a break no start may be logged.
        const auto commands = commandsOf(app.log);
        if (c.phaseAfter == P::shortBreak)
            EXPECT_THAT(commands, ElementsAre(c.save ? "saveBreadcrumb" : "skipBreadcrumb", "start"));
        else
            EXPECT_THAT(commands, ElementsAre("skipBreadcrumb"));
    }
}

TEST(AppModelNote, ASavedNoteReachesTheStoredRound)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    app.perform(K::start);
    app.finishPhase();
    app.model->breadcrumb().setText(QStringLiteral("the quarterly report"));
    app.log.clear();
    app.perform(K::saveBreadcrumb);
    // Waits for the write to finish, then drains events so that a message about its result would
    // be in the log by the time it is searched.
    app.model->stats().finishWrites();
    drainEvents();
    // Success is seen by the absence of this message, which is logged when the note finds no
    // stored round.
    EXPECT_FALSE(app.log.contains(QStringLiteral("stats"),
        QStringLiteral("Note not stored: its round isn't in the stats (a test session or deleted)")));
    // What the user wrote must not end up in the log, so all lines are searched, not only those
    // about stats.
    for (const auto& line : app.log.lines())
        EXPECT_FALSE(line.message.contains(QStringLiteral("quarterly")));
}

TEST(AppModelKeyboard, EscBelongsToTheNoteWhileItTypesDuringAnEffect)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    const HotKeyCombination esc {HotKey::kEscapeKeyCode, 0};
    // Looks for plain Esc, without modifiers, among the hot keys held right now.
    auto holdsEsc = [&] {
        const auto held = app.hotKeys->held();
        return std::find(held.begin(), held.end(), esc) != held.end();
    };
    // Running the focus out gives both things the test needs at once: an effect on the stage and
    // the open ask for the note.
    app.perform(K::start);
    app.finishPhase();
    EffectStage& stage = app.model->effects().stage();
    ASSERT_TRUE(stage.hasShow());
    ASSERT_FALSE(stage.showIsPreview());
    ASSERT_TRUE(app.model->breadcrumb().askedRound());
    EXPECT_TRUE(holdsEsc());
    EXPECT_EQ(stage.ownKeyboardUntil(), std::nullopt);

    // While the note has the keyboard the stage lets go of its Esc hot key, so the key reaches the
    // note instead of ending the effect. The notice disappears as well.
    app.model->breadcrumb().setHasKeyboard(true);
    EXPECT_TRUE(stage.ownsKeyboard);
    EXPECT_FALSE(holdsEsc());
    EXPECT_FALSE(stage.notice().isShown());
    // While the note is typing the time is simply now, and it moves along with the clock.
    EXPECT_EQ(stage.ownKeyboardUntil(), app.clock->date());

    app.advance(Duration::seconds(3));
    app.model->breadcrumb().setHasKeyboard(false);
    EXPECT_FALSE(stage.ownsKeyboard);
    EXPECT_TRUE(holdsEsc());
    // After the handover the value stays at the moment the keyboard was given back, 3 s after it
    // was taken.
    EXPECT_EQ(stage.ownKeyboardUntil(), app.clock->date());
}

// Handing the keyboard back normally makes the stage take Esc again, as in the test before. For a
// preview that must not happen.
TEST(AppModelKeyboard, APreviewNeverGetsEscFromTheWatch)
{
    AppHarness::Options options;
    options.settings = settings({{"breadcrumb", true}});
    AppHarness app(options);
    app.perform(K::start);
    app.finishPhase();
    ASSERT_TRUE(app.model->breadcrumb().askedRound());
    app.perform(AppCommand::previewScreenEffect(ScreenEffect::fireflies));
    EffectStage& stage = app.model->effects().stage();
    ASSERT_TRUE(stage.hasShow());
    ASSERT_TRUE(stage.showIsPreview());
    // Comparing the number of grabs also catches an Esc that was taken and released again, which a
    // look at the held keys alone would miss.
    const int grabs = app.hotKeys->grabs;
    app.model->breadcrumb().setHasKeyboard(true);
    app.model->breadcrumb().setHasKeyboard(false);
    EXPECT_EQ(app.hotKeys->grabs, grabs);
    const auto held = app.hotKeys->held();
    EXPECT_EQ(std::count(held.begin(), held.end(), HotKeyCombination {HotKey::kEscapeKeyCode, 0}), 0);
}

// A focus that ended while the program was closed: its round is stored once,
// also when the program died after storing it but before saving the timer.
TEST(AppModelSleep, SleepAndSleepingScreensEndTheShowAndStillReachTheTimer)
{
    for (const bool machine : {true, false}) {
        SCOPED_TRACE(machine ? "machine sleeps" : "screens sleep");
        AppHarness app;
        app.perform(K::start);
        app.finishPhase();
        ASSERT_TRUE(app.model->effects().stage().hasShow());
        // Put together before the sleep, because the name of the playing effect is needed and the
        // show is over afterwards.
        const QString stopped = QStringLiteral("Stopped %1: %2")
                                    .arg(QString::fromStdString(*app.model->effects().stage().playingName()),
                                        machine ? QStringLiteral("Mac going to sleep") : QStringLiteral("screens asleep"));
        // The handlers are called directly and nothing is drained, so the show must end within the
        // call itself.
        if (machine)
            app.systemEvents->onWillSleep();
        else
            app.systemEvents->onScreensSlept();
        EXPECT_FALSE(app.model->effects().stage().hasShow());
        EXPECT_TRUE(app.log.contains(QStringLiteral("effects"), stopped));
        EXPECT_TRUE(app.log.contains(QStringLiteral("timer"),
            machine ? QStringLiteral("Mac going to sleep") : QStringLiteral("Screens asleep: the timer carries on")));
    }
}

TEST(AppModelLaunch, ARoundThatEndedWhileClosedIsStoredOnce)
{
    // The state store and the clock are shared pointers and the stats are a file, so all three
    // outlive each harness below, as they would a real restart.
    const auto folder = freshFolder("launch");
    AppHarness::Options options;
    options.timerState = std::make_shared<InMemoryTimerStateStore>();
    options.stats = StatsStoreFile::Location::file(folder / "Stats.store");
    options.clock = std::make_shared<ManualClock>(Duration::seconds(10'000));
    std::optional<std::string> runningFocus;
    {
        // The inner block destroys the first program before the second one opens the same stats
        // file.
        AppHarness first(options);
        first.perform(K::start);
        // The state is copied only when saving is finished and while the focus runs; the last part
        // of the test puts this copy back.
        first.model->waitForTimerSaves();
        runningFocus = options.timerState->data();
    }
    ASSERT_TRUE(runningFocus);
    // 40 minutes is well past the end of a 25 minute focus, so the next launch finds it over.
    options.clock->advance(Duration::minutes(40));
    {
        AppHarness second(options);
        // Ended long ago: the round counts as missed and the timer rests.
        EXPECT_EQ(second.phase(), P::idle);
        EXPECT_TRUE(second.log.contains(QStringLiteral("stats"), QStringLiteral("Storing round 1 (missed, 25 min)")));
        EXPECT_EQ(second.storedRounds(), 1);
        // The state found at launch is not announced.
        EXPECT_TRUE(second.announcer->spoken.isEmpty());
    }
    // The timer's file still holds the running focus, as after a crash.
    options.timerState->setData(runningFocus);
    {
        // The restored state claims once more that the focus has just ended unseen. The round is
        // recognised as stored, so the count stays at 1 instead of becoming 2.
        AppHarness third(options);
        EXPECT_EQ(third.storedRounds(), 1);
        EXPECT_TRUE(third.log.contains(QStringLiteral("stats"), QStringLiteral("Round 1 is stored already")));
    }
}

TEST(AppModelLaunch, ARestoredRunningFocusIsNotAnnounced)
{
    AppHarness::Options options;
    options.timerState = std::make_shared<InMemoryTimerStateStore>();
    options.clock = std::make_shared<ManualClock>(Duration::seconds(10'000));
    {
        AppHarness first(options);
        first.perform(K::start);
    }
    // Only 3 minutes have passed, so the focus is still running when the second program restores
    // it.
    options.clock->advance(Duration::minutes(3));
    AppHarness second(options);
    ASSERT_EQ(second.phase(), P::focus);
    ASSERT_FALSE(second.isDone());
    second.advance(Duration::minutes(1));
    // Pausing and resuming a restored focus must not make up for the missing announcement either.
    // Only the skip, which starts a new phase, is spoken.
    second.perform(K::pause);
    second.perform(K::resume);
    EXPECT_TRUE(second.announcer->spoken.isEmpty());
    second.perform(K::skip);
    EXPECT_THAT(second.announcer->spoken, ElementsAre("Short break started."));
}

// Creates the file with its folder. The stream is a temporary, so it is closed and the file
// written by the end of the statement.
void touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(AppModelErase, EverythingGoesAndTheIdleTimerIsNotReset)
{
    struct Case {
        bool running;
    };
    // The same erase is run from a break in progress and from an idle timer, since only the first
    // has a phase to end.
    for (const Case c : {Case {true}, Case {false}}) {
        SCOPED_TRACE(c.running ? "running" : "idle");
        AppHarness::Options options;
        options.settings = settings({{"breadcrumb", true}});
        AppHarness app(options);
        app.perform(K::start);
        app.finishPhase();
        app.model->breadcrumb().setText(QStringLiteral("draft"));
        app.perform(K::saveBreadcrumb);
        // Saving the note has started the held break, so the idle case has to stop it first.
        if (!c.running)
            app.perform(K::stop);
        ASSERT_EQ(app.phase(), c.running ? P::shortBreak : P::idle);
        app.model->preferences().setFocusMinutes(40);
        app.model->modes().setWorkMinutes(50);

        // Files that were set aside as unreadable must go too, including the -wal file next to a
        // set-aside store.
        const auto data = DataFolder::folder();
        const std::vector<std::filesystem::path> asides {data / "timer-state.bad.json", data / "Stats.bad.store",
            data / "Stats.bad.store-wal", data / "usage-state.bad.json"};
        for (const auto& p : asides)
            touch(p);
        // Not user data: the lock file must still be there after the erase.
        touch(data / "break-cover.lock");
        // An ask that ends normally can start the held break. Erasing must clear the note without
        // reporting an end, or the timer could start again right after it was wiped.
        bool askEnded = false;
        app.model->breadcrumb().onAskEnded = [&](bool) { askEnded = true; };

        // Read before the erase, because the settings that hold it are replaced.
        const QString oldId = app.model->defaults().value(QStringLiteral("usageInstallID")).toString();
        ASSERT_FALSE(oldId.isEmpty());
        ASSERT_TRUE(std::filesystem::exists(DataFolder::usageStateFile()));
        app.log.clear();
        const int removals = app.deliveredRemovals();
        app.perform(K::eraseAllData);

        EXPECT_EQ(app.phase(), P::idle);
        const auto timerLines = app.log.messages(QStringLiteral("timer"));
        // An idle timer must not even be sent a reset, and this message would give that away. The
        // count below expects one ended phase for the running case and none for the idle one.
        EXPECT_EQ(std::count(timerLines.begin(), timerLines.end(), QStringLiteral("Ignored reset: timer is idle")), 0);
        EXPECT_EQ(std::count_if(timerLines.begin(), timerLines.end(),
                      [](const QString& l) { return l.startsWith(QStringLiteral("Event: phaseEnded")); }),
            c.running ? 1 : 0);
        EXPECT_FALSE(askEnded);
        EXPECT_FALSE(app.model->breadcrumb().lastSaved());
        EXPECT_FALSE(app.model->breadcrumb().trail().waiting);
        EXPECT_TRUE(app.model->breadcrumb().text().isEmpty());
        // 40 and 50 were set above, so these values can only come from the defaults being back in
        // force.
        EXPECT_EQ(app.model->preferences().focusMinutes(), 25);
        EXPECT_EQ(app.model->modes().workMinutes(), BreakModes::kDefaultWorkMinutes);
        EXPECT_EQ(app.model->modes().mode(), BreakMode::pomodoro);
        EXPECT_EQ(app.deliveredRemovals(), removals + 1);
        EXPECT_EQ(app.storedRounds(), 0);
        for (const auto& p : asides)
            EXPECT_FALSE(std::filesystem::exists(p)) << p;
        EXPECT_TRUE(std::filesystem::exists(data / "break-cover.lock"));
        // The summary has to be the last message of the app category, so nothing more may be
        // logged there after it.
        EXPECT_EQ(app.log.messages(QStringLiteral("app")).back(),
            QStringLiteral("All data erased: settings, stats and notes, the timer"));
        // A new identity with nothing of the old one: no first launch again.
        const QString newId = app.model->defaults().value(QStringLiteral("usageInstallID")).toString();
        EXPECT_FALSE(newId.isEmpty());
        EXPECT_NE(newId, oldId);
        // The model hands out an interface; the cast reaches the queue, which must hold nothing
        // recorded before the erase.
        auto* usage = dynamic_cast<UsageTelemetry*>(app.model->usage());
        ASSERT_TRUE(usage);
        EXPECT_TRUE(usage->state().queue.empty());
    }
}

// What counts is ".bad" as a part of its own after a dot, at the end or in the middle.
// "badge.json" and a plain "bad" contain the same letters and must be left alone.
TEST(AppModelErase, SetAsideNames)
{
    for (const char* name : {"timer-state.bad.json", "Stats.bad.store", "Stats.bad.store-shm", "timer-mode.bad"})
        EXPECT_TRUE(AppModel::isSetAsideName(name)) << name;
    for (const char* name : {"timer-state.json", "Stats.store", "usage-state.json", "badge.json", "bad"})
        EXPECT_FALSE(AppModel::isSetAsideName(name)) << name;
}

TEST(AppModelQuit, WithdrawsThePlannedBannerAndLeavesTheSnapshotOnDisk)
{
    AppHarness app;
    app.perform(K::start);
    // Starting a focus plans the banner for its end. It has to be withdrawn on quitting, or it
    // would appear with no program behind it.
    ASSERT_EQ(app.pendingBanners(), 1u);
    app.model->prepareToQuit();
    EXPECT_EQ(app.pendingBanners(), 0u);
    // Quitting is not stopping: the saved state still says focus, so the next launch can carry on
    // from it.
    auto restored = app.timerState->load();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->phase, P::focus);
}

TEST(AppModelFocus, UpdatesWaitForTheRunningFocusOrBreak)
{
    AppHarness app;
    auto* updater = dynamic_cast<Updater*>(app.model->updates());
    ASSERT_TRUE(updater);
    bool installed = false;
    app.perform(K::start);
    // The install is handed over as a function and kept while the focus runs; a minute later it
    // must still not have been called.
    updater->holdInstall("2.0", [&] { installed = true; });
    app.advance(Duration::minutes(1));
    EXPECT_FALSE(installed);
    app.finishPhase(); // the focus ends: the install follows from the event loop
    // The flag is read only after this turn of the event loop, as the install is not promised to
    // happen within finishPhase().
    QCoreApplication::processEvents();
    EXPECT_TRUE(installed);
}

// The roles are swapped against the pomodoro test above: the install waits through the break and
// goes ahead once work begins again.
TEST(AppModelFocus, InTheBreakReminderTheBreakIsWhatUpdatesWaitFor)
{
    AppHarness::Options options;
    options.mode = BreakMode::breakReminder;
    AppHarness app(options);
    auto* updater = dynamic_cast<Updater*>(app.model->updates());
    ASSERT_TRUE(updater);
    app.model->startReminder();
    app.finishPhase();
    ASSERT_TRUE(isBreak(app.phase()));
    bool installed = false;
    updater->holdInstall("2.0", [&] { installed = true; });
    // A tick in the middle of the break is a chance to install too early, and it must not be
    // taken.
    app.model->timer().tick();
    EXPECT_FALSE(installed);
    app.finishPhase(); // the break ends and the next work stretch starts
    EXPECT_EQ(app.phase(), P::focus);
    QCoreApplication::processEvents();
    EXPECT_TRUE(installed);
}

// The harness reaches each permission state the real way, so command tables
// that name a state really run in it.
TEST(AppModelHarness, ScreenRecordingStatesAreReal)
{
    // Builds a new harness for each status, so none of them can inherit permission state from the
    // one before.
    for (auto status : {ScreenRecordingStatus::allowed, ScreenRecordingStatus::notAsked,
             ScreenRecordingStatus::denied, ScreenRecordingStatus::needsRestart}) {
        AppHarness::Options options;
        options.screenRecording = status;
        AppHarness app(options);
        EXPECT_EQ(app.model->screenRecording().status(), status) << toString(status);
    }
}

} // namespace
} // namespace quillet
