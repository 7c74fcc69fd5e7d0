// The settings window. For now a plain window that names the pane it shows;
// the panes' forms come later and keep this controller.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "settings/settings_pane.h"

namespace quillet {

class Preferences;

class SettingsWindowController {
public:
    // Builds the window at the stored last pane; shows nothing yet.
    explicit SettingsWindowController(Preferences& preferences);
    ~SettingsWindowController();

    // Selects the pane when one is given (else keeps the one it shows), then
    // shows the window, raises it and gives it the keyboard.
    void show(std::optional<SettingsPane> pane = std::nullopt);

    SettingsPane pane() const { return pane_; }
    // Its screen tells on which display a try-it plays.
    QWidget* window() const { return window_.get(); }
    bool isMarkedVisible() const { return markedVisible_; }

private:
    void select(SettingsPane pane);

    Preferences& preferences_;
    std::unique_ptr<QWidget> window_;
    QLabel* paneLabel_ = nullptr;
    SettingsPane pane_ = SettingsPane::general;
    bool markedVisible_ = false;
};

} // namespace quillet
