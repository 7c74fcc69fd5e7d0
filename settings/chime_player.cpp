#include "settings/chime_player.h"

#include <QHBoxLayout>

#include "settings/settings_texts.h"
#include "signals/chime.h"

namespace quillet {

ChimePlayer::ChimePlayer(Chime* chime, std::optional<ChimeSound> sound, std::function<void()> play, Perform perform,
    ChimeRoundButton::Size size, QWidget* parent)
    : QWidget(parent), chime_(chime), sound_(std::move(sound)), play_(std::move(play)), perform_(std::move(perform))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    button_ = new ChimeRoundButton(size, this);
    layout->addWidget(button_);
    if (size == ChimeRoundButton::Size::player)
        layout->addStretch(1);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (button_->isPlaying()) {
            if (perform_)
                perform_(AppCommand::plain(AppCommand::Kind::stopChime));
        } else if (play_) {
            play_();
        }
    });
    if (chime_)
        connect(chime_, &Chime::playingChanged, this, &ChimePlayer::follow);
    follow();
}

void ChimePlayer::follow()
{
    const bool playing = sound_ && chime_ && chime_->playing() && chime_->playing()->id == sound_->id;
    button_->setPlaying(playing);
    const QString label = playing ? SettingsTexts::localized("Stop")
        : sound_                  ? SettingsTexts::localized("Play ") + QString::fromStdString(sound_->name)
                                  : SettingsTexts::localized("Play one at random");
    button_->setAccessibleName(label);
    button_->setToolTip(label);
}

} // namespace quillet
