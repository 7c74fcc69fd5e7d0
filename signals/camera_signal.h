// Whether any camera is in use by any other program. Follows the camera list
// and each camera's use through the system's listeners, so nothing is polled.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/camera_devices.h"
#include "platform/in_use_signal.h"

namespace quillet {

class CameraSignal final : public InUseSignal {
public:
    explicit CameraSignal(std::shared_ptr<CameraDevices> devices);
    ~CameraSignal() override;

    bool isInUse() const override { return isInUse_; }
    bool isSpeechOnly() const override { return false; }
    void start(std::function<void(bool inUse)> onChange) override;
    void stop() override;
    void refresh() override {}

    const std::set<std::string>& cameras() const { return cameras_; }

private:
    void update();

    std::shared_ptr<CameraDevices> devices_;
    bool isInUse_ = false;
    std::function<void(bool)> onChange_;
    std::set<std::string> cameras_;
    // Present exactly while started; listeners hold it weakly, so a late call
    // after a stop or after the signal is gone does nothing.
    std::shared_ptr<CameraSignal*> listener_;
};

} // namespace quillet
