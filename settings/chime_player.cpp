/*
 * Puts a round button beside a track and keeps the button in step with the chime. No playing state
 * is stored here: playingChanged runs refresh, which asks showsStop, and a click asks showsStop
 * again before it picks between stopping and playing. Stopping goes out as an AppCommand, while
 * playing runs the callback given at construction.
 */
#include "settings/chime_player.h"

#include <QHBoxLayout>

#include "settings/chime_round_button.h"
#include "settings/chime_track_view.h"
#include "settings/live_chime_track.h"
#include "settings/settings_texts.h"
#include "signals/chime.h"

namespace quillet {

ChimePlayer::ChimePlayer(Chime* chime, FocusClockPtr clock, std::optional<ChimeSound> sound,
    std::function<void()> play, Perform perform, QWidget* parent)
    : QWidget(parent)
    , chime_(chime)
    , sound_(std::move(sound))
    , play_(std::move(play))
    , perform_(std::move(perform))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    button_ = new ChimeRoundButton(ChimeRoundButton::Size::player, this);
    layout->addWidget(button_, 0, Qt::AlignVCenter);
    // Reads sound_, since the parameter was moved from above. The live track needs sound, chime
    // and clock together, and the clock is moved only after this test has read it.
    if (sound_ && chime_ && clock)
        track_ = new LiveChimeTrack(*chime_, std::move(clock), *sound_, ChimeTrack::Size::player, this);
    else
        track_ = new ChimeTrackView(sound_, ChimeTrack::Size::player, this);
    track_->setFixedHeight(kTrackHeight);
    track_->setMinimumWidth(96);
    layout->addWidget(track_, 1);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (showsStop()) {
            if (perform_)
                perform_(AppCommand::plain(AppCommand::Kind::stopChime));
        } else if (play_) {
            play_();
        }
    });
    if (chime_)
        connect(chime_, &Chime::playingChanged, this, &ChimePlayer::refresh);
    // A chime may already be playing when the row is built, so the first symbol and label can't
    // wait for a signal.
    refresh();
}

bool ChimePlayer::showsStop() const
{
    // Ids are compared, so while another sound plays this row keeps offering Play.
    return sound_ && chime_ && chime_->playing() && chime_->playing()->id == sound_->id;
}

void ChimePlayer::refresh()
{
    const bool playing = showsStop();
    button_->setPlaying(playing);
    button_->setLabel(playing ? SettingsTexts::localized("Stop")
            : sound_          ? SettingsTexts::localized("Play ") + QString::fromStdString(sound_->name)
                              : SettingsTexts::localized("Play one at random"));
}

} // namespace quillet
