// An exclusive flock on a lock file (the running copy's, the break cover's),
// taken without waiting. The file is made when missing and never removed, so
// a copy that was killed leaves nothing behind that could keep the next one
// out. The descriptor is close-on-exec: a program we start (the relaunch
// shell) never inherits it. Opened non-blocking: a FIFO in its place fails.
#pragma once

#include <filesystem>
#include <string>

namespace quillet {

class FileLock {
public:
    enum class State {
        held,          // ours until the descriptor closes
        heldElsewhere, // another copy runs on this folder
        readOnly,      // no lock file, and none can be made there
        unsupported,   // the file system has no locks (NFS without a lock service)
        failed,        // something else is in its place, or the lock itself fails
    };

    State state = State::failed;
    int fd = -1;       // open while held
    int error = 0;     // errno of the step that failed; 0 for a file of the wrong type

    // Makes the folder and the file when missing.
    static FileLock take(const std::filesystem::path& path);

    // Lower case: "is a directory", "not a regular file".
    std::string reason() const;
};

} // namespace quillet
