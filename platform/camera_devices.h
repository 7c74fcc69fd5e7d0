// The cameras of the machine and whether another program is using one, with
// listeners that tell when the list or a camera's state may have changed.
// Listeners are called on the main thread, never from inside the call that
// adds them. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class CameraDevices {
public:
    using Listener = std::function<void()>;

    virtual ~CameraDevices() = default;

    // Every camera now, by a stable id.
    virtual std::vector<std::string> cameras() const = 0;
    // Another program is using the camera; none when that cannot be read.
    virtual std::optional<bool> isRunningSomewhere(const std::string& camera) const = 0;

    // Listens for changes of the camera list; 0, or the system's error number
    // when it cannot listen. One list listener at a time.
    virtual int addListListener(Listener listener) = 0;
    virtual void removeListListener() = 0;
    // Listens for changes of one camera's use. Failures are not reported.
    virtual void addCameraListener(const std::string& camera, Listener listener) = 0;
    virtual void removeCameraListener(const std::string& camera) = 0;
};

} // namespace quillet
