#include "app/mode_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/describe_error.h"
#include "platform/log.h"
#include "platform/stored_file.h"
#include "timer/data_folder.h"

namespace quillet {

namespace {

ModeMemoryError fromStore(const SecretStoreError& error)
{
    return {std::int32_t(error.code), error.describe()};
}

ModeMemoryError fromSystem(const char* what, const std::filesystem::path& file, std::error_code error)
{
    return {std::int32_t(error.value()), file.filename().string() + " could not be " + what + ": " + describeError(error)};
}

// Decoded as text; anything but a case name is nothing we know.
std::optional<BreakMode> parseMode(std::string_view text)
{
    return fromString<BreakMode>(text);
}

} // namespace

std::string ModeMemoryError::describe() const
{
    return detail.empty() ? "status " + std::to_string(status) : detail;
}

Expected<std::optional<BreakMode>, ModeMemoryError> InMemoryModeMemory::read()
{
    std::lock_guard lock(mutex_);
    return mode_;
}

Expected<Done, ModeMemoryError> InMemoryModeMemory::write(BreakMode mode)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
    return Done {};
}

KeychainModeMemory::KeychainModeMemory(
    SecretStore& store, std::string service, std::string account, std::filesystem::path fallbackFile)
    : store_(store), service_(std::move(service)), account_(std::move(account)), fallbackFile_(std::move(fallbackFile))
{
}

std::filesystem::path KeychainModeMemory::defaultFallbackFile()
{
    return DataFolder::folder() / "timer-mode";
}

Expected<std::optional<BreakMode>, ModeMemoryError> KeychainModeMemory::read()
{
    auto kept = store_.lookup(service_, account_);
    if (!kept) {
        if (kept.error().kind != SecretStoreError::Kind::unavailable)
            return unexpected(fromStore(kept.error()));
        noteFallback(kept.error());
        return readFile();
    }
    // Nothing in the keyring: a mode kept while no keyring answered still counts.
    if (!kept->has_value())
        return readFile();
    if ((*kept)->empty())
        return unexpected(ModeMemoryError {ModeMemoryError::kItemWithoutData, {}});
    return parseMode(**kept);
}

Expected<Done, ModeMemoryError> KeychainModeMemory::write(BreakMode mode)
{
    const std::string raw(toString(mode));
    auto kept = store_.lookup(service_, account_);
    if (!kept) {
        if (kept.error().kind != SecretStoreError::Kind::unavailable)
            return unexpected(fromStore(kept.error())); // a locked item is left alone
        noteFallback(kept.error());
        return writeFile(mode);
    }
    if (kept->has_value() && **kept == raw)
        return Done {};

    auto stored = store_.store(service_, account_, kLabel, raw);
    if (!stored) {
        if (stored.error().kind != SecretStoreError::Kind::unavailable)
            return unexpected(fromStore(stored.error()));
        noteFallback(stored.error());
        return writeFile(mode);
    }
    // The keyring holds it now; an older copy in the file must not outlive it.
    std::error_code ignored;
    std::filesystem::remove(fallbackFile_, ignored);
    return Done {};
}

Expected<std::optional<BreakMode>, ModeMemoryError> KeychainModeMemory::readFile() const
{
    // A case name and a newline; anything longer is nothing we know.
    constexpr std::uintmax_t kMaxFileSize = 64;
    auto contents = StoredFile::read(fallbackFile_, kMaxFileSize);
    switch (contents.state) {
    case StoredFile::State::missing:
    case StoredFile::State::tooLarge:
        return std::optional<BreakMode> {};
    case StoredFile::State::unreadable: {
        ModeMemoryError error {std::int32_t(contents.error),
            fallbackFile_.filename().string() + " could not be read: " + contents.problem};
        // Out of the way, so the next write puts a file of ours in its place.
        if (const auto failed = StoredFile::moveAside(fallbackFile_, StoredFile::setAsideUrl(fallbackFile_))) {
            std::error_code ignored;
            std::filesystem::remove(fallbackFile_, ignored);
        }
        return unexpected(std::move(error));
    }
    case StoredFile::State::regular:
        break;
    }
    std::string& text = contents.bytes;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return parseMode(text);
}

Expected<Done, ModeMemoryError> KeychainModeMemory::writeFile(BreakMode mode) const
{
    std::error_code error;
    std::filesystem::create_directories(fallbackFile_.parent_path(), error);
    if (error)
        return unexpected(fromSystem("written", fallbackFile_, error));

    // Written beside and renamed over, so a crash leaves the old mode or the new one.
    const auto temporary = std::filesystem::path(fallbackFile_).concat(".new");
    // Made afresh: a FIFO left under this name would block the open, a link
    // would send the write elsewhere.
    std::filesystem::remove(temporary, error);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return unexpected(fromSystem("written", fallbackFile_, std::error_code(errno, std::generic_category())));
    const std::string raw = std::string(toString(mode)) + "\n";
    int failure = 0;
    if (::fchmod(fd, 0600) != 0 || ::write(fd, raw.data(), raw.size()) != ssize_t(raw.size()) || ::fsync(fd) != 0)
        failure = errno ? errno : EIO;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(temporary.c_str(), fallbackFile_.c_str()) != 0)
        failure = errno;
    if (failure) {
        std::filesystem::remove(temporary, error);
        return unexpected(fromSystem("written", fallbackFile_, std::error_code(failure, std::generic_category())));
    }
    return Done {};
}

void KeychainModeMemory::noteFallback(const SecretStoreError& why) const
{
    qCInfo(Log::persistence()).noquote()
        << QStringLiteral("No keyring service answered (%1); the mode is kept in the file %2")
               .arg(Log::qstr(why.describe()), Log::qstr(fallbackFile_.filename().string()));
}

} // namespace quillet
