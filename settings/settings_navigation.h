// The settings window's navigation as an observable model: every member
// tells its own signal only when it really changes, the history once per
// step, and `changed` once after any step that changed something.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "core/settings_navigation_state.h"

namespace quillet {

class SettingsNavigation : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<SettingsPane>& pane() const { return state_.pane(); }
    const std::optional<EffectPicker>& picker() const { return state_.picker(); }
    bool showsChimes() const { return state_.showsChimes(); }
    const SettingsHistory& history() const { return state_.history(); }
    std::optional<SettingsPlace> currentPlace() const { return state_.currentPlace(); }
    bool isWindowVisible() const { return windowVisible_; }

    void setPane(std::optional<SettingsPane> pane);
    void openPicker(EffectPicker picker);
    void openChimes();
    void back();
    void forward();
    void setWindowVisible(bool visible);

signals:
    void paneChanged();
    void pickerChanged();
    void showsChimesChanged();
    void historyChanged();
    void windowVisibleChanged(bool visible);
    void changed();

private:
    void step(const std::function<void(SettingsNavigationState&)>& move);

    SettingsNavigationState state_;
    bool windowVisible_ = false;
};

} // namespace quillet
