/*
 * Drives LaunchAtLogin against a fake login item whose fields set what the system reports and
 * whether a request fails. The tests prepare the fake, call setOn or refresh where needed, then
 * read back the state, the error message, the log and the number of changed signals. The fake is
 * declared before the object that refers to it, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_login_item.h"
#include "platform/fake/log_capture.h"
#include "platform/launch_at_login.h"

namespace quillet {
namespace {

using State = LaunchAtLogin::State;

TEST(LaunchAtLogin, StartsFromWhatTheSystemReports)
{
    for (State state : {State::off, State::on, State::needsApproval}) {
        FakeLoginItem item;
        // Set before login is built: refresh is not called here, so the constructor itself has to
        // pick the state up.
        item.current = {state, {}};
        LaunchAtLogin login(item);
        EXPECT_EQ(login.state(), state);
        EXPECT_FALSE(login.errorMessage());
    }
}

TEST(LaunchAtLogin, ARegistrationStillToBeApprovedWaitsWithoutAnError)
{
    FakeLoginItem item;
    item.registerNeedsApproval = true;
    LaunchAtLogin login(item);
    int changes = 0;
    QObject::connect(&login, &LaunchAtLogin::changed, [&changes] { ++changes; });
    login.setOn(true);
    EXPECT_EQ(login.state(), State::needsApproval);
    EXPECT_FALSE(login.errorMessage());
    EXPECT_EQ(changes, 1);
}

TEST(LaunchAtLogin, AFailureIsShownAndLoggedOnceUntilAChangeWorks)
{
    LogCapture log;
    FakeLoginItem item;
    item.current = {State::on, {}};
    LaunchAtLogin login(item);
    item.failure = "the autostart entry could not be removed: permission denied";
    login.setOn(false);
    EXPECT_EQ(login.errorMessage(), item.failure);
    EXPECT_EQ(login.state(), State::on);
    EXPECT_EQ(log.messages("app"),
        std::vector<QString> {"Launch at login failed: the autostart entry could not be removed: permission denied"});

    item.failure.clear();
    login.setOn(false);
    EXPECT_FALSE(login.errorMessage());
    EXPECT_EQ(login.state(), State::off);
    EXPECT_EQ(log.messages("app").size(), 1u);
}

TEST(LaunchAtLogin, AsksEveryTimeButTellsOnlyOfChanges)
{
    FakeLoginItem item;
    LaunchAtLogin login(item);
    int changes = 0;
    QObject::connect(&login, &LaunchAtLogin::changed, [&changes] { ++changes; });
    login.setOn(false);
    login.refresh();
    // The state was off already, yet the request still reached the system; nothing differed
    // afterwards, so no signal came.
    EXPECT_EQ(item.unregisters, 1);
    EXPECT_EQ(changes, 0);

    item.current = {State::off, "The autostart entry is damaged."};
    login.refresh();
    EXPECT_EQ(login.problem(), "The autostart entry is damaged.");
    item.current = {State::on, {}};
    login.refresh();
    login.refresh();
    EXPECT_EQ(login.state(), State::on);
    // One change for the damaged entry, although the state stayed off, and one for the switch to
    // on; the repeated refresh adds none.
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace quillet
