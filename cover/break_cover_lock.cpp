/*
 * Takes an exclusive file lock and wraps the open descriptor in a move-only object. FileLock opens
 * and locks; its state is mapped here to either an owning object or an error with words for
 * people. The descriptor is the lock: one object holds it at a time, a move leaves -1 behind, and
 * closing it in release() or the destructor lets go.
 */
#include "cover/break_cover_lock.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/file_lock.h"
#include "timer/data_folder.h"

namespace quillet {

namespace {

std::string lowerFirst(std::string text)
{
    // tolower is undefined for negative char values, hence the cast; "Is a directory" becomes "is
    // a directory".
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string systemWords(int error)
{
    return lowerFirst(std::generic_category().message(error));
}

} // namespace

std::string BreakCoverLock::Error::description() const
{
    switch (kind) {
    case Kind::heldByAnotherCopy:
        return "held by another copy";
    case Kind::cannotOpen:
        // No error number: something other than a file stands in its place.
        return "cannot open the lock file: " + (systemError == 0 ? std::string("not a regular file") : systemWords(systemError));
    case Kind::cannotLock:
        return "cannot lock the lock file: " + systemWords(systemError);
    }
    return "cannot lock the lock file";
}

Expected<BreakCoverLock, BreakCoverLock::Error> BreakCoverLock::take(const std::filesystem::path& file)
{
    if (file.has_parent_path()) {
        // create_directories returns true only when it made something, so a folder that already
        // existed keeps its permissions.
        std::error_code ignored;
        // Private like the rest of the data folder when we are the ones making it.
        if (std::filesystem::create_directories(file.parent_path(), ignored))
            std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, ignored);
    }

    const FileLock lock = FileLock::take(file);
    switch (lock.state) {
    case FileLock::State::held:
        return BreakCoverLock(lock.fd);
    case FileLock::State::heldElsewhere:
        return unexpected(Error {Error::Kind::heldByAnotherCopy, lock.error});
    case FileLock::State::unsupported:
        return unexpected(Error {Error::Kind::cannotLock, lock.error});
    case FileLock::State::readOnly:
    case FileLock::State::failed:
        break;
    }
    return unexpected(Error {Error::Kind::cannotOpen, lock.error});
}

Expected<BreakCoverLock, BreakCoverLock::Error> BreakCoverLock::take()
{
    return take(DataFolder::breakCoverLockFile());
}

BreakCoverLock::BreakCoverLock(BreakCoverLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

BreakCoverLock& BreakCoverLock::operator=(BreakCoverLock&& other) noexcept
{
    // Without this check a self-move would close the descriptor and lose the lock.
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

BreakCoverLock::~BreakCoverLock() { release(); }

void BreakCoverLock::release()
{
    if (fd_ < 0)
        return;
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    ::close(fd_);
    // -1 turns a second call into a no-op, so a descriptor number reused in the meantime is not
    // closed by mistake.
    fd_ = -1;
}

} // namespace quillet
