// The settings window: a list of the panes and the chosen pane's form. Panes
// whose form is not built yet show only their name. When another pane shows,
// the window grows to what it asks for, so nothing is cut; it never shrinks
// by itself.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

#include "settings/settings_pane.h"

class QListWidget;
class QVBoxLayout;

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
    // The form of one pane; the window owns it from now on.
    void setPaneContent(SettingsPane pane, QWidget* content);
    QWidget* paneContent(SettingsPane pane) const;
    // Its screen tells on which display a try-it plays.
    QWidget* window() const { return window_.get(); }
    bool isMarkedVisible() const { return markedVisible_; }

private:
    void select(SettingsPane pane);
    void showSelectedRow();
    void growToFit();

    Preferences& preferences_;
    std::unique_ptr<QWidget> window_;
    QLabel* paneLabel_ = nullptr;
    QListWidget* paneList_ = nullptr;
    QVBoxLayout* paneArea_ = nullptr;
    std::map<SettingsPane, QPointer<QWidget>> contents_;
    SettingsPane pane_ = SettingsPane::general;
    bool markedVisible_ = false;
};

} // namespace quillet
