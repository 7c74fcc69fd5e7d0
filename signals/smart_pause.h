// Smart pause: follows the camera, microphone, video and key-idle signals.
// A call going on keeps screen effects and chimes quiet; the owner hears when
// a call starts and when the wait of a held screen effect ends.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>

#include "platform/input_idle.h"
#include "signals/camera_signal.h"
#include "signals/microphone_signal.h"
#include "signals/system_video.h"
#include "signals/wait_end.h"

namespace quillet {

class Preferences;
class TimerController;

class SmartPause : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(bool microphone READ microphone NOTIFY microphoneChanged)

public:
    SmartPause(Preferences& preferences, TimerController& timer, const InputIdleReading& inputIdle,
        std::unique_ptr<CameraSignal> cameraSignal, std::unique_ptr<MicrophoneSignal> microphoneSignal,
        SystemVideo video, QObject* parent = nullptr);
    ~SmartPause() override;

    // A camera is in use.
    bool camera() const { return camera_; }
    // A microphone is in use for a call.
    bool microphone() const { return microphone_; }
    bool isStarted() const { return started_; }

    std::function<void(WaitEnd)> onEffectVerdict;
    std::function<void()> onCallStarted;

    // Once, after the callbacks are set: listens to the signals while smart
    // pause is on and follows the setting.
    void start();

    CameraSignal& cameraSignal() { return *cameraSignal_; }
    MicrophoneSignal& microphoneSignal() { return *microphoneSignal_; }

Q_SIGNALS:
    void cameraChanged(bool inUse);
    void microphoneChanged(bool inUse);
    void changed();

private:
    void follow();
    void setFlags(bool camera, bool microphone);

    Preferences& preferences_;
    TimerController& timer_;
    const InputIdleReading& inputIdle_;
    std::unique_ptr<CameraSignal> cameraSignal_;
    std::unique_ptr<MicrophoneSignal> microphoneSignal_;
    SystemVideo video_;
    bool camera_ = false;
    bool microphone_ = false;
    bool started_ = false;
    QMetaObject::Connection settingsWatch_;
};

} // namespace quillet
