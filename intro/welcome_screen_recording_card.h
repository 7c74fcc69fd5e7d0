// The welcome window's Screen Recording card: the permission's state, a
// line or two on what it is for, and the one step that moves it on (ask,
// open the system's privacy settings, or restart). It reads the permission
// again whenever it is shown and whenever the program becomes active.
#pragma once

#include <QList>

#include <functional>

#include "core/app_command.h"
#include "core/screen_recording_status.h"
#include "intro/welcome_card.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillet {

class ScreenRecordingAccess;
class WelcomeSymbol;

class WelcomeScreenRecordingCard final : public WelcomeCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const AppCommand&)> perform;
        std::function<bool()> hasPrivacySettings;
        // False when nothing opened.
        std::function<bool()> openPrivacySettings;
    };

    // `access` must outlive the card.
    WelcomeScreenRecordingCard(ScreenRecordingAccess& access, Actions actions, QWidget* parent = nullptr);

    QString title() const;
    // The green check, with its accessible name "Allowed".
    WelcomeSymbol* check() const { return check_; }
    QPushButton* continueButton() const { return continue_; }
    QStringList lines() const;
    // The buttons under the lines, in their order.
    QList<QPushButton*> buttons() const;
    QPushButton* restartButton() const { return restart_; }
    QPushButton* openSettingsButton() const { return openSettings_; }
    // Restart above the settings button, for want of width.
    bool buttonsStacked() const;

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void primaryChanged() override;

private:
    void follow();
    void openSettings();
    void arrangeButtons();

    ScreenRecordingAccess& access_;
    Actions actions_;
    QLabel* title_;
    WelcomeSymbol* check_;
    QPushButton* continue_;
    QVBoxLayout* lineColumn_;
    QList<QLabel*> lines_;
    QWidget* buttonRow_;
    QBoxLayout* buttonLayout_;
    QPushButton* restart_;
    QPushButton* openSettings_;
};

} // namespace quillet
