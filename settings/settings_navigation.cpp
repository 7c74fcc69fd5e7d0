/*
 * Every move runs through step(), which lets it change the state and then signals just the parts
 * that differ. The window's visibility lies outside that state, with its own check and signal.
 */
#include "settings/settings_navigation.h"

namespace quillet {

void SettingsNavigation::setPane(std::optional<SettingsPane> pane)
{
    step([&](SettingsNavigationState& s) { s.setPane(pane); });
}

void SettingsNavigation::openPicker(EffectPicker picker)
{
    step([&](SettingsNavigationState& s) { s.openPicker(picker); });
}

void SettingsNavigation::openChimes()
{
    step([](SettingsNavigationState& s) { s.openChimes(); });
}

void SettingsNavigation::back()
{
    step([](SettingsNavigationState& s) { s.back(); });
}

void SettingsNavigation::forward()
{
    step([](SettingsNavigationState& s) { s.forward(); });
}

void SettingsNavigation::setWindowVisible(bool visible)
{
    if (visible == windowVisible_)
        return;
    // Stored before the signal, so a slot that asks isWindowVisible() gets the new value.
    windowVisible_ = visible;
    emit windowVisibleChanged(visible);
}

void SettingsNavigation::step(const std::function<void(SettingsNavigationState&)>& move)
{
    // The move edits state_ in place, so this copy is the only record of what was there. A move
    // that leaves the state equal to it sends no signal at all.
    const SettingsNavigationState before = state_;
    move(state_);
    if (state_ == before)
        return;
    // Observers see the whole step done before the first of them is told.
    if (state_.history() != before.history())
        emit historyChanged();
    if (state_.pane() != before.pane())
        emit paneChanged();
    if (state_.picker() != before.picker())
        emit pickerChanged();
    if (state_.showsChimes() != before.showsChimes())
        emit showsChimesChanged();
    emit changed();
}

} // namespace quillet
