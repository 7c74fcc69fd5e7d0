// Where the settings window is and how it got there: the pane shown, the
// picker or chime page open inside it, and a browser-like history of places.
// Moving between panes lands on the bare pane; Back and Forward restore a
// place exactly as it was left. Commands that do not apply do nothing.
#pragma once

#include <optional>

#include "core/settings_history.h"

namespace quillet {

class SettingsNavigationState {
public:
    const std::optional<SettingsPane>& pane() const { return pane_; }
    const std::optional<EffectPicker>& picker() const { return picker_; }
    bool showsChimes() const { return showsChimes_; }
    const SettingsHistory& history() const { return history_; }
    // None while no pane is shown.
    std::optional<SettingsPlace> currentPlace() const;

    // A new pane records the place left and closes its pages; the same pane
    // changes nothing. None clears the pane (and records the place left).
    void setPane(std::optional<SettingsPane> pane);
    void openPicker(EffectPicker picker);
    void openChimes();
    void back();
    void forward();

    bool operator==(const SettingsNavigationState&) const = default;

private:
    void apply(const SettingsPlace& place);

    std::optional<SettingsPane> pane_;
    std::optional<EffectPicker> picker_;
    bool showsChimes_ = false;
    SettingsHistory history_;
};

} // namespace quillet
