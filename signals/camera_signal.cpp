/*
 * Combines the state of all listed cameras into one in-use flag and calls back when it flips.
 * start registers a list listener, and every listener leads to update, which matches the
 * per-camera listeners to the current list and works out the flag again. stop removes the
 * listeners and also runs on destruction.
 */
#include "signals/camera_signal.h"

#include "platform/log.h"

namespace quillet {

CameraSignal::CameraSignal(std::shared_ptr<CameraDevices> devices) : devices_(std::move(devices)) {}

CameraSignal::~CameraSignal() { stop(); }

void CameraSignal::start(std::function<void(bool inUse)> onChange)
{
    if (listener_)
        return;
    onChange_ = std::move(onChange);
    listener_ = std::make_shared<CameraSignal*>(this);
    std::weak_ptr<CameraSignal*> weak = listener_;
    const int status = devices_->addListListener([weak] {
        if (auto self = weak.lock())
            (*self)->update();
    });
    if (status != 0)
        qCWarning(Log::smartPause()).noquote() << QStringLiteral("Camera list listener failed: %1").arg(status);
    // Runs at once, so a camera already in use is reported before start returns.
    update();
    qCInfo(Log::smartPause()).noquote() << QStringLiteral("Cameras seen: %1").arg(qlonglong(cameras_.size()));
}

void CameraSignal::update()
{
    if (!listener_)
        return;
    const std::vector<std::string> listed = devices_->cameras();
    const std::set<std::string> now(listed.begin(), listed.end());
    std::weak_ptr<CameraSignal*> weak = listener_;
    for (const std::string& camera : now) {
        // Only newly listed cameras get a listener; those in cameras_ already have one.
        if (!cameras_.count(camera))
            devices_->addCameraListener(camera, [weak] {
                if (auto self = weak.lock())
                    (*self)->update();
            });
    }
    for (const std::string& camera : cameras_) {
        if (!now.count(camera))
            devices_->removeCameraListener(camera);
    }
    if (!cameras_.empty() && now.size() != cameras_.size())
        qCInfo(Log::smartPause()).noquote() << QStringLiteral("Cameras seen: %1").arg(qlonglong(now.size()));
    cameras_ = now;

    bool inUse = false;
    for (const std::string& camera : listed) {
        // A camera whose state cannot be read counts as free.
        if (devices_->isRunningSomewhere(camera).value_or(false)) {
            inUse = true;
            break;
        }
    }
    if (inUse == isInUse_)
        return;
    isInUse_ = inUse;
    qCInfo(Log::smartPause()).noquote()
        << QStringLiteral("Camera %1").arg(isInUse_ ? QStringLiteral("in use") : QStringLiteral("free"));
    if (onChange_) {
        // The callee may stop or drop this signal; keep the call's own copy.
        auto onChange = onChange_;
        onChange(isInUse_);
    }
}

void CameraSignal::stop()
{
    if (!listener_)
        return;
    devices_->removeListListener();
    for (const std::string& camera : cameras_)
        devices_->removeCameraListener(camera);
    cameras_.clear();
    // Expires the weak pointers in the listeners and lets start register again.
    listener_.reset();
    onChange_ = nullptr;
    // Reset without a callback, so whoever calls stop is not told that the camera became free.
    isInUse_ = false;
}

} // namespace quillet
