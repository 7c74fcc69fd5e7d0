// A chime's waveform that follows the chime player: while this sound plays
// the playhead runs over it at 15 frames a second on the window's ticker
// (also under Reduce Motion: it tells how far the sound has got). Elapsed
// time is counted on the monotonic clock from the moment the start was
// seen, so a clock set back or forward never moves the playhead.
#pragma once

#include <QWidget>

#include <optional>

#include "core/chime_sound.h"
#include "core/focus_clock.h"
#include "settings/chime_track.h"

namespace quillet {

class Chime;

class LiveChimeTrack : public QWidget {
    Q_OBJECT

public:
    LiveChimeTrack(Chime& chime, FocusClockPtr clock, ChimeSound sound, ChimeTrack::Size size, QWidget* parent = nullptr);

    // Seconds played of a sound `duration` long: none once it has reached
    // its end; a length of 0 or less shows it whole.
    static std::optional<double> progress(double elapsed, double duration);
    // Now; none when this sound does not play.
    std::optional<double> progress() const;
    const ChimeSound& sound() const { return sound_; }
    void setIncreasedContrast(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void resubscribe();

    Chime& chime_;
    FocusClockPtr clock_;
    ChimeSound sound_;
    ChimeTrack::Size size_;
    bool increasedContrast_ = false;
    // This sound's play: its monotonic start and its length.
    std::optional<Duration> startedAt_;
    double duration_ = 0;
};

} // namespace quillet
