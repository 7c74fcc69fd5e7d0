/*
 * Combines the permission check, its answer at launch and the record of having asked into one
 * status, and signals when that changes. request() ends in refresh(), the one place that changes
 * the status after construction.
 */
#include "effects/screen_recording_access.h"

#include "preferences/preferences.h"
#include "platform/log.h"

namespace quillet {

ScreenRecordingAccess::ScreenRecordingAccess(Preferences& preferences, ScreenCapturePermission& permission, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , permission_(permission)
    , allowedAtLaunch_(permission.preflight())
{
    status_ = allowedAtLaunch_ ? ScreenRecordingStatus::allowed : statusWhenNotAllowed();
    qCInfo(Log::effects()).noquote() << QStringLiteral("Screen Recording at launch: %1")
                                            .arg(allowedAtLaunch_ ? QStringLiteral("allowed") : QStringLiteral("not allowed"));
}

ScreenRecordingStatus ScreenRecordingAccess::statusWhenNotAllowed() const
{
    // Comes before the stored flag: once the user was sent to allow it, this run reports
    // needsRestart even while the check still says no.
    if (sentToAllowThisRun_)
        return ScreenRecordingStatus::needsRestart;
    return preferences_.askedForScreenRecording() ? ScreenRecordingStatus::denied : ScreenRecordingStatus::notAsked;
}

void ScreenRecordingAccess::refresh()
{
    ScreenRecordingStatus now;
    if (permission_.preflight())
        now = allowedAtLaunch_ ? ScreenRecordingStatus::allowed : ScreenRecordingStatus::needsRestart;
    else
        now = statusWhenNotAllowed();
    if (now == status_)
        return;
    // Stored before the signals, so that slots calling status() read the new value.
    status_ = now;
    emit statusChanged(status_);
    emit changed();
}

void ScreenRecordingAccess::request()
{
    preferences_.setAskedForScreenRecording(true);
    sentToAllowThisRun_ = true;
    const bool answer = permission_.request();
    qCInfo(Log::effects()).noquote() << QStringLiteral("Screen Recording request returned %1").arg(Log::boolText(answer));
    refresh();
}

} // namespace quillet
