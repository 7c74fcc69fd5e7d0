// The island card that asks what the user was working on after a finished
// focus round: a header with the coming break and the round, a title, a
// one-line field bound to the note's text, and the Skip and Save pills.
// Return saves, Escape skips; the commands go to the performer, which
// calls the note's save() and skip().
#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

#include "core/app_command.h"
#include "core/display_options.h"
#include "core/focus_engine.h"
#include "core/session_record.h"
#include "timer/timer_display.h"

class QAbstractButton;
class QLineEdit;

namespace quillet {

class Breadcrumb;

class BreadcrumbAskView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kSpacing = 12;
    static constexpr double kTitleSpacing = 2;
    static constexpr double kTopPadding = 12;
    static constexpr double kBottomPadding = 20;
    static constexpr double kFieldHeight = 36;
    static constexpr double kFieldPadding = 14;
    static constexpr double kFieldRadius = 12;
    static constexpr double kButtonSpacing = 8;

    using Perform = std::function<void(const AppCommand&)>;

    BreadcrumbAskView(Breadcrumb& breadcrumb, const SessionRecord& round, const FocusEngine& engine,
        const TimerDisplay& display, double side, Perform perform, QWidget* parent = nullptr);

    // The timer moved on (the break may have started meanwhile).
    void setTimer(const FocusEngine& engine, const TimerDisplay& display);
    void setRound(const SessionRecord& round);
    void setSide(double side);
    void setDisplayOptions(const DisplayOptions& options);

    QLineEdit* field() const { return field_; }
    // The header row as one element for the screen reader (the view paints it).
    QWidget* headerElement() const { return header_; }
    QAbstractButton* skipButton() const { return skip_; }
    QAbstractButton* saveButton() const { return save_; }
    // The header's two sides as drawn.
    const QString& nextBreakText() const { return nextBreak_; }
    QString roundText() const;
    double side() const { return side_; }

    // "Short break · 5:00" before the break, the display's label and time once it runs.
    static QString nextBreakText(const FocusEngine& engine, const TimerDisplay& display);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Frames {
        QRectF header;
        QRectF title;
        QRectF subtitle;
        QRectF field;
        QRectF buttons;
    };
    Frames frames() const;
    double contentHeight() const;
    void placeChildren();
    void noteChanged();
    void followKeyboard(bool hasKeyboard);
    void send(AppCommand::Kind kind);
    void nameHeader();

    Breadcrumb& breadcrumb_;
    SessionRecord round_;
    QString nextBreak_;
    double side_;
    Perform perform_;
    QWidget* header_ = nullptr;
    QLineEdit* field_ = nullptr;
    QAbstractButton* skip_ = nullptr;
    QAbstractButton* save_ = nullptr;
    bool shownOnce_ = false;
    bool keyboard_ = false;
};

} // namespace quillet
