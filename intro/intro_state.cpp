/*
 * Passes each write of the intro's state through one compare-and-store helper. The single
 * changed() signal does not say which field moved, so listeners read the getters again. Fields
 * change one at a time, so a listener also sees the states between two setter calls.
 */
#include "intro/intro_state.h"

namespace quillet {

IntroState::IntroState(IntroStep step, bool openAtLogin, QObject* parent)
    : QObject(parent), step_(step), openAtLogin_(openAtLogin)
{
}

template <typename T>
void IntroState::assign(T& field, T value)
{
    if (field == value)
        return;
    // Stored before the signal, so a slot that reads the state, or sets the same value again,
    // finds the new one.
    field = std::move(value);
    emit changed();
}

void IntroState::setStep(IntroStep step) { assign(step_, step); }
void IntroState::setOpenAtLogin(bool on) { assign(openAtLogin_, on); }
void IntroState::setPageFaded(bool faded) { assign(isPageFaded_, faded); }
void IntroState::setGrowing(bool growing) { assign(isGrowing_, growing); }
void IntroState::setEffectUp(std::optional<ScreenEffect> effect) { assign(effectUp_, effect); }
void IntroState::setAskingToLeave(bool asking) { assign(isAskingToLeave_, asking); }
void IntroState::setEscBeat(std::optional<IntroBeats::Run> run) { assign(escBeat_, std::move(run)); }
void IntroState::setKeysBeat(std::optional<IntroBeats::Run> run) { assign(keysBeat_, std::move(run)); }

void IntroState::startEscBeat(Duration now)
{
    if (!escBeat_ || escBeat_->end)
        return;
    setEscBeat(IntroBeats::restartedEscRun(*escBeat_, now));
}

void IntroState::startKeysBeat(Duration now)
{
    if (!keysBeat_ || keysBeat_->end)
        return;
    setKeysBeat(IntroBeats::restartedKeysRun(*keysBeat_, now));
}

} // namespace quillet
