#include "signals/chime.h"

#include <cmath>

#include "platform/log.h"

namespace quillet {

namespace {

// Past the sound's end, so the play head reaches it before it goes.
constexpr Duration kFinishingMargin = Duration::milliseconds(100);
constexpr Duration kFinishingTolerance = Duration::milliseconds(50);

} // namespace

Chime::Chime(SoundPlayer& player, FocusClockPtr clock, Schedule schedule, QObject* parent)
    : QObject(parent)
    , player_(player)
    , clock_(std::move(clock))
    , schedule_(std::move(schedule))
{
}

void Chime::play(const std::string& id)
{
    const ChimeSound& sound = ChimeSound::resolve(std::string_view(id));
    const auto loaded = loadSound(sound);
    if (!loaded) {
        // Whatever played goes on.
        qCWarning(Log::sound()).noquote()
            << QStringLiteral("Chime file missing from the app: %1").arg(QString::fromStdString(sound.fileName()));
        return;
    }

    if (current_)
        current_->stop();
    // A cached sound may still be playing from an earlier call: start it over.
    loaded->stop();
    finishing_.cancel();

    if (!loaded->play()) {
        qCWarning(Log::sound()).noquote()
            << QStringLiteral("Chime did not start: %1").arg(QString::fromStdString(sound.fileName()));
        current_.reset();
        setPlaying(std::nullopt);
        return;
    }
    current_ = loaded;
    const WallDate startedAt = clock_->date();
    const double duration = loaded->duration() > 0 ? loaded->duration() : sound.length;
    setPlaying(ChimePlaying {sound.id, startedAt, duration});

    // Whole nanoseconds, so a 1.6 s sound clears at exactly 1.7 s.
    const auto wait = Duration::nanoseconds(std::llround(duration * 1e9)) + kFinishingMargin;
    finishing_ = Task::start(schedule_, wait, kFinishingTolerance, [this, startedAt] {
        // A later play has its own start and is left alone.
        if (playing_ && playing_->startedAt == startedAt)
            setPlaying(std::nullopt);
    });
}

void Chime::stop()
{
    finishing_.cancel();
    if (current_)
        current_->stop();
    current_.reset();
    setPlaying(std::nullopt);
}

std::shared_ptr<Sound> Chime::loadSound(const ChimeSound& sound)
{
    if (const auto cached = sounds_.find(sound.id); cached != sounds_.end())
        return cached->second;
    auto loaded = player_.load(sound.fileName());
    if (loaded)
        sounds_.emplace(sound.id, loaded);
    return loaded;
}

void Chime::setPlaying(std::optional<ChimePlaying> value)
{
    if (value == playing_)
        return;
    playing_ = std::move(value);
    Q_EMIT playingChanged();
}

} // namespace quillet
