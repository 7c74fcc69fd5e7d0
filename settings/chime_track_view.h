// A chime's waveform that does not follow the player: the thumbnail of the
// choice row, and the random play's flat track with its shuffle sign.
#pragma once

#include <QWidget>

#include <optional>

#include "core/chime_sound.h"
#include "settings/chime_track.h"

namespace quillet {

class ChimeTrackView : public QWidget {
    Q_OBJECT

public:
    ChimeTrackView(std::optional<ChimeSound> sound, ChimeTrack::Size size, QWidget* parent = nullptr);

    const std::optional<ChimeSound>& sound() const { return sound_; }
    ChimeTrack::Size size() const { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ChimeSound> sound_;
    ChimeTrack::Size size_;
};

} // namespace quillet
