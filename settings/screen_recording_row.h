// Where the Screen Recording permission stands for the chosen effect (or
// for the random choice) and the next step: ask, open the desktop's privacy
// settings, or restart so a new grant takes effect. A question-mark button
// opens a note on why the permission is needed.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "core/screen_effect.h"
#include "core/screen_recording_status.h"
#include "core/task.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace quillet {

struct SettingsContext;

class ScreenRecordingRow : public QWidget {
    Q_OBJECT

public:
    ScreenRecordingRow(SettingsContext& context, std::optional<ScreenEffect> effect, QWidget* parent = nullptr);
    ~ScreenRecordingRow() override;

    ScreenRecordingStatus status() const;
    // The texts now shown; the button's is empty while it is hidden.
    QString titleText() const;
    QString explanation() const;
    QString buttonText() const;
    QPushButton* button() const { return button_; }
    QToolButton* whyButton() const { return why_; }
    // The open note on why; null while closed.
    QWidget* whyNote() const { return note_; }
    void setWhyShown(bool shown);
    // The pointer over the question mark or over the open note. Resting
    // there opens the note after a moment; leaving both closes it.
    void setPointerOnWhy(bool on);
    void setPointerOnNote(bool on);
    bool pointerOnNote() const { return pointerOnNote_; }

    static constexpr Duration kOpenDelay = Duration::milliseconds(150);
    static constexpr Duration kCloseDelay = Duration::milliseconds(300);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void act();
    QWidget* makeNote();
    void hoverChanged();

    SettingsContext& context_;
    std::optional<ScreenEffect> effect_;
    QLabel* allowed_ = nullptr;
    QWidget* form_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* explanation_ = nullptr;
    QToolButton* why_ = nullptr;
    QPushButton* button_ = nullptr;
    QPointer<QWidget> note_;
    bool pointerOnWhy_ = false;
    bool pointerOnNote_ = false;
    Task hover_;
};

} // namespace quillet
