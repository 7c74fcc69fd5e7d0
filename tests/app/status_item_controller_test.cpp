/*
 * Checks the status item's tooltip, spoken text, refresh timing, visibility and menu against a
 * model driven by AppHarness, then the drawn menu bar icon on its own. A test makes a controller,
 * sends commands or changes preferences through the model, and compares the item with a
 * TimerDisplay built from the same engine. Scheduled refreshes are normally recorded instead of
 * waited for, so a test moves the harness clock and runs the stored action itself. One test leaves
 * the schedule unset and inspects the controller's own QTimer children.
 */
#include <gtest/gtest.h>

#include <QSystemTrayIcon>
#include <QTimer>

#include "app/status_item_controller.h"
#include "notch/menu_bar_icon.h"
#include "tests/app/app_harness_support.h"
#include "timer/timer_display.h"

namespace quillet {
namespace {

using testing::AppHarness;
using K = AppCommand::Kind;

const QString kDot = QStringLiteral(" \u00B7 ");

// Member order matters: `controller` is declared last and so destroyed first, while the model it
// was built on and the members its callbacks reach through `this` still exist.
class StatusItemTest : public ::testing::Test {
protected:
    explicit StatusItemTest(AppHarness::Options options = {})
        : app(std::move(options))
    {
    }

    // Builds the controller with callbacks that record into the fixture. The new controller is
    // constructed before the assignment destroys an earlier one, so a test that wants no overlap
    // resets `controller` first.
    StatusItemController& make()
    {
        StatusItemController::Options options;
        options.showMenu = [this](const QRect& icon, const QPoint& at) {
            icons.push_back(icon);
            menus.push_back(at);
        };
        // Nothing runs by itself: the delay is appended to `scheduled`, and `pending` keeps only
        // the newest action, replacing the one before.
        options.schedule = [this](Duration delay, std::function<void()> action) {
            scheduled.push_back(delay);
            pending = std::move(action);
        };
        // Both flags are read when the controller asks, not copied here, so a test can change them
        // after make().
        options.updateAvailable = [this] { return updateAvailable; };
        options.trayAvailable = [this] { return trayAvailable; };
        controller = std::make_unique<StatusItemController>(*app.model, std::move(options));
        return *controller;
    }

    // A snapshot of the moment of the call, so it has to be taken again after each command before
    // comparing.
    TimerDisplay display() const
    {
        const auto day = app.model->dayProgress();
        return TimerDisplay(app.model->timer().engine(), day.done, day.target);
    }

    AppHarness app;
    std::vector<QRect> icons;
    std::vector<QPoint> menus;
    std::vector<Duration> scheduled;
    // Empty until something is scheduled, and calling it then would throw; check `scheduled`
    // first.
    std::function<void()> pending;
    bool trayAvailable = true;
    bool updateAvailable = false;
    std::unique_ptr<StatusItemController> controller;
};

TEST_F(StatusItemTest, TheTooltipTellsTheTimerInEveryState)
{
    auto& item = make();
    // Idle: the label alone; the spoken text ends with the day's rounds.
    auto shown = display();
    EXPECT_EQ(shown.look, TimerDisplay::Look::ready);
    EXPECT_EQ(item.toolTip(), shown.label);
    EXPECT_EQ(item.accessibilityValue(), shown.label + QStringLiteral(", ") + shown.dayText());

    app.perform(K::start);
    shown = display();
    EXPECT_EQ(item.toolTip(), shown.label + kDot + shown.time);
    EXPECT_EQ(item.accessibilityValue(), shown.label + QStringLiteral(", ") + shown.spokenTime);

    app.perform(K::pause);
    shown = display();
    EXPECT_TRUE(shown.isPaused);
    EXPECT_EQ(item.toolTip(), shown.label + kDot + shown.time);

    app.perform(K::resume);
    app.finishPhase();
    shown = display();
    ASSERT_TRUE(shown.isDone);
    EXPECT_EQ(item.toolTip(), shown.label) << "a finished phase shows no clock";
}

TEST_F(StatusItemTest, RefreshesAHundredTimesAPhaseWhileTheTimerRuns)
{
    auto& item = make();
    EXPECT_FALSE(item.refreshDelay());
    EXPECT_TRUE(scheduled.empty()) << "an idle timer refreshes only on change";

    app.perform(K::start); // 25 minutes
    EXPECT_EQ(item.refreshDelay(), Duration::seconds(15));
    ASSERT_FALSE(scheduled.empty());
    EXPECT_EQ(scheduled.back(), Duration::seconds(15));
    app.clock->advance(Duration::seconds(15));
    // Read after the clock moved but before the refresh: the tooltip keeps its old text until a
    // refresh rewrites it, which is what the comparison below relies on.
    const auto before = item.toolTip();
    pending();
    EXPECT_NE(item.toolTip(), before) << "the clock text moved on";

    // Refreshes that a newer one overtook do nothing.
    auto stale = pending;
    // The copy in `stale` had to be taken first, because an action scheduled by this refresh
    // replaces `pending`. The count is read afterwards, so only what the stale action schedules
    // could change it.
    item.refresh();
    const auto count = scheduled.size();
    stale();
    EXPECT_EQ(scheduled.size(), count);

    app.perform(K::pause);
    EXPECT_FALSE(item.refreshDelay());
    scheduled.clear();
    stale = pending;
    stale();
    EXPECT_TRUE(scheduled.empty()) << "a paused timer does not refresh periodically";
}

TEST_F(StatusItemTest, NoPeriodicRefreshWhileNoTrayShowsTheItem)
{
    struct Case {
        const char* name;
        bool tray;
        bool shown;
    };
    // Each case switches off just one of the two conditions, so either alone must be enough to
    // stop the periodic refresh.
    for (const Case c : {Case {"no system tray", false, true}, Case {"the item turned off", true, false}}) {
        SCOPED_TRACE(c.name);
        trayAvailable = c.tray;
        app.model->preferences().setShowInMenuBar(c.shown);
        auto& item = make();
        scheduled.clear();
        app.perform(K::start);
        EXPECT_FALSE(item.refreshDelay());
        EXPECT_TRUE(scheduled.empty());
        EXPECT_NE(item.toolTip(), QString()) << "changes still reach the tooltip";
        // Back to an idle timer with no controller, so the next case's changes to the flag and the
        // preference meet neither a running phase nor the old item.
        app.perform(K::stop);
        controller.reset();
    }
    trayAvailable = true;
    app.model->preferences().setShowInMenuBar(true);
    auto& item = make();
    app.perform(K::start);
    EXPECT_EQ(item.refreshDelay(), Duration::seconds(15)) << "shown in a tray, it refreshes again";
}

TEST_F(StatusItemTest, OwnTimerKeepsOneWaitAndNoneWhileTheTimerStands)
{
    // The program's own schedule: a refresh overtaken by a newer one must not
    // wake the program later for nothing.
    StatusItemController::Options own;
    // With `schedule` left unset the controller waits on QTimer children of its own, which
    // findChildren can reach.
    own.trayAvailable = [] { return true; };
    controller = std::make_unique<StatusItemController>(*app.model, std::move(own));
    // Counts only active timers, so a stopped one that still exists as a child does not matter.
    auto armed = [this] {
        int count = 0;
        for (const QTimer* timer : controller->findChildren<QTimer*>())
            count += timer->isActive() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(armed(), 0);
    app.perform(K::start);
    app.perform(K::pause);
    EXPECT_EQ(armed(), 0) << "a paused timer is refreshed only when it changes";
    app.perform(K::resume);
    controller->refresh();
    controller->refresh();
    EXPECT_EQ(armed(), 1);
    for (const QTimer* timer : controller->findChildren<QTimer*>()) {
        if (timer->isActive()) {
            // The full wait is 1500 s / 100 = 15,000 ms; the bound leaves a second for real time
            // spent since it was armed.
            EXPECT_GT(timer->remainingTime(), 14'000) << "a hundredth of 25 minutes, not a second";
        }
    }
    app.perform(K::stop);
    EXPECT_EQ(armed(), 0);
}

TEST_F(StatusItemTest, ThePeriodicDelayIsNeverUnderAQuarterSecond)
{
    make();
    app.perform(K::start);
    const auto& engine = app.model->timer().engine();
    // The second argument turns a span of the timer's time into real waiting time; this one leaves
    // it unchanged, giving 15 s.
    auto same = [](Duration d) { return std::optional<Duration>(d); };
    EXPECT_EQ(StatusItemController::periodicDelay(engine, same), Duration::seconds(15));
    // A clock running a hundred times faster would ask for 0.15 s.
    auto fast = [](Duration d) { return std::optional<Duration>(d * 0.01); };
    EXPECT_EQ(StatusItemController::periodicDelay(engine, fast), Duration::milliseconds(250));
    auto stopped = [](Duration) { return std::optional<Duration>(); };
    // No converted time means no refresh at all, rather than the quarter-second minimum.
    EXPECT_FALSE(StatusItemController::periodicDelay(engine, stopped));
}

class LongFocusStatusItemTest : public StatusItemTest {
protected:
    // Static because it runs as an argument to the base constructor, before this object's own part
    // exists. The setting has to go in there, since the base builds `app` from these options.
    static AppHarness::Options fiftyMinutes()
    {
        AppHarness::Options options;
        options.settings = [](QSettings& s) { s.setValue("focusMinutes", 50); };
        return options;
    }
    LongFocusStatusItemTest()
        : StatusItemTest(fiftyMinutes())
    {
    }
};

TEST_F(LongFocusStatusItemTest, AFiftyMinuteFocusRefreshesEveryThirtySeconds)
{
    auto& item = make();
    app.perform(K::start);
    // 50 minutes are 3000 s, and a hundredth of that is 30 s.
    EXPECT_EQ(item.refreshDelay(), Duration::seconds(30));
}

TEST_F(StatusItemTest, TheItemFollowsTheSettingAndARemovalTurnsItOff)
{
    auto& item = make();
    EXPECT_TRUE(item.item().isVisible());
    app.model->preferences().setShowInMenuBar(false);
    EXPECT_FALSE(item.item().isVisible());
    app.model->preferences().setShowInMenuBar(true);
    EXPECT_TRUE(item.item().isVisible());

    // Drops what the toggles above may have logged, so the list at the end covers only the removal
    // and what follows it.
    app.log.clear();
    item.itemVisibilityChanged(false);
    EXPECT_FALSE(app.model->preferences().showInMenuBar());
    EXPECT_FALSE(item.item().isVisible());
    app.model->preferences().setShowInMenuBar(true);
    EXPECT_TRUE(item.item().isVisible());
    // The item coming back agrees with the setting already: nothing to log.
    item.itemVisibilityChanged(true);
    std::vector<QString> said;
    for (const auto& m : app.log.messages(QStringLiteral("app")))
        if (m.startsWith(QStringLiteral("Menu bar icon ")) && !m.contains(QStringLiteral("unavailable")))
            said.push_back(m);
    // Exactly one line: the removal logs it, while turning the preference back on and the agreeing
    // report add none.
    EXPECT_EQ(said, std::vector<QString> {QStringLiteral("Menu bar icon removed")});
}

TEST_F(StatusItemTest, AnAvailableUpdateIsMarkedUntilItGoes)
{
    auto& item = make();
    const auto plain = item.toolTip();
    const auto spoken = item.accessibilityValue();
    EXPECT_TRUE(item.watchesUpdates());

    updateAvailable = true;
    // Changing the flag is not enough; the controller looks at it again when told here.
    item.updatesChanged();
    EXPECT_TRUE(item.showsUpdateDot());
    EXPECT_EQ(item.toolTip(), plain + kDot + QStringLiteral("Update available"));
    EXPECT_EQ(item.accessibilityValue(), spoken + QStringLiteral(". Update available"));

    updateAvailable = false;
    item.updatesChanged();
    EXPECT_FALSE(item.showsUpdateDot());
    EXPECT_EQ(item.toolTip(), plain);
    EXPECT_EQ(item.accessibilityValue(), spoken);
}

TEST_F(StatusItemTest, ClickingPopsUpTheMenu)
{
    auto& item = make();
    emit item.item().activated(QSystemTrayIcon::Trigger);
    emit item.item().activated(QSystemTrayIcon::Context);
    emit item.item().activated(QSystemTrayIcon::MiddleClick);
    emit item.item().activated(QSystemTrayIcon::DoubleClick);
    // Four activations but three menus: the double click opens none.
    EXPECT_EQ(menus.size(), 3u);
    // The menu goes beside the icon's rectangle (none on this platform).
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons.front(), item.item().geometry());
    EXPECT_FALSE(item.item().icon().isNull());
}

TEST(MenuBarIcon, TheUpdateVariantCarriesTheAccentDotTopRight)
{
    const QColor accent(0, 122, 255);
    const QImage plain = MenuBarIcon::image(22, false, accent);
    const QImage marked = MenuBarIcon::image(22, true, accent);
    // The dot's centre: 3 in from the top and right, 7 across.
    const QPoint dot(22 - 3 - 4, 3 + 3);
    // The plain icon must not already have the accent at this pixel (15, 6), or the check on the
    // marked one would prove nothing.
    EXPECT_NE(plain.pixelColor(dot).rgb(), accent.rgb());
    EXPECT_EQ(marked.pixelColor(dot).rgb(), accent.rgb());
    EXPECT_EQ(marked.pixelColor(dot).alpha(), 255);
    // The glyph itself is drawn, and the same in both.
    const QPoint glyph(11, 14);
    // Ruling out a transparent pixel first keeps the equality below from passing on two empty
    // images. The point lies clear of the dot, which spans x 12 to 18 and y 3 to 9.
    EXPECT_GT(plain.pixelColor(glyph).alpha(), 0);
    EXPECT_EQ(plain.pixelColor(glyph), marked.pixelColor(glyph));
}

} // namespace
} // namespace quillet
