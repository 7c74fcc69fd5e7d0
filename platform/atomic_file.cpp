/*
 * Replaces a small file whole by renaming a finished temporary over it, and sweeps up or deletes
 * such files. Data flows from the caller's bytes through the temporary to the target, with a flush
 * before the rename and one of the folder after it. No state is shared between calls; the write
 * and the sweep agree only through the temporary's name pattern, so the two must change together.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "platform/unique_fd.h"

namespace quillet {

namespace {

std::string lowerFirst(std::string text)
{
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Writes may run on a queue of their own: no strerror, whose buffer is shared.
std::string failure(std::string_view what, int error)
{
    return std::string(what) + ": " + lowerFirst(std::generic_category().message(error));
}

// Loops because one write may take only part of the bytes: with 10 bytes and 4 taken, p moves on
// by 4 and left becomes 6. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& url)
{
    // A bare file name has no parent path, and an empty path could not be opened as a folder.
    return url.has_parent_path() ? url.parent_path() : std::filesystem::path(".");
}

std::string tempPrefix(const std::filesystem::path& url) { return "." + url.filename().string() + "."; }

// Best effort: the rename or deletion has already happened by now, so a failure here is not
// reported.
void syncFolder(const std::filesystem::path& folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

Expected<Done, std::string> AtomicFile::write(const std::filesystem::path& url, const std::string& bytes,
    std::string_view what)
{
    const std::filesystem::path folder = folderOf(url);
    std::error_code error;
    // True only when the folder was newly made, so an existing folder keeps its permissions.
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error)
        return unexpected("cannot create the folder: " + lowerFirst(error.message()));

    // The temporary sits beside the target because rename cannot cross file systems. mkostemp
    // overwrites the six X's in place, so temp then holds the real name.
    std::string temp = (folder / (tempPrefix(url) + "XXXXXX")).string();
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return unexpected(failure("cannot create a temporary file", errno));
    auto fail = [&](const std::string& step) {
        // Saved first, since unlink may overwrite errno.
        const int saved = errno;
        ::unlink(temp.c_str());
        return unexpected(failure(step, saved));
    };
    const std::string name(what);
    if (!writeAll(fd.get(), bytes))
        return fail("cannot write " + name);
    // Must come before the rename, or a crash could leave the new name on incomplete data.
    if (::fsync(fd.get()) != 0)
        return fail("cannot flush " + name);
    if (fd.release() != 0)
        return fail("cannot close " + name);
    if (::rename(temp.c_str(), url.c_str()) != 0)
        return fail("cannot replace " + name);
    syncFolder(folder);
    return Done {};
}

// Must not run during a write to the same url, whose live temporary would match too.
void AtomicFile::removeStaleTemporaries(const std::filesystem::path& url)
{
    const std::string prefix = tempPrefix(url);
    std::error_code error;
    std::filesystem::directory_iterator it(folderOf(url), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // For "state.json" the prefix ".state.json." has 12 characters, so only regular files with
        // 18-character names match.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(error)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

bool AtomicFile::remove(const std::filesystem::path& url)
{
    std::error_code error;
    std::filesystem::remove(url, error);
    syncFolder(folderOf(url));
    // Looks at the link itself, so a dangling symbolic link still counts as something left.
    return !std::filesystem::exists(std::filesystem::symlink_status(url, error));
}

} // namespace quillet
