/*
 * Drives the application delegate through launch and termination against a harness that supplies
 * the model, clock, log and stored timer state, then checks the single-instance claim on its own.
 * The fixture passes its fakes in through option callbacks, so a test has to launch the delegate
 * before it reads the model, menus or notch. Expectations are read from the harness log, the saved
 * timer state and the delegate's accessors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/app_menu.h"
#include "app/application_delegate.h"
#include "app/main_menu.h"
#include "app/status_item_controller.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using testing::AppHarness;

class ApplicationDelegateTest : public ::testing::Test {
protected:
    ApplicationDelegateTest()
        : delegate(options())
    {
    }

    ApplicationDelegate::Options options()
    {
        ApplicationDelegate::Options o;
        // Moves the model out, so the harness has none to give afterwards; tests reach it through
        // delegate.model().
        o.makeModel = [this] { return std::move(harness.model); };
        o.notchOptions = [this] {
            NotchController::Options notch;
            notch.schedule = [this](Duration delay, std::function<void()> action) {
                // Nothing sleeps here: the action is stored with its due time, so a 2 s delay
                // asked for at clock time 10 s is recorded as due at 12 s.
                harness.waits.push_back({harness.clock->now() + delay, std::move(action)});
            };
            return notch;
        };
        return o;
    }

    // Must stay declared before the delegate: members are built in this order and destroyed in
    // reverse, so the callbacks' captured harness outlives the delegate.
    AppHarness harness;
    ApplicationDelegate delegate;
};

TEST_F(ApplicationDelegateTest, LaunchingLogsTheEditionThenBuildsEveryPieceOnTheModel)
{
    delegate.applicationDidFinishLaunching();
    testing::drainEvents();
    // The harness made the model already; the rest follows the log line.
    const auto app = harness.log.messages(QStringLiteral("app"));
    const auto launched = std::find(app.begin(), app.end(), QStringLiteral("Launched (quillet-edition:direct)"));
    const auto screens = std::find(app.begin(), app.end(), QStringLiteral("Screens: pill 150×30"));
    ASSERT_NE(launched, app.end());
    ASSERT_NE(screens, app.end());
    // Both iterators point into the same list, so the comparison is one of position: the edition
    // line comes earlier.
    EXPECT_LT(launched, screens);
    ASSERT_NE(delegate.mainMenu(), nullptr);
    EXPECT_EQ(delegate.mainMenu()->menu().submenus.size(), 3u);
    ASSERT_NE(delegate.notch(), nullptr);
    EXPECT_EQ(delegate.notch()->displays().size(), 1u);
    EXPECT_NE(delegate.appMenu(), nullptr);
    EXPECT_NE(delegate.statusItem(), nullptr);
    // Closing the last window never quits.
    EXPECT_FALSE(ApplicationDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(ApplicationDelegateTest, QuittingWithdrawsThePlannedBannerAndKeepsTheQueuedSnapshot)
{
    delegate.applicationDidFinishLaunching();
    testing::drainEvents();
    delegate.model().perform(AppCommand::plain(AppCommand::Kind::start));
    testing::drainEvents();
    // The delegate owns the model here, not the harness.
    const auto pendingBanners = [&] { return delegate.model().alerts().notifications().pendingIDs().size(); };
    // Without one pending banner here, the zero after termination would prove nothing.
    ASSERT_EQ(pendingBanners(), 1u);
    delegate.applicationWillTerminate();

    const auto stored = harness.timerState->load();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->phase, FocusPhase::focus);
    EXPECT_EQ(pendingBanners(), 0u);

    // A second call (aboutToQuit after the command's own quit) does nothing.
    harness.log.clear();
    delegate.applicationWillTerminate();
    // The log was emptied just before the second call, so any line found here would come from that
    // call.
    EXPECT_TRUE(harness.log.lines().empty());
}

TEST(SingleInstance, ASecondClaimWithoutASessionBusFindsTheLockHeld)
{
    // No bus answers at this address; the lock file decides anyway.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillet-test-bus", 1);
    EXPECT_EQ(ApplicationDelegate::claimSingleInstance(), ApplicationDelegate::InstanceClaim::claimed);
    // The same process asks again while its first claim stands, so the order of these two calls
    // matters.
    EXPECT_EQ(ApplicationDelegate::claimSingleInstance(), ApplicationDelegate::InstanceClaim::alreadyRunning);
}

} // namespace
} // namespace quillet
