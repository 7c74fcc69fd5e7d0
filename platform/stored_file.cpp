/*
 * Looks at and reads a small file so that a FIFO or device at its path cannot hold up the caller.
 * `look` turns the answer of stat into a state through `judge`; `read` starts with the same look,
 * opens the file and judges the open descriptor again before it takes bytes. A system call that
 * fails comes back as a state with words for the log. `setAsideUrl` names the place beside a
 * damaged file, and `moveAside` moves the file there.
 */
#include "platform/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/unique_fd.h"

namespace quillet {

namespace {

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kBrokenLink = "a broken symbolic link";

// Nothing there to read: no entry, or no folder where the file would be.
bool isAbsence(int error) { return error == ENOENT || error == ENOTDIR; }

// stat follows links, so "no entry" can also mean a link whose target is gone. lstat looks at the
// link itself: a dangling link is unreadable, an empty place is missing.
StoredFile::Look failedStat(const std::filesystem::path& path, int error)
{
    if (!isAbsence(error))
        return {StoredFile::State::unreadable, StoredFile::describe(error), 0, error};
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return {StoredFile::State::unreadable, kBrokenLink, 0};
    return {};
}

StoredFile::Look judge(const struct stat& info, std::uintmax_t maxSize)
{
    // Error stays 0 here because no call failed; callers use that to tell a wrong kind of entry
    // from a refusal by the system.
    if (!S_ISREG(info.st_mode))
        return {StoredFile::State::unreadable, kNotRegular, 0};
    const auto size = std::uintmax_t(info.st_size);
    if (size > maxSize)
        return {StoredFile::State::tooLarge, StoredFile::overSize(maxSize), size};
    return {StoredFile::State::regular, {}, size};
}

} // namespace

std::string StoredFile::describe(int error)
{
    // Not strerror: its buffer is shared between threads.
    std::string text = std::generic_category().message(error);
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string StoredFile::overSize(std::uintmax_t maxSize)
{
    // 1048576 gives "over 1 MB"; 1572864 is no whole number of MB and gives "over 1572864 bytes".
    constexpr std::uintmax_t mb = 1 << 20;
    if (maxSize >= mb && maxSize % mb == 0)
        return "over " + std::to_string(maxSize / mb) + " MB";
    return "over " + std::to_string(maxSize) + " bytes";
}

StoredFile::Look StoredFile::look(const std::filesystem::path& path, std::uintmax_t maxSize)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return failedStat(path, errno);
    return judge(info, maxSize);
}

StoredFile::Contents StoredFile::read(const std::filesystem::path& path, std::uintmax_t maxSize)
{
    // Looking first keeps devices from ever being opened.
    if (const Look first = look(path, maxSize); first.state != State::regular)
        return {first.state, first.problem, {}, first.error};

    // O_NONBLOCK makes the open return at once if a FIFO has replaced the file since the look.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        // The file went away between the look and the open, which counts as missing.
        if (isAbsence(error))
            return {};
        return {State::unreadable, describe(error), {}, error};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        const int error = errno;
        return {State::unreadable, describe(error), {}, error};
    }
    if (const Look opened = judge(info, maxSize); opened.state != State::regular)
        return {opened.state, opened.problem, {}};

    Contents out {State::regular, {}, {}};
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            return {State::unreadable, describe(error), {}, error};
        }
        if (n == 0)
            return out;
        // Checked after each block, so at most `maxSize` plus one buffer is held even if the file
        // keeps growing.
        out.bytes.append(buffer, std::size_t(n));
        // The file grew while being read.
        if (out.bytes.size() > maxSize)
            return {State::tooLarge, overSize(maxSize), {}};
    }
}

std::filesystem::path StoredFile::setAsideUrl(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    if (path.has_extension())
        target.replace_extension(".bad" + path.extension().string());
    else
        target += ".bad";
    return target;
}

std::error_code StoredFile::moveAside(const std::filesystem::path& path, const std::filesystem::path& target)
{
    // Removing a target that does not exist is no error, so a first set-aside goes through. A
    // folder with entries fails here, and the rename is skipped.
    std::error_code error;
    // Only the latest set-aside entry is kept; a folder full of things is not ours to empty.
    std::filesystem::remove(target, error);
    if (!error)
        std::filesystem::rename(path, target, error);
    return error;
}

} // namespace quillet
