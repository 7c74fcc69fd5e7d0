/*
 * Keeps one timer snapshot in a file. Loading either yields a decoded snapshot or nothing, and on
 * the failing paths it first moves the file out of the way, so the same bad content is not met
 * again at the next launch. Saving encodes the whole snapshot in memory before the disk is
 * touched.
 */
#include "timer/timer_state_file.h"

#include <system_error>

#include "core/describe_error.h"
#include "platform/log.h"
#include "platform/atomic_file.h"
#include "platform/stored_file.h"

namespace quillet {

namespace {

// A snapshot is well under a kilobyte; anything this large is not one of
// ours and is not worth holding in memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

void logSetAsideFailure(const std::error_code& error)
{
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("Could not set the timer state aside: %1").arg(QString::fromStdString(error.message()));
}

} // namespace

TimerStateFile::TimerStateFile(std::filesystem::path url) : url(std::move(url)) {}

std::filesystem::path TimerStateFile::setAsideUrl() const { return StoredFile::setAsideUrl(url); }

std::optional<TimerSnapshot> TimerStateFile::load()
{
    AtomicFile::removeStaleTemporaries(url);
    auto contents = StoredFile::read(url, kMaxFileSize);
    switch (contents.state) {
    case StoredFile::State::missing:
        return std::nullopt;
    case StoredFile::State::unreadable:
        qCWarning(Log::persistence()).noquote()
            << QStringLiteral("Timer state could not be read: %1").arg(QString::fromStdString(contents.problem));
        setAside();
        return std::nullopt;
    // Falls through to the decoder with no bytes, so an oversized file shares the damaged-file
    // path below: one warning, then set aside.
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

// Works in two steps: the move keeps the content for a later look, and deletion is the fallback.
// An error from the deletion is dropped, because the move's failure is already logged.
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
    // Checked before encoding, so a snapshot that cannot be encoded returns an error here and the
    // file on disk stays as it was.
    if (auto problem = snapshot.encodingFailure())
        return unexpected("cannot encode the timer state: " + *problem);
    const std::string bytes = snapshot.encoded();

    return AtomicFile::write(url, bytes, "the timer state");
}

} // namespace quillet
