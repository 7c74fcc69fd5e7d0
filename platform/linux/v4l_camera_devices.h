// Cameras on Linux: the video capture nodes of a device folder ("video0",
// "video1", ...; metadata nodes left out), and whether another process holds
// one open, from the open files listed under /proc. inotify follows the
// folder (nodes made and removed) and each camera (opened and closed), so
// nothing is polled. The folder and the /proc root are parameters so that
// tests can point them at stand-ins.
//
// Another process holding the node open counts as running: V4L2 has no
// "streaming somewhere" state another process can read.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/camera_devices.h"

class QSocketNotifier;

namespace quillet {

class V4lCameraDevices final : public QObject, public CameraDevices {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSecondLook {100};

    explicit V4lCameraDevices(QString deviceFolder = QStringLiteral("/dev"), QString procRoot = QStringLiteral("/proc"),
        QObject* parent = nullptr);
    ~V4lCameraDevices() override;

    std::vector<std::string> cameras() const override;
    std::optional<bool> isRunningSomewhere(const std::string& camera) const override;
    int addListListener(Listener listener) override;
    void removeListListener() override;
    void addCameraListener(const std::string& camera, Listener listener) override;
    void removeCameraListener(const std::string& camera) override;

private:
    void readEvents();
    bool isCaptureNode(const std::string& path) const;
    // The nodes of `wanted` that some other process holds open.
    std::set<std::string> heldByOthers(const std::set<std::string>& wanted) const;

    std::string folder_;
    std::string procRoot_;
    int inotify_ = -1;
    int inotifyError_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    int listWatch_ = -1;
    Listener listListener_;
    struct Watched {
        int watch = -1;
        Listener listener;
    };
    std::map<std::string, Watched> watched_;
    // Whether a node is a capture node, by its path and device number: asking
    // opens the node, which must not be done again for every change.
    mutable std::map<std::string, std::pair<unsigned long, bool>> captureNodes_;
    // One /proc scan serves every camera of one look at the list.
    mutable std::optional<std::set<std::string>> held_;
};

} // namespace quillet
