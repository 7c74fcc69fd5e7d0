#include "signals/smart_pause.h"

#include "app/preferences.h"
#include "platform/log.h"
#include "timer/timer_controller.h"

namespace quillet {

SmartPause::SmartPause(Preferences& preferences, TimerController& timer, const InputIdleReading& inputIdle,
    std::unique_ptr<CameraSignal> cameraSignal, std::unique_ptr<MicrophoneSignal> microphoneSignal, SystemVideo video,
    QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , timer_(timer)
    , inputIdle_(inputIdle)
    , cameraSignal_(cameraSignal ? std::move(cameraSignal) : std::make_unique<CameraSignal>())
    , microphoneSignal_(microphoneSignal ? std::move(microphoneSignal) : std::make_unique<MicrophoneSignal>())
    , video_(video)
{
}

SmartPause::~SmartPause()
{
    // The signals die with us; their callbacks must not reach a dead object.
    cameraSignal_->onChange = nullptr;
    microphoneSignal_->onChange = nullptr;
}

void SmartPause::start()
{
    if (started_)
        return;
    started_ = true;
    qCDebug(Log::smartPause()).noquote() << QStringLiteral("Smart pause: start");
    cameraSignal_->onChange = [this](bool inUse) { setFlags(inUse, microphone_); };
    microphoneSignal_->onChange = [this](bool inUse) { setFlags(camera_, inUse); };
    settingsWatch_ = connect(&preferences_, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::smartPause)
            follow();
    });
    follow();
}

void SmartPause::follow()
{
    if (preferences_.smartPause()) {
        cameraSignal_->start();
        microphoneSignal_->start();
    } else {
        cameraSignal_->stop();
        microphoneSignal_->stop();
    }
}

void SmartPause::setFlags(bool camera, bool microphone)
{
    const bool callBefore = camera_ || microphone_;
    const bool cameraChange = camera != camera_;
    const bool microphoneChange = microphone != microphone_;
    camera_ = camera;
    microphone_ = microphone;
    if (cameraChange)
        emit cameraChanged(camera_);
    if (microphoneChange)
        emit microphoneChanged(microphone_);
    if (cameraChange || microphoneChange)
        emit changed();
    if (!callBefore && (camera_ || microphone_)) {
        qCDebug(Log::smartPause()).noquote() << QStringLiteral("Smart pause: call started");
        if (onCallStarted)
            onCallStarted();
    }
}

} // namespace quillet
