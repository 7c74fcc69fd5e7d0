/*
 * Checks how the Screen Recording status follows from three inputs: whether capture was allowed at
 * launch, whether the user was asked before, and what happens during the run. Building a
 * ScreenRecordingAccess stands for a launch, and a fake permission lets a test change the system's
 * answer at will. The access object learns of such a change through refresh, while request records
 * the ask in the preferences. Status, signals, stored flag and log lines are then compared. The
 * last two tests swap the fake for the Linux permission, once with a private X server and once
 * with a display name that nothing should be serving.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "preferences/preferences.h"
#include "effects/screen_recording_access.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/linux_screen_capture_permission.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using Status = ScreenRecordingStatus;

class ScreenRecordingAccessTest : public ::testing::Test {
protected:
    // The order of these members matters: the settings file lives in dir and the preferences are
    // built on the settings, so each has to exist before the next and is destroyed after it.
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    FakeScreenCapturePermission permission {false};
    LogCapture log;
};

// What happens after launch, in order.
enum class Step { request, refresh, grant, revoke };

// One scenario. The first two flags set the stage before the access object is built, the steps run
// on it afterwards, and the status is compared both before the first step and after the last.
struct Row {
    const char* name;
    bool allowedAtLaunch;
    bool askedBefore;
    std::vector<Step> steps;
    Status atLaunch;
    Status atEnd;
};

const Row rows[] = {
    {"firstLaunchWithout", false, false, {}, Status::notAsked, Status::notAsked},
    {"askedBeforeWithout", false, true, {}, Status::denied, Status::denied},
    {"allowedAtLaunch", true, false, {}, Status::allowed, Status::allowed},
    {"allowedAtLaunchAskedBefore", true, true, {Step::refresh}, Status::allowed, Status::allowed},
    // Asking during the run needs a restart, answered or not.
    {"requestBeforeAnyAnswer", false, false, {Step::request}, Status::notAsked, Status::needsRestart},
    {"requestAfterDenied", false, true, {Step::request, Step::refresh}, Status::denied, Status::needsRestart},
    {"grantedAfterRequest", false, false, {Step::request, Step::grant, Step::refresh}, Status::notAsked,
        Status::needsRestart},
    // Granted in the system's settings without asking: works only after a relaunch.
    {"grantedWithoutAsking", false, false, {Step::grant, Step::refresh}, Status::notAsked, Status::needsRestart},
    {"requestWhenAllowedChangesNothing", true, false, {Step::request}, Status::allowed, Status::allowed},
    {"revokedNeverAsked", true, false, {Step::revoke, Step::refresh}, Status::allowed, Status::notAsked},
    {"revokedAskedBefore", true, true, {Step::revoke, Step::refresh}, Status::allowed, Status::denied},
    {"revokedAfterAskingThisRun", true, false, {Step::request, Step::revoke, Step::refresh}, Status::allowed,
        Status::needsRestart},
    {"refreshWithoutChange", false, false, {Step::refresh, Step::refresh}, Status::notAsked, Status::notAsked},
};

TEST_F(ScreenRecordingAccessTest, StatusThroughLaunchAskFlagRequestAndRefresh)
{
    // The fixture is shared by all rows, so the flag, the fake's answer, its request count and the
    // log are set again each time. Otherwise a request in one row would turn the next row's
    // notAsked into denied.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        preferences.setAskedForScreenRecording(row.askedBefore);
        permission.allowed = row.allowedAtLaunch;
        permission.requests = 0;
        log.clear();

        // Built only after the flag and the permission are set, because both decide the status at
        // launch: not allowed gives notAsked without the flag and denied with it.
        ScreenRecordingAccess access(preferences, permission);
        EXPECT_EQ(access.status(), row.atLaunch);
        EXPECT_EQ(access.allowedAtLaunch(), row.allowedAtLaunch);
        EXPECT_TRUE(log.contains("effects",
            row.allowedAtLaunch ? "Screen Recording at launch: allowed" : "Screen Recording at launch: not allowed"));

        int requests = 0;
        for (Step step : row.steps) {
            switch (step) {
            case Step::request:
                access.request();
                ++requests;
                break;
            case Step::refresh:
                access.refresh();
                break;
            case Step::grant:
                // This changes only the fake, which tells nobody. Rows therefore follow a grant or
                // a revoke with a refresh before the final status is read.
                permission.allowed = true;
                break;
            case Step::revoke:
                permission.allowed = false;
                break;
            }
        }
        EXPECT_EQ(access.status(), row.atEnd);
        // Asking while already allowed must still reach the system, so
        // requestWhenAllowedChangesNothing expects one request although its status stays allowed.
        EXPECT_EQ(permission.requests, requests);
        if (requests > 0) {
            EXPECT_TRUE(preferences.askedForScreenRecording());
            EXPECT_TRUE(access.sentToAllowThisRun());
        }
    }
}

TEST_F(ScreenRecordingAccessTest, ARequestRemembersTheAskAcrossLaunchesAndLogsTheAnswer)
{
    {
        // The scope ends this access object before the next one is built, as quitting ends a run.
        ScreenRecordingAccess access(preferences, permission);
        permission.answer = false;
        access.request();
        EXPECT_TRUE(log.contains("effects", "Screen Recording request returned false"));
        EXPECT_EQ(settings.value(QStringLiteral("askedForScreenRecording")).toBool(), true);
    }
    // The ask survives a reset of the settings; the next launch knows it was refused.
    preferences.reset();
    Preferences reopened(settings);
    ScreenRecordingAccess next(reopened, permission);
    EXPECT_EQ(next.status(), Status::denied);
}

TEST_F(ScreenRecordingAccessTest, ObserversHearOnlyChanges)
{
    ScreenRecordingAccess access(preferences, permission);
    std::vector<Status> heard;
    int changes = 0;
    QObject::connect(&access, &ScreenRecordingAccess::statusChanged, [&](Status s) { heard.push_back(s); });
    QObject::connect(&access, &ScreenRecordingAccess::changed, [&] { ++changes; });

    // The status starts as notAsked, so this refresh changes nothing. The request moves it to
    // needsRestart, which is the one change heard. The refreshes after it stay silent, even once
    // the permission is granted.
    access.refresh();
    access.request();
    access.refresh();
    permission.allowed = true;
    access.refresh();
    EXPECT_EQ(heard, std::vector {Status::needsRestart});
    EXPECT_EQ(changes, 1);
}

TEST_F(ScreenRecordingAccessTest, AnXServerAllowsCaptureAtLaunch)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    LinuxScreenCapturePermission x11(display.name());
    ScreenRecordingAccess access(preferences, x11);
    EXPECT_EQ(access.status(), Status::allowed);
    EXPECT_TRUE(log.contains("effects", "Screen Recording at launch: allowed"));
    access.request();
    EXPECT_EQ(access.status(), Status::allowed);
    EXPECT_TRUE(log.contains("effects", "Screen Recording request returned true"));
}

TEST_F(ScreenRecordingAccessTest, NoDisplayServerToGrabFromIsNotAllowed)
{
    // The test relies on no X server running under this display number. The preflight then has
    // nothing to connect to and must answer false.
    LinuxScreenCapturePermission nowhere(QByteArrayLiteral(":9999"));
    EXPECT_FALSE(nowhere.preflight());
}

} // namespace
} // namespace quillet
