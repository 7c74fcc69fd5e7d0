#include "effects/screen_recording_access.h"

#include "platform/log.h"

namespace quillet {

ScreenRecordingAccess::ScreenRecordingAccess(Preferences& preferences, const ScreenCapturePermission& permission, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , permission_(permission)
    , status_(permission.status())
{
    qCInfo(Log::effects()).noquote() << QStringLiteral("Screen Recording at launch: %1").arg(Log::qstr(toString(status_)));
}

void ScreenRecordingAccess::refresh()
{
    const auto now = permission_.status();
    if (now == status_)
        return;
    status_ = now;
    emit statusChanged(status_);
    emit changed();
}

} // namespace quillet
