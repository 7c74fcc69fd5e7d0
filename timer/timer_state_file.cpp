#include "timer/timer_state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "core/describe_error.h"
#include "platform/log.h"
#include "platform/unique_fd.h"
#include "platform/stored_file.h"

namespace quillet {

namespace {

// A snapshot is well under a kilobyte; anything this large is not one of
// ours and is not worth holding in memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

std::string lowerFirst(std::string text)
{
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Saves run on their own queue: no strerror, whose buffer is shared.
std::string failure(const char* what, int error)
{
    return std::string(what) + ": " + lowerFirst(std::generic_category().message(error));
}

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

void logSetAsideFailure(const std::error_code& error)
{
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("Could not set the timer state aside: %1").arg(QString::fromStdString(error.message()));
}

std::string tempPrefix(const std::filesystem::path& url) { return "." + url.filename().string() + "."; }

// A save killed between creating its temporary file and the rename leaves
// that file behind; the next launch clears it away.
void removeStaleTemporaries(const std::filesystem::path& url)
{
    const std::string prefix = tempPrefix(url);
    std::error_code error;
    std::filesystem::directory_iterator it(url.has_parent_path() ? url.parent_path() : ".", error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(error)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

} // namespace

TimerStateFile::TimerStateFile(std::filesystem::path url) : url(std::move(url)) {}

std::filesystem::path TimerStateFile::setAsideUrl() const { return StoredFile::setAsideUrl(url); }

std::optional<TimerSnapshot> TimerStateFile::load()
{
    removeStaleTemporaries(url);
    auto contents = StoredFile::read(url, kMaxFileSize);
    switch (contents.state) {
    case StoredFile::State::missing:
        return std::nullopt;
    case StoredFile::State::unreadable:
        qCWarning(Log::persistence()).noquote()
            << QStringLiteral("Timer state could not be read: %1").arg(QString::fromStdString(contents.problem));
        setAside();
        return std::nullopt;
    case StoredFile::State::tooLarge:
        contents.bytes.clear(); // decodes as unreadable, like any other foreign file
        break;
    case StoredFile::State::regular:
        break;
    }

    auto decoded = TimerSnapshot::decoded(contents.bytes);
    if (decoded)
        return std::move(decoded).value();
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("Timer state is damaged (%1: %2); set aside, starting fresh")
               .arg(QString::fromStdString(describeError(decoded.error())), QString::fromUtf8(Log::kPrivate));
    setAside();
    return std::nullopt;
}

void TimerStateFile::setAside() const
{
    const std::error_code error = StoredFile::moveAside(url, setAsideUrl());
    if (!error)
        return;
    logSetAsideFailure(error);
    std::error_code ignored;
    std::filesystem::remove(url, ignored);
}

Expected<Done, std::string> TimerStateFile::save(const TimerSnapshot& snapshot)
{
    if (auto problem = snapshot.encodingFailure())
        return unexpected("cannot encode the timer state: " + *problem);
    const std::string bytes = snapshot.encoded();

    const std::filesystem::path folder = url.has_parent_path() ? url.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error)
        return unexpected("cannot create the folder: " + lowerFirst(error.message()));

    // A temporary file in the same folder, swapped in by rename: a reader, or
    // a launch after a kill at any moment, sees the old file or the new one.
    std::string temp = (folder / (tempPrefix(url) + "XXXXXX")).string();
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return unexpected(failure("cannot create a temporary file", errno));
    auto fail = [&](const char* what) {
        const int saved = errno;
        ::unlink(temp.c_str());
        return unexpected(failure(what, saved));
    };
    if (!writeAll(fd.get(), bytes))
        return fail("cannot write the timer state");
    if (::fsync(fd.get()) != 0)
        return fail("cannot flush the timer state");
    if (fd.release() != 0)
        return fail("cannot close the timer state");
    if (::rename(temp.c_str(), url.c_str()) != 0)
        return fail("cannot replace the timer state");

    // Make the rename itself durable.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return Done {};
}

} // namespace quillet
