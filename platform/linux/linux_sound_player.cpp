#include "platform/linux/linux_sound_player.h"

#include <QFile>

#include "platform/log.h"

namespace quillet {

bool LinuxSoundPlayer::hasSound(const std::string& fileName) const
{
    return QFile::exists(QStringLiteral(":/sounds/") + QString::fromStdString(fileName));
}

Expected<Done, SoundError> LinuxSoundPlayer::play(const std::string& fileName)
{
    qCDebug(Log::sound()).noquote() << QStringLiteral("Sound playback is not available yet: %1").arg(QString::fromStdString(fileName));
    return unexpected(SoundError::notAvailable);
}

} // namespace quillet
