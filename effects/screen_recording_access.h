// The program's view of the Screen Recording permission. A grant made while
// the program runs only takes effect after a relaunch, so asking during a run
// leaves the status at needsRestart until then. Main thread only.
#pragma once

#include <QObject>

#include "core/screen_recording_status.h"
#include "platform/screen_capture_permission.h"

namespace quillet {

class Preferences;

class ScreenRecordingAccess : public QObject {
    Q_OBJECT

public:
    // Both must outlive this object. Reads the permission once and logs it.
    ScreenRecordingAccess(Preferences& preferences, ScreenCapturePermission& permission, QObject* parent = nullptr);

    ScreenRecordingStatus status() const { return status_; }
    bool allowedAtLaunch() const { return allowedAtLaunch_; }
    bool sentToAllowThisRun() const { return sentToAllowThisRun_; }
    // The user was sent to the system's settings to allow it this run.
    void setSentToAllowThisRun() { sentToAllowThisRun_ = true; }

    // Reads the permission now; observers hear only a change.
    void refresh();
    // Asks the system (the prompt's allow button), remembers that it asked,
    // then refreshes.
    void request();

Q_SIGNALS:
    void statusChanged(quillet::ScreenRecordingStatus status);
    void changed();

private:
    ScreenRecordingStatus statusWhenNotAllowed() const;

    Preferences& preferences_;
    ScreenCapturePermission& permission_;
    bool allowedAtLaunch_ = false;
    bool sentToAllowThisRun_ = false;
    ScreenRecordingStatus status_ = ScreenRecordingStatus::notAsked;
};

} // namespace quillet
