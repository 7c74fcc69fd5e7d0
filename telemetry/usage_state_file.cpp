/*
 * Turns the usage state into one whole file and back, with UsageState doing the encoding and
 * AtomicFile and StoredFile the disk work.
 */
#include "telemetry/usage_state_file.h"

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/stored_file.h"

namespace quillet {

namespace {

// 500 queued and 100 sent records come to about 370 KB.
constexpr std::uintmax_t kMaxFileSize = 4u << 20;

} // namespace

UsageStateFile::UsageStateFile(std::filesystem::path url) : url(std::move(url)) {}

UsageState UsageStateFile::load(const DayCalendar& calendar) const
{
    AtomicFile::removeStaleTemporaries(url);
    const auto contents = StoredFile::read(url, kMaxFileSize);
    // A missing file is the normal first run, so it returns before the warning below.
    if (contents.state == StoredFile::State::missing)
        return {};
    // A regular file whose bytes do not decode falls through to the same warning as one that could
    // not be read, so both end in a default state.
    if (contents.state == StoredFile::State::regular)
        if (auto state = UsageState::decoded(contents.bytes, calendar))
            return std::move(*state);
    qCWarning(Log::persistence()).noquote() << QStringLiteral("The usage counts could not be read; starting fresh");
    return {};
}

bool UsageStateFile::save(const UsageState& state) const
{
    const auto written = AtomicFile::write(url, state.encoded(), "the usage counts");
    if (written)
        return true;
    qCWarning(Log::persistence()).noquote()
        << QStringLiteral("The usage counts could not be saved: %1").arg(QString::fromStdString(written.error()));
    return false;
}

void UsageStateFile::remove() const { AtomicFile::remove(url); }

} // namespace quillet
