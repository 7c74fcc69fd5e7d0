#include "platform/linux/linux_screen_capture_permission.h"

#include <QGuiApplication>

namespace quillet {

ScreenRecordingStatus LinuxScreenCapturePermission::status() const
{
    return QGuiApplication::platformName() == QLatin1String("xcb") ? ScreenRecordingStatus::allowed
                                                                     : ScreenRecordingStatus::notAsked;
}

} // namespace quillet
