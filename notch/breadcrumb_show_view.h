// The island card that shows the saved note back when the next focus
// starts: "You were working on" in the tone's colour, the round, and the
// note itself in at most two lines. The note is the user's own text and is
// drawn as plain text only: markup in it shows as typed and loads nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "timer/timer_display.h"

namespace quillet {

class BreadcrumbShowBackView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kSpacing = 6;
    static constexpr double kBottomPadding = 8;
    static constexpr int kMaxNoteLines = 2;

    BreadcrumbShowBackView(int round, const QString& note, TimerDisplay::Tone tone, double side,
        QWidget* parent = nullptr);

    void setNote(int round, const QString& note);
    void setTone(TimerDisplay::Tone tone);
    void setSide(double side);

    int round() const { return round_; }
    const QString& note() const { return note_; }
    TimerDisplay::Tone tone() const { return tone_; }
    double side() const { return side_; }

    QString headingText() const;
    QString roundText() const;
    // The lines of the note as drawn at the current width: two at most, the
    // second cut with an ellipsis when the note goes on.
    QStringList noteLines() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double contentWidth() const;

    int round_;
    QString note_;
    TimerDisplay::Tone tone_;
    double side_;
};

} // namespace quillet
