/*
 * Moves the settings window between places and keeps its history in step. Each new move takes
 * currentPlace() before changing anything, pushes it, then sets the pane and pages; the push also
 * discards the forward places. back and forward instead shift one place between the stacks and
 * restore the target through apply.
 */
#include "core/settings_navigation_state.h"

namespace quillet {

std::optional<SettingsPlace> SettingsNavigationState::currentPlace() const
{
    if (!pane_)
        return std::nullopt;
    return SettingsPlace {*pane_, picker_, showsChimes_};
}

void SettingsNavigationState::setPane(std::optional<SettingsPane> pane)
{
    if (pane == pane_)
        return;
    // Must be read before pane_ changes, or the new pane would be recorded as the one left.
    const std::optional<SettingsPlace> left = currentPlace();
    pane_ = pane;
    // With no pane there is no place to record, and the pages are closed already: clearing the
    // pane closed them, and neither opens without one.
    if (!left)
        return;
    history_.push(*left);
    picker_.reset();
    showsChimes_ = false;
}

void SettingsNavigationState::openPicker(EffectPicker picker)
{
    if (!pane_ || picker_ == picker)
        return;
    history_.push(*currentPlace());
    picker_ = picker;
    showsChimes_ = false;
}

void SettingsNavigationState::openChimes()
{
    if (!pane_ || showsChimes_)
        return;
    history_.push(*currentPlace());
    picker_.reset();
    showsChimes_ = true;
}

void SettingsNavigationState::back()
{
    const std::optional<SettingsPlace> here = currentPlace();
    if (!here || history_.backStack.empty())
        return;
    // Copied, because pop_back destroys the element. One place leaves this stack and one joins the
    // other, so their total stays the same.
    const SettingsPlace target = history_.backStack.back();
    history_.backStack.pop_back();
    history_.forwardStack.push_back(*here);
    apply(target);
}

void SettingsNavigationState::forward()
{
    const std::optional<SettingsPlace> here = currentPlace();
    if (!here || history_.forwardStack.empty())
        return;
    const SettingsPlace target = history_.forwardStack.back();
    history_.forwardStack.pop_back();
    history_.backStack.push_back(*here);
    apply(target);
}

void SettingsNavigationState::apply(const SettingsPlace& place)
{
    // A step through the history records nothing and keeps the place's pages.
    pane_ = place.pane;
    picker_ = place.picker;
    showsChimes_ = place.chimes;
}

} // namespace quillet
