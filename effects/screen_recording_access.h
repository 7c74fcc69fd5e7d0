// The Screen Recording permission, read once at creation and again on refresh.
#pragma once

#include <QObject>

#include "core/screen_recording_status.h"
#include "platform/screen_capture_permission.h"

namespace quillet {

class Preferences;

class ScreenRecordingAccess : public QObject {
    Q_OBJECT

public:
    // `permission` must outlive this object.
    ScreenRecordingAccess(Preferences& preferences, const ScreenCapturePermission& permission, QObject* parent = nullptr);

    ScreenRecordingStatus status() const { return status_; }
    // Reads the system now; observers hear only a change.
    void refresh();

Q_SIGNALS:
    void statusChanged(quillet::ScreenRecordingStatus status);
    void changed();

private:
    Preferences& preferences_;
    const ScreenCapturePermission& permission_;
    ScreenRecordingStatus status_;
};

} // namespace quillet
