// The chime files played through Qt's audio output, which goes to the sound
// server (PulseAudio, or PipeWire through its Pulse service). Each sound reads
// its file as it plays, and says at once when it cannot start: no server or
// no output device.
#pragma once

#include <QStringList>

#include "platform/sound_player.h"

namespace quillet {

class LinuxSoundPlayer final : public SoundPlayer {
public:
    // Looks for sound files in `folders`, in order.
    explicit LinuxSoundPlayer(QStringList folders = defaultFolders());

    // "share/quillet/sounds" beside the binary (the build tree) and above it
    // (an installed prefix), then the same under the data folders.
    static QStringList defaultFolders();

    std::shared_ptr<Sound> load(const std::string& fileName) override;
    // The file's full path; empty when no folder has it.
    QString locate(const std::string& fileName) const;

private:
    QStringList folders_;
};

} // namespace quillet
