// Cameras set by hand; a change calls the listeners that would hear it.
#pragma once

#include <map>

#include "platform/camera_devices.h"

namespace quillet {

class FakeCameraDevices final : public CameraDevices {
public:
    std::vector<std::string> cameras() const override;
    std::optional<bool> isRunningSomewhere(const std::string& camera) const override;
    int addListListener(Listener listener) override;
    void removeListListener() override { listListener_ = nullptr; }
    void addCameraListener(const std::string& camera, Listener listener) override;
    void removeCameraListener(const std::string& camera) override { cameraListeners_.erase(camera); }

    // `running` none: the camera's state cannot be read.
    void plug(const std::string& camera, std::optional<bool> running = false);
    void unplug(const std::string& camera);
    void setRunning(const std::string& camera, std::optional<bool> running);

    bool hasListListener() const { return bool(listListener_); }
    std::size_t cameraListenerCount() const { return cameraListeners_.size(); }
    // What adding the list listener answers.
    int listListenerStatus = 0;

private:
    std::map<std::string, std::optional<bool>> cameras_;
    Listener listListener_;
    std::map<std::string, Listener> cameraListeners_;
};

} // namespace quillet
