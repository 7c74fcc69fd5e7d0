/*
 * Loops one sound file by alternating two players. Switching on loads them if needed, fades the
 * lead in and starts a wait; when it ends, the players swap roles, crossfade and wait again.
 * Switching off fades both and stops them afterwards.
 */
#include "intro/intro_snow_sound.h"

#include <algorithm>

#include "platform/log.h"

namespace quillet {

IntroSnowSound::IntroSnowSound(std::shared_ptr<SoundPlayer> player, Schedule schedule)
    : player_(std::move(player))
    , schedule_(std::move(schedule))
{
}

bool IntroSnowSound::load()
{
    if (!players_.empty())
        return true;
    // Collected locally, so a failed load leaves players_ empty and the next switch-on tries
    // again.
    std::vector<std::shared_ptr<Sound>> made;
    for (int i = 0; i < 2 && player_; ++i)
        if (auto sound = player_->load(kFileName); sound && sound->duration() >= kShortestSeconds)
            made.push_back(std::move(sound));
    if (made.size() != 2) {
        qCCritical(Log::sound()).noquote() << QStringLiteral("The intro's snow sound is missing or unreadable");
        return false;
    }
    players_ = std::move(made);
    return true;
}

void IntroSnowSound::setOn(bool on)
{
    if (on == isOn_ || !load())
        return;
    isOn_ = on;
    // Either task may be left from the last switch; an old stop would silence a sound just
    // switched on.
    crossing_.cancel();
    stopping_.cancel();
    if (on) {
        Sound& lead = *players_[leading_];
        // During a fade-out the lead still plays, so it is not reset to silence.
        if (!lead.isPlaying()) {
            lead.fadeTo(0, 0);
            lead.play();
        }
        lead.fadeTo(1, kFadeInSeconds);
        waitToCross();
        return;
    }
    for (const auto& sound : players_)
        sound->fadeTo(0, kFadeOutSeconds);
    stopping_ = Task::start(schedule_, Duration::fromSeconds(kFadeOutSeconds), Duration::zero(), [this] {
        for (const auto& sound : players_)
            sound->stop();
    });
}

void IntroSnowSound::waitToCross()
{
    const Sound& lead = *players_[leading_];
    // For a 60 s file at 10 s, this is 60 - 10 - 4 = 46 s.
    const double wait = std::max(kShortestWait, lead.duration() - lead.position() - kCrossSeconds);
    crossing_ = Task::start(schedule_, Duration::fromSeconds(wait), Duration::milliseconds(100), [this] { cross(); });
}

void IntroSnowSound::cross()
{
    Sound& old = *players_[leading_];
    leading_ = 1 - leading_;
    Sound& lead = *players_[leading_];
    lead.fadeTo(0, 0);
    lead.play();
    lead.fadeTo(1, kCrossSeconds);
    old.fadeTo(0, kCrossSeconds);
    waitToCross();
}

} // namespace quillet
