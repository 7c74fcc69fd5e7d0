/*
 * Writes an update to a temporary file beside its target, hashing as it goes, and renames it into
 * place only once length and SHA-256 match. The order is begin, append as often as needed, finish,
 * then commit. A failure on the way discards the file and closes the object for good, and so does
 * destroying it before commit.
 */
#include "updates/update_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillet {
namespace {

// Call it before discard, whose close and unlink may change errno.
std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// For a target named app.AppImage this gives .app.AppImage.update-, a hidden name that begin and
// removeLeftovers must agree on.
std::string leftoverPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".update-";
}

void syncFolder(const std::filesystem::path& folder)
{
    // Flushing a file does not cover its name, which belongs to the folder, so a rename needs this
    // second flush.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

UpdateInstall::~UpdateInstall() { discard(); }

void UpdateInstall::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Expected<std::unique_ptr<UpdateInstall>, std::string> UpdateInstall::begin(
    std::filesystem::path target, std::uint64_t length, std::string sha256)
{
    if (sodium_init() < 0)
        return unexpected(std::string("the checksum cannot start"));
    std::unique_ptr<UpdateInstall> install(new UpdateInstall);
    install->target_ = std::move(target);
    install->length_ = length;
    install->sha256_ = std::move(sha256);
    // The same folder means the same file system, without which rename could not swap the files in
    // one step.
    std::string pattern = (install->target_.parent_path() / (leftoverPrefix(install->target_) + "XXXXXX")).string();
    // mkostemp makes the file 0600: nobody else sees bytes not yet checked.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return unexpected(systemError("cannot write beside the program"));
    install->fd_ = fd;
    install->temporary_ = pattern;
    crypto_hash_sha256_init(&install->hash_);
    return install;
}

void UpdateInstall::removeLeftovers(const std::filesystem::path& target)
{
    std::error_code ec;
    const std::string prefix = leftoverPrefix(target);
    for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 6 stands for the characters mkostemp puts in place of XXXXXX. A failed removal does
        // not end the loop, as increment sets ec anew.
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0)
            std::filesystem::remove(it->path(), ec);
    }
}

Expected<Done, std::string> UpdateInstall::append(const char* bytes, std::size_t size)
{
    if (fd_ < 0 || finished_)
        return unexpected(std::string("the download was already closed"));
    // written_ never passes length_, so the subtraction cannot wrap. With 100 bytes signed and 90
    // written, 10 more are taken and 11 discard the download.
    if (size > length_ - written_) {
        discard();
        return unexpected(std::string("the download is longer than the feed says"));
    }
    crypto_hash_sha256_update(&hash_, reinterpret_cast<const unsigned char*>(bytes), size);
    // write may take only part of the bytes, so the rest is tried again. An empty chunk skips the
    // loop and succeeds.
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            std::string error = systemError("cannot write the download");
            discard();
            return unexpected(error);
        }
        bytes += n;
        size -= std::size_t(n);
        written_ += std::uint64_t(n);
    }
    return Done {};
}

Expected<Done, std::string> UpdateInstall::finish(mode_t mode)
{
    if (fd_ < 0 || finished_)
        return unexpected(std::string("the download was already closed"));
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&hash_, digest);
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    // sodium_bin2hex writes lowercase digits and the comparison is exact, so the feed's checksum
    // must be lowercase too.
    if (written_ != length_ || sha256_ != hex) {
        discard();
        return unexpected(std::string("the download does not match the feed"));
    }
    // Flushed before commit can rename it, so a crash cannot leave the target's name on a file
    // with missing contents.
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) {
        std::string error = systemError("cannot write the download");
        discard();
        return unexpected(error);
    }
    finished_ = true;
    return Done {};
}

Expected<Done, std::string> UpdateInstall::commit()
{
    if (!finished_ || fd_ < 0)
        return unexpected(std::string("the download was not verified"));
    ::close(fd_);
    // Keeps discard from closing the same number twice, and makes a second commit fail.
    fd_ = -1;
    // Replaces the name in one step; a program running from the old file keeps that file until it
    // lets go.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        std::string error = systemError("cannot replace the program");
        discard();
        return unexpected(error);
    }
    // The name no longer belongs to this object, so the destructor has nothing to unlink.
    temporary_.clear();
    // The new file is in place either way; a failed flush only risks the
    // old one coming back after a crash.
    syncFolder(target_.parent_path());
    return Done {};
}

} // namespace quillet
