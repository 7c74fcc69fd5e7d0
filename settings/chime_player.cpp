#include "settings/chime_player.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "settings/chime_round_button.h"
#include "settings/chime_track.h"
#include "settings/live_chime_track.h"
#include "signals/chime.h"

namespace quillet {

namespace {

// The random play's track: no sound, no progress.
class RandomChimeTrack final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ChimeTrack track;
        track.size = ChimeTrack::Size::player;
        track.dark = palette().color(QPalette::Window).lightnessF() < 0.5;
        track.primary = palette().color(QPalette::WindowText);
        track.paint(painter, QRectF(rect()));
    }
};

} // namespace

ChimePlayer::ChimePlayer(Chime& chime, FocusClockPtr clock, std::optional<ChimeSound> sound,
    std::function<void()> play, std::function<void()> stop, QWidget* parent)
    : QWidget(parent)
    , chime_(chime)
    , sound_(std::move(sound))
    , play_(std::move(play))
    , stop_(std::move(stop))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    button_ = new ChimeRoundButton(ChimeRoundButton::Size::player);
    layout->addWidget(button_, 0, Qt::AlignVCenter);
    QWidget* track = sound_ ? static_cast<QWidget*>(new LiveChimeTrack(chime_, std::move(clock), *sound_,
                                  ChimeTrack::Size::player))
                            : new RandomChimeTrack;
    track->setFixedHeight(kTrackHeight);
    layout->addWidget(track, 1);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (isPlaying()) {
            if (stop_)
                stop_();
        } else if (play_) {
            play_();
        }
    });
    connect(&chime_, &Chime::playingChanged, this, &ChimePlayer::refresh);
    refresh();
}

bool ChimePlayer::isPlaying() const
{
    return sound_ && chime_.playing() && chime_.playing()->id == sound_->id;
}

void ChimePlayer::refresh()
{
    button_->setPlaying(isPlaying());
    if (isPlaying())
        button_->setLabel(QCoreApplication::translate("Localizable", "Stop"));
    else if (sound_)
        button_->setLabel(QCoreApplication::translate("Localizable", "Play ")
            + QCoreApplication::translate("Localizable", sound_->name.c_str()));
    else
        button_->setLabel(QCoreApplication::translate("Localizable", "Play one at random"));
}

} // namespace quillet
