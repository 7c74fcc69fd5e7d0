/*
 * Keeps a hand-set table of cameras apart from the listeners: plugging and unplugging call the
 * list listener, a change of use calls that camera's own. Unplugging a camera leaves its listener
 * registered until it is removed.
 */
#include "platform/fake/fake_camera_devices.h"

namespace quillet {

std::vector<std::string> FakeCameraDevices::cameras() const
{
    std::vector<std::string> ids;
    for (const auto& [id, running] : cameras_)
        ids.push_back(id);
    return ids;
}

std::optional<bool> FakeCameraDevices::isRunningSomewhere(const std::string& camera) const
{
    const auto it = cameras_.find(camera);
    // An unknown camera answers the same as one whose state cannot be read.
    return it == cameras_.end() ? std::nullopt : it->second;
}

int FakeCameraDevices::addListListener(Listener listener)
{
    // A refused listener is dropped, and one added earlier stays in place.
    if (listListenerStatus == 0)
        listListener_ = std::move(listener);
    return listListenerStatus;
}

void FakeCameraDevices::addCameraListener(const std::string& camera, Listener listener)
{
    cameraListeners_[camera] = std::move(listener);
}

void FakeCameraDevices::plug(const std::string& camera, std::optional<bool> running)
{
    cameras_[camera] = running;
    if (auto listener = listListener_)
        listener();
}

void FakeCameraDevices::unplug(const std::string& camera)
{
    cameras_.erase(camera);
    if (auto listener = listListener_)
        listener();
}

void FakeCameraDevices::setRunning(const std::string& camera, std::optional<bool> running)
{
    cameras_[camera] = running;
    const auto it = cameraListeners_.find(camera);
    if (it != cameraListeners_.end()) {
        // Copied because the listener may remove itself, erasing the map entry while it runs.
        auto listener = it->second;
        listener();
    }
}

} // namespace quillet
