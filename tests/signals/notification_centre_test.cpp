// The notification centre over a hand-driven server: banners due later wait
// under their own identifiers, withdrawn ones never show or are closed, and
// the access follows whether a server answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/fake_notifications.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "signals/notification_presenter.h"
#include "signals/system_notifications.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;

// The title can be varied so that tests can tell posted banners apart by it.
NotificationRequest banner(const std::string& id, const std::string& title = "Focus done")
{
    return {id, {title, "Time for a break.", "timer"}};
}

// Keeps the order of arrival, so ElementsAre also checks which banner came first.
std::vector<std::string> titles(const std::vector<FakeNotifications::Posted>& posted)
{
    std::vector<std::string> out;
    for (const auto& p : posted)
        out.push_back(p.content.title);
    return out;
}

class NotificationCentreTest : public ::testing::Test {
protected:
    LogCapture log;
    ManualSchedule schedule;
    FakeNotifications server;
    // Built from the server and the schedule, so it must be declared after them; it is then also
    // destroyed before them.
    SystemNotifications centre {server, schedule.schedule()};
    std::vector<std::optional<NotificationFailure>> completions;

    // Each finished add appends one entry, and an empty optional in it means success.
    SystemNotifications::Completion record()
    {
        return [this](const std::optional<NotificationFailure>& f) { completions.push_back(f); };
    }
};

TEST_F(NotificationCentreTest, EachWaitingBannerKeepsItsOwnWaitUntilItFires)
{
    centre.add(banner("phase-end-A", "Focus done"), Duration::seconds(10), record());
    centre.add(banner("phase-end-B", "Break over"), Duration::seconds(20), record());
    EXPECT_THAT(centre.pendingIDs(), ElementsAre("phase-end-A", "phase-end-B"));
    // Each wait counts from its own add. 9999 ms is one short of the first banner's 10 s, the next
    // millisecond fires it, and ten more seconds reach the 20 s of the second.
    schedule.advance(Duration::milliseconds(9999));
    EXPECT_TRUE(server.posted.empty());
    schedule.advance(Duration::milliseconds(1));
    EXPECT_THAT(titles(server.posted), ElementsAre("Focus done"));
    EXPECT_EQ(server.posted[0].content.thread, "timer");
    EXPECT_THAT(centre.pendingIDs(), ElementsAre("phase-end-B"));
    schedule.advance(Duration::seconds(10));
    EXPECT_THAT(titles(server.posted), ElementsAre("Focus done", "Break over"));
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_FALSE(completions[0]);
}

TEST_F(NotificationCentreTest, WithdrawingStopsAWaitOrClosesTheBannerThatShows)
{
    centre.add(banner("phase-end-A"), Duration::seconds(10), record());
    centre.removePending("phase-end-A");
    // Runs far past the ten-second wait. A banner withdrawn before it was posted leaves the server
    // with nothing to show and nothing to close.
    schedule.advance(Duration::seconds(60));
    EXPECT_TRUE(server.posted.empty());
    EXPECT_TRUE(server.closed.empty());

    centre.add(banner("phase-end-B"), Duration::seconds(1), record());
    schedule.advance(Duration::seconds(1));
    ASSERT_EQ(server.posted.size(), 1u);
    centre.removePending("phase-end-B");
    EXPECT_THAT(server.closed, ElementsAre(server.posted[0].id));
    // An identifier that was never added is ignored, so the count of closed banners stays at one.
    centre.removePending("phase-end-unknown");
    EXPECT_EQ(server.closed.size(), 1u);
}

TEST_F(NotificationCentreTest, ABannerWithdrawnWhileItsPostIsOnTheWayIsClosedOnArrival)
{
    // The post leaves at once, since no wait is given, but the server's answer is held back. At
    // the time of the withdrawal the centre has nothing it could close, so it must remember the
    // request and act when the answer arrives.
    server.holdPosts = true;
    centre.add(banner("phase-end-A"), std::nullopt, record());
    centre.removePending("phase-end-A");
    EXPECT_TRUE(server.closed.empty());
    server.answerHeld();
    ASSERT_EQ(server.posted.size(), 1u);
    EXPECT_THAT(server.closed, ElementsAre(server.posted[0].id));
    // A banner closed on arrival must not be counted as delivered.
    EXPECT_EQ(centre.deliveredCount(), 0u);
}

TEST_F(NotificationCentreTest, RemovingDeliveredClosesWhatStillShowsAndKeepsWhatWaits)
{
    centre.add(banner("phase-end-A"), std::nullopt, record());
    centre.add(banner("phase-end-B"), std::nullopt, record());
    centre.add(banner("phase-end-C"), Duration::seconds(30), record());
    ASSERT_EQ(server.posted.size(), 2u);
    // The centre has to take note of the dismissal, or it would close this banner a second time
    // below. Only the second banner is left to close.
    server.dismiss(server.posted[0].id); // the user closed it
    centre.removeAllDelivered();
    EXPECT_THAT(server.closed, ElementsAre(server.posted[1].id));
    EXPECT_THAT(centre.pendingIDs(), ElementsAre("phase-end-C"));
    // The first call emptied the delivered list, so repeating it closes nothing.
    centre.removeAllDelivered();
    EXPECT_EQ(server.closed.size(), 1u);

    // Drops the third banner, which was still waiting. The posted count therefore stays at two
    // even after its 30 s have passed.
    centre.removeAllPending();
    schedule.advance(Duration::seconds(60));
    EXPECT_EQ(server.posted.size(), 2u);
}

TEST_F(NotificationCentreTest, AFailedPostReachesTheCompletionAndIsLogged)
{
    server.failing = NotificationFailure {NotificationError::refused, "org.example.Error: too many"};
    // This completion does what record() does and also reports the failure, which is what writes
    // the log line checked below.
    centre.add(banner("phase-end-A"), Duration::seconds(1), [this](const std::optional<NotificationFailure>& f) {
        SystemNotifications::reportAddFailure(f);
        completions.push_back(f);
    });
    schedule.advance(Duration::seconds(1));
    ASSERT_EQ(completions.size(), 1u);
    // The optional must hold a failure before it is dereferenced.
    ASSERT_TRUE(completions[0]);
    EXPECT_EQ(completions[0]->error, NotificationError::refused);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, QStringLiteral("Notification not set up: org.example.Error: too many"));
    EXPECT_EQ(lines[0].type, QtWarningMsg); // an error, not a fault
    EXPECT_EQ(centre.deliveredCount(), 0u);

    // Success goes through the same reporting function and writes nothing, so the log still has
    // the single line from the failure.
    SystemNotifications::reportAddFailure(std::nullopt);
    EXPECT_EQ(log.messages("sound").size(), 1u);
}

TEST_F(NotificationCentreTest, DroppingTheCentreCancelsItsWaits)
{
    auto other = std::make_unique<SystemNotifications>(server, schedule.schedule());
    other->add(banner("phase-end-A"), Duration::seconds(1), record());
    // The schedule outlives this centre. A wait left in it would fire during the advance below and
    // post on behalf of an object that is gone.
    other.reset();
    schedule.advance(Duration::seconds(5));
    EXPECT_TRUE(server.posted.empty());
}

TEST_F(NotificationCentreTest, TheAccessFollowsWhetherAServerAnswers)
{
    std::vector<NotificationAccess> got;
    centre.access([&](NotificationAccess a) { got.push_back(a); });
    // With no server present the same question is answered with denied, so access is read anew on
    // each call and not remembered.
    server.server.reset();
    centre.access([&](NotificationAccess a) { got.push_back(a); });
    EXPECT_THAT(got, ElementsAre(NotificationAccess::allowed(true), NotificationAccess::denied()));
    // Plain access() is silent, unlike requestAccess(), which logs one line for each outcome.
    EXPECT_TRUE(log.messages("sound").empty());
}

TEST_F(NotificationCentreTest, AskingReadsAfreshAndSaysWhatItFound)
{
    struct Row {
        const char* name;
        bool serverUp;
        std::optional<NotificationFailure> failure;
        NotificationAccess access;
        QtMsgType level;
        QString line;
    };
    // A missing server is an ordinary answer and logged as information. A server that is there but
    // fails to reply also gives denied, but with a warning that carries the failure's text.
    const std::vector<Row> rows {
        {"a server answers", true, std::nullopt, NotificationAccess::allowed(true), QtInfoMsg,
            QStringLiteral("Notifications allowed")},
        {"nobody serves", false, std::nullopt, NotificationAccess::denied(), QtInfoMsg,
            QStringLiteral("Notifications not allowed")},
        {"the server hangs", true, NotificationFailure {NotificationError::timedOut, "Did not receive a reply"},
            NotificationAccess::denied(), QtWarningMsg,
            QStringLiteral("Notification permission failed: Did not receive a reply")},
    };
    for (const Row& row : rows) {
        log.clear();
        // The fake keeps its state between rows. The second row removes the server, so the third
        // has to put one back before it can hang.
        if (!row.serverUp)
            server.server.reset();
        else if (!server.server)
            server.server = NotificationServer {"fake", "quillet", "1", {}};
        server.askFailing = row.failure;
        // Starts empty so that a callback that never ran fails the comparison.
        std::optional<NotificationAccess> got;
        centre.requestAccess([&](NotificationAccess a) { got = a; });
        EXPECT_EQ(got, row.access) << row.name;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << row.name;
        EXPECT_EQ(lines[0].message, row.line) << row.name;
        EXPECT_EQ(lines[0].type, row.level) << row.name;
    }
}

TEST(NotificationPresenter, ShowsEveryBannerInFullWhileTheProgramIsInFront)
{
    const NotificationPresenter presenter;
    EXPECT_EQ(presenter.willPresent(banner("phase-end-A")), (NotificationPresentation {true, true, true}));
}

} // namespace
} // namespace quillet
