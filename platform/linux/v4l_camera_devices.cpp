/*
 * Lists the capture nodes of the device folder and tells whether another process has one open by
 * matching the descriptor links under the /proc root. One non-blocking inotify descriptor carries
 * the folder watch and the camera watches; the event loop drains it in readEvents, which then
 * calls the listeners. cameras() drops the stored scan and the next isRunningSomewhere makes a new
 * one, so a caller that wants fresh answers lists the cameras first. The caches change inside
 * const methods without a lock, so calls belong on one thread.
 */
#include "platform/linux/v4l_camera_devices.h"

#include <QSocketNotifier>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quillet {

namespace {

// "video0" and "video12" pass; "video" and "video1a" do not.
bool isVideoNodeName(const char* name)
{
    if (std::strncmp(name, "video", 5) != 0 || name[5] == '\0')
        return false;
    for (const char* c = name + 5; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

bool isNumber(const char* name)
{
    // An empty name has no character to fail the loop below, so it is turned away here.
    if (!*name)
        return false;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// The links under /proc show resolved paths, so the folder is resolved too; otherwise the paths
// built from it would not equal the link targets in heldByOthers. If it cannot be resolved, the
// path stays as given.
std::string canonical(const QString& path)
{
    const QByteArray raw = path.toLocal8Bit();
    char resolved[PATH_MAX];
    if (::realpath(raw.constData(), resolved))
        return resolved;
    return raw.toStdString();
}

} // namespace

V4lCameraDevices::V4lCameraDevices(QString deviceFolder, QString procRoot, QObject* parent)
    : QObject(parent)
    , folder_(canonical(deviceFolder))
    , procRoot_(procRoot.toStdString())
{
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) {
        // Kept for addListListener to return later. Listing cameras and scanning for holders still
        // work without inotify.
        inotifyError_ = errno;
        return;
    }
    notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

V4lCameraDevices::~V4lCameraDevices()
{
    // The notifier goes first, so that Qt does not watch a descriptor that is already closed.
    delete notifier_;
    if (inotify_ >= 0)
        ::close(inotify_);
}

std::vector<std::string> V4lCameraDevices::cameras() const
{
    held_.reset();
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isVideoNodeName(entry->d_name))
            continue;
        const std::string path = folder_ + "/" + entry->d_name;
        if (isCaptureNode(path))
            found.push_back(path);
    }
    ::closedir(dir);
    // readdir promises no order. The sort is by text, so "video10" comes before "video2".
    std::sort(found.begin(), found.end());
    return found;
}

bool V4lCameraDevices::isCaptureNode(const std::string& path) const
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // Only a real device node can be asked; anything else standing in for one
    // (a test's file) counts as a camera.
    if (!S_ISCHR(info.st_mode))
        return true;
    // The device number is compared as well, so a different device that later appears under the
    // same path is asked anew.
    const auto known = captureNodes_.find(path);
    if (known != captureNodes_.end() && known->second.first == info.st_rdev)
        return known->second.second;
    // Stays true when the node cannot be opened or does not answer the query, so a node in doubt
    // is listed.
    bool capture = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        v4l2_capability caps {};
        if (::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0) {
            // capabilities covers the whole physical device, device_caps just this node. A
            // webcam's metadata node can show capture in the first but not in the second, so the
            // second decides where it is filled in.
            const std::uint32_t device = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
            capture = (device & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) != 0;
        }
        ::close(fd);
    }
    captureNodes_[path] = {info.st_rdev, capture};
    return capture;
}

std::set<std::string> V4lCameraDevices::heldByOthers(const std::set<std::string>& wanted) const
{
    std::set<std::string> held;
    DIR* proc = ::opendir(procRoot_.c_str());
    if (!proc)
        return held;
    const std::string self = std::to_string(::getpid());
    std::vector<char> link(PATH_MAX + 1);
    while (const dirent* process = ::readdir(proc)) {
        // Our own process is passed over, so a camera we opened ourselves does not count as held.
        if (!isNumber(process->d_name) || self == process->d_name)
            continue;
        const std::string fdFolder = procRoot_ + "/" + process->d_name + "/fd";
        DIR* fds = ::opendir(fdFolder.c_str());
        if (!fds)
            continue; // gone, or another user's
        while (const dirent* fd = ::readdir(fds)) {
            if (!isNumber(fd->d_name))
                continue;
            const std::string fdPath = fdFolder + "/" + fd->d_name;
            const ssize_t length = ::readlink(fdPath.c_str(), link.data(), PATH_MAX);
            if (length <= 0)
                continue;
            // readlink writes no terminating zero, so the length bounds the string. Links such as
            // "socket:[123]" match no wanted path.
            const std::string target(link.data(), std::size_t(length));
            if (wanted.count(target))
                held.insert(target);
        }
        ::closedir(fds);
        // Once every wanted node is found, the remaining processes cannot change the result.
        if (held.size() == wanted.size())
            break;
    }
    ::closedir(proc);
    return held;
}

// The first question after cameras() scans for all watched cameras plus the one asked about; later
// questions about watched cameras read that set. With A and B watched, asking for A and then B
// costs one scan. An unwatched camera asked about later gets a scan of its own, which is not
// stored.
std::optional<bool> V4lCameraDevices::isRunningSomewhere(const std::string& camera) const
{
    if (!held_) {
        std::set<std::string> wanted;
        for (const auto& [path, watched] : watched_)
            wanted.insert(path);
        wanted.insert(camera);
        held_ = heldByOthers(wanted);
    } else if (!watched_.count(camera)) {
        return !heldByOthers({camera}).empty();
    }
    return held_->count(camera) > 0;
}

// Returns 0 on success, otherwise an errno value. A new listener replaces the earlier one.
int V4lCameraDevices::addListListener(Listener listener)
{
    if (inotify_ < 0)
        return inotifyError_;
    removeListListener();
    // IN_ATTRIB also reports a node whose permissions change after it was made, when it may first
    // become possible to open. IN_ONLYDIR makes the call fail if the path is not a folder.
    const int watch = ::inotify_add_watch(
        inotify_, folder_.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
    if (watch < 0)
        return errno;
    listWatch_ = watch;
    listListener_ = std::move(listener);
    return 0;
}

void V4lCameraDevices::removeListListener()
{
    if (listWatch_ >= 0)
        ::inotify_rm_watch(inotify_, listWatch_);
    listWatch_ = -1;
    listListener_ = nullptr;
}

void V4lCameraDevices::addCameraListener(const std::string& camera, Listener listener)
{
    // Adding again replaces the listener, and the old one is gone even if the new watch fails.
    removeCameraListener(camera);
    if (inotify_ < 0)
        return;
    const int watch = ::inotify_add_watch(inotify_, camera.c_str(), IN_OPEN | IN_CLOSE);
    if (watch < 0)
        return;
    watched_[camera] = {watch, std::move(listener)};
}

void V4lCameraDevices::removeCameraListener(const std::string& camera)
{
    const auto it = watched_.find(camera);
    if (it == watched_.end())
        return;
    const int watch = it->second.watch;
    watched_.erase(it);
    // Two paths of one node share the watch; keep it while one still needs it.
    const bool shared = std::any_of(watched_.begin(), watched_.end(), [&](const auto& w) { return w.second.watch == watch; });
    if (!shared)
        ::inotify_rm_watch(inotify_, watch);
}

void V4lCameraDevices::readEvents()
{
    alignas(inotify_event) char buffer[8192];
    bool listChanged = false;
    bool opened = false;
    std::set<int> camerasChanged;
    for (;;) {
        const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len counts the name with its padding, so this step lands on the next event.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->wd == listWatch_) {
                // An event about the folder itself carries no name and is passed over.
                if (event->len > 0 && isVideoNodeName(event->name))
                    listChanged = true;
            } else if (event->mask & (IN_OPEN | IN_CLOSE)) {
                camerasChanged.insert(event->wd);
                opened = opened || (event->mask & IN_OPEN);
            } else if (event->mask & IN_IGNORED) {
                // The node went; its path leaves at the next look at the list.
                for (auto& [path, watched] : watched_) {
                    // With -1 the entry no longer matches any open or close event, while its
                    // listener stays until it is removed.
                    if (watched.watch == event->wd)
                        watched.watch = -1;
                }
            }
        }
    }
    // Copies: a listener may add or remove listeners.
    std::vector<Listener> toCall;
    if (listChanged && listListener_)
        toCall.push_back(listListener_);
    for (const auto& [path, watched] : watched_) {
        if (camerasChanged.count(watched.watch) && watched.listener)
            toCall.push_back(watched.listener);
    }
    for (const Listener& listener : toCall)
        listener();
    // The kernel reports an open before the new file shows among the
    // opener's files: look once more a moment later.
    if (opened)
        QTimer::singleShot(kSecondLook, this, [this, changed = std::move(camerasChanged)] {
            // Matched against the map as it is now, so a listener removed in the meantime is not
            // called. With this object as the timer's context, the call is dropped if the object
            // is destroyed first.
            std::vector<Listener> again;
            for (const auto& [path, watched] : watched_) {
                if (changed.count(watched.watch) && watched.listener)
                    again.push_back(watched.listener);
            }
            for (const Listener& listener : again)
                listener();
        });
}

} // namespace quillet
