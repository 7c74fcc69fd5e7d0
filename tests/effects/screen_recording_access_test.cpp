#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/preferences.h"
#include "effects/screen_recording_access.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

class ScreenRecordingAccessTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    FakeScreenCapturePermission permission {ScreenRecordingStatus::notAsked};
    LogCapture log;
};

TEST_F(ScreenRecordingAccessTest, ReadsOnceAtCreationAndLogsIt)
{
    ScreenRecordingAccess access(preferences, permission);
    EXPECT_EQ(access.status(), ScreenRecordingStatus::notAsked);
    EXPECT_EQ(permission.reads, 1);
    EXPECT_TRUE(log.contains("effects", "Screen Recording at launch: notAsked"));
}

TEST_F(ScreenRecordingAccessTest, RefreshNotifiesOnlyWhenTheStatusChanged)
{
    ScreenRecordingAccess access(preferences, permission);
    std::vector<ScreenRecordingStatus> heard;
    QObject::connect(&access, &ScreenRecordingAccess::statusChanged, [&](ScreenRecordingStatus s) { heard.push_back(s); });

    access.refresh();
    EXPECT_TRUE(heard.empty());
    permission.value = ScreenRecordingStatus::allowed;
    access.refresh();
    access.refresh();
    permission.value = ScreenRecordingStatus::needsRestart;
    access.refresh();
    EXPECT_EQ(heard, (std::vector {ScreenRecordingStatus::allowed, ScreenRecordingStatus::needsRestart}));
    EXPECT_EQ(access.status(), ScreenRecordingStatus::needsRestart);
}

} // namespace
} // namespace quillet
