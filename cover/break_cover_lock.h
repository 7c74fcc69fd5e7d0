// The cover's single-instance lock: an exclusive flock on "break-cover.lock"
// in the data folder, so two copies of the program on one data folder never
// cover the screens twice. Taking it never waits. The lock belongs to the
// open file, and the file is opened close-on-exec, so a child we start (a
// relaunch shell, xdg-open) never keeps it after we let go. The file is never
// removed: a copy that removed it could leave another locking a different file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace quillet {

class BreakCoverLock {
public:
    struct Error {
        enum class Kind {
            heldByAnotherCopy, // another open of the file holds the lock
            cannotOpen,        // the file could not be opened or made
            cannotLock,        // flock failed for another reason
        };
        Kind kind = Kind::cannotOpen;
        int systemError = 0; // errno

        static constexpr std::string_view domain() { return "Quillet.BreakCoverLockError"; }
        int code() const { return systemError; }
        // Short and lower case: "held by another copy",
        // "cannot open the lock file: is a directory".
        std::string description() const;
        bool operator==(const Error&) const = default;
    };

    // Makes the file's folder when it is missing (a failure there is left to
    // the open to report), then opens the file and locks it without waiting.
    static Expected<BreakCoverLock, Error> take(const std::filesystem::path& file);
    // The data folder's "break-cover.lock".
    static Expected<BreakCoverLock, Error> take();

    BreakCoverLock(BreakCoverLock&& other) noexcept;
    BreakCoverLock& operator=(BreakCoverLock&& other) noexcept;
    BreakCoverLock(const BreakCoverLock&) = delete;
    BreakCoverLock& operator=(const BreakCoverLock&) = delete;
    ~BreakCoverLock();

    // Closes the file, which is what lets the lock go. Safe to call twice.
    void release();
    bool isHeld() const { return fd_ >= 0; }

private:
    explicit BreakCoverLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace quillet
