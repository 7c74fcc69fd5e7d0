// The note under the preview of an effect that draws over a picture of the
// screen: what the Screen Recording permission means for that effect now,
// and the one step that moves it on (ask, open the desktop's privacy
// settings, or restart). It follows the permission as it changes.
#pragma once

#include <QWidget>

#include <functional>

#include "core/app_command.h"
#include "core/screen_effect.h"
#include "core/screen_recording_status.h"

class QLabel;
class QPushButton;

namespace quillet {

class ScreenRecordingAccess;

class ScreenRecordingNote : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const AppCommand&)> perform;
        // Opens the desktop's privacy settings; false (or empty) when it has none.
        std::function<bool()> openPrivacySettings;
    };

    // `access` must outlive the note.
    ScreenRecordingNote(ScreenRecordingAccess& access, ScreenEffect effect, Actions actions, QWidget* parent = nullptr);

    ScreenEffect effect() const { return effect_; }
    // The English message and button title of a state; the title is empty
    // when the state has no step to take.
    static std::string_view message(ScreenRecordingStatus status, ScreenEffect effect);
    static std::string_view buttonTitle(ScreenRecordingStatus status);

    QLabel* messageLabel() const { return message_; }
    // The check mark that goes with "allowed".
    QLabel* checkLabel() const { return check_; }
    QPushButton* button() const { return button_; }
    // Shown when the desktop had no privacy settings to open.
    QLabel* noSettingsLabel() const { return noSettings_; }
    // What shows now; the button's is empty while it is hidden.
    QString messageText() const;
    QString buttonText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void act();

    ScreenRecordingAccess& access_;
    ScreenEffect effect_;
    Actions actions_;
    QLabel* check_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* noSettings_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace quillet
