// The explainer window that asks for the Screen Recording permission: why
// three effects want a picture of the screen, what the program does with it,
// and one step on for each state of the permission (ask, open the desktop's
// privacy settings, restart, or close). It follows the permission live. Made
// on first use and kept for the run; closing only hides it. Main thread only.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/app_command.h"
#include "core/screen_effect.h"
#include "effects/screen_recording_access.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quillet {

class ScreenRecordingPrompt : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 400;

    struct Actions {
        // Carries out the restart and the simpler preview.
        std::function<void(const AppCommand&)> perform;
        // Opens the desktop's privacy settings; false (or empty) when the
        // desktop has none, and the window says so.
        std::function<bool()> openPrivacySettings;
    };

    ScreenRecordingPrompt(ScreenRecordingAccess& access, Actions actions, QObject* parent = nullptr);
    ~ScreenRecordingPrompt() override;

    // Sets the subject, reads the permission again, fits and brings the window up.
    void show(std::optional<ScreenEffect> effect, bool fromTryIt, bool activate);
    // Fits the window's height to its content; the top-left corner stays.
    void fit();

    const std::optional<ScreenEffect>& subject() const { return subject_; }
    bool fromTryIt() const { return fromTryIt_; }
    bool isVisible() const;
    QWidget* window() const;

    // What the window shows now, for its tests: the title line, every text
    // of the body in order, the buttons in order.
    QString title() const;
    QStringList texts() const;
    QList<QPushButton*> buttons() const;
    QPushButton* button(const QString& label) const;
    // The alert of the simpler version while it is up.
    QMessageBox* simplerNote() const { return simplerNote_; }
    // The window may be closed (by its close button, the close command or Escape).
    bool mayClose() const;

private:
    class Window;
    void rebuild();
    void openSettings();
    void trySimpler();
    bool offersSimpler() const;

    ScreenRecordingAccess& access_;
    Actions actions_;
    std::optional<ScreenEffect> subject_;
    bool fromTryIt_ = false;
    // The desktop had no privacy settings to open when asked.
    bool noSettings_ = false;
    std::unique_ptr<Window> window_;
    QLabel* title_ = nullptr;
    QWidget* body_ = nullptr;
    QPointer<QMessageBox> simplerNote_;
};

} // namespace quillet
