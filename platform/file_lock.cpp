/*
 * Opens or makes a lock file, tries to lock it without waiting and sorts the outcome into a State
 * with the errno behind it. take() falls back to a read-only open where writing is denied, and
 * insists on a regular file before it calls flock. Only a held result carries an open descriptor;
 * the class has no destructor, so the lock lasts until the caller closes it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace quillet {

namespace {

bool deniesWriting(int error) { return error == EACCES || error == EPERM || error == EROFS; }

int openLock(const std::filesystem::path& path, int flags)
{
    // O_NONBLOCK: a FIFO in its place must not hang the start in open().
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileLock FileLock::take(const std::filesystem::path& path)
{
    FileLock lock;
    std::error_code folderError;
    std::filesystem::create_directories(path.parent_path(), folderError);
    int fd = openLock(path, O_RDWR | O_CREAT);
    // Saves errno first, because the second open overwrites it and readOnly reports the first
    // refusal.
    if (const int denied = errno; fd < 0 && deniesWriting(denied)) {
        // A read-only folder: an existing file still takes a lock read-only.
        fd = openLock(path, O_RDONLY);
        if (fd < 0 && errno == ENOENT) {
            lock.state = State::readOnly;
            lock.error = denied;
            return lock;
        }
    } else if (fd < 0 && errno == ENOENT && deniesWriting(folderError.value())) {
        // The folder is missing and could not be made for lack of write access.
        lock.state = State::readOnly;
        lock.error = folderError.value();
        return lock;
    }
    if (fd < 0) {
        lock.error = errno;
        return lock;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        lock.error = known ? 0 : errno;
        ::close(fd);
        return lock;
    }
    int locked = -1;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        lock.state = errno == EWOULDBLOCK ? State::heldElsewhere
            : errno == ENOLCK || errno == EOPNOTSUPP ? State::unsupported
                                                      : State::failed;
        // Read before close(), which may change errno.
        lock.error = errno;
        ::close(fd);
        return lock;
    }
    lock.state = State::held;
    lock.fd = fd;
    return lock;
}

std::string FileLock::reason() const
{
    // A held lock has error 0 too, so ask only after a take() that did not get the lock.
    if (error == 0)
        return "not a regular file";
    std::string text = std::generic_category().message(error);
    // tolower() is undefined for negative char values, hence the cast.
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace quillet
