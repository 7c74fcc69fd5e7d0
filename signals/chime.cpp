#include "signals/chime.h"

#include "core/chime_sound.h"
#include "platform/log.h"

namespace quillet {

void Chime::play(const std::string& id)
{
    const ChimeSound& sound = ChimeSound::resolve(std::string_view(id));
    const std::string file = sound.fileName();
    qCDebug(Log::sound()).noquote() << QStringLiteral("Chime play: %1").arg(QString::fromStdString(sound.id));
    halt();
    if (!player_.hasSound(file)) {
        qCWarning(Log::sound()).noquote() << QStringLiteral("Chime file missing from the app: %1").arg(QString::fromStdString(file));
        return;
    }
    auto started = player_.play(file);
    if (!started) {
        qCWarning(Log::sound()).noquote() << QStringLiteral("Chime did not start: %1").arg(Log::qstr(describe(started.error())));
        return;
    }
    playing_ = sound.id;
}

void Chime::stop()
{
    qCDebug(Log::sound()).noquote() << QStringLiteral("Chime stop");
    halt();
}

void Chime::halt()
{
    if (!playing_)
        return;
    playing_.reset();
    player_.stop();
}

} // namespace quillet
