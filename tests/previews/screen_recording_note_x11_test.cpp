// The note over the real permission of an X server of the test's own: X11
// lets any client read the screen, so it reads "allowed" with no step.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include "effects/screen_recording_access.h"
#include "platform/linux/linux_screen_capture_permission.h"
#include "preferences/preferences.h"
#include "previews/screen_recording_note.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

TEST(ScreenRecordingNoteX11, TheRealPermissionReadsAllowed)
{
    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    Preferences preferences(settings);
    LinuxScreenCapturePermission x11(display.name());
    ScreenRecordingAccess access(preferences, x11);
    ScreenRecordingNote note(access, ScreenEffect::cloudyFog, {});
    note.show();
    EXPECT_EQ(note.messageText(), "Screen Recording is allowed.");
    EXPECT_EQ(note.buttonText(), QString());
    EXPECT_TRUE(note.checkLabel()->isVisibleTo(&note));
}

} // namespace
} // namespace quillet
