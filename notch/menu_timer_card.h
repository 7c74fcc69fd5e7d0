// The live card at the top of the tray menu: the timer's state and detail,
// the countdown with the compact timer controls, and the day's round bars.
// It shows what it is given; the menu hands it a fresh display every second.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

#include "core/app_command.h"
#include "core/display_options.h"
#include "core/duration.h"
#include "timer/reminder_words.h"
#include "timer/timer_display.h"

class QLabel;

namespace quillet {

class FocusEngine;
class RoundBars;
class TimerControls;

class MenuTimerCard : public QWidget {
    Q_OBJECT

public:
    using Perform = std::function<void(const AppCommand&)>;

    static constexpr int kPadding = 12;
    static constexpr int kOuterHorizontal = 10;
    static constexpr int kOuterVertical = 4;
    static constexpr int kSpacing = 8;
    static constexpr double kCornerRadius = 9;
    static constexpr double kGroundOpacity = 0.05;
    static constexpr double kTrackOpacity = 0.09;
    static constexpr double kContrastTrackOpacity = 0.25;

    // `detail` is the text at the top right (see detailText).
    MenuTimerCard(const TimerDisplay& display, const QString& detail, Perform perform, DisplayOptions options,
        QWidget* parent = nullptr);

    void setContent(const TimerDisplay& display, const QString& detail);
    void setDisplayOptions(const DisplayOptions& options);

    const TimerDisplay& display() const { return display_; }
    QString labelText() const;
    QString detail() const;
    QString timeText() const;
    TimerControls* controls() const { return controls_; }
    // None while the display has no segments.
    RoundBars* roundBars() const;

    // idle: the plan's focus length; focus: the phase's; a break: "%lld min
    // break"; a finished phase: empty.
    static QString detailText(const FocusEngine& engine, const ReminderWords* words);
    // Whole minutes toward zero, in the reminder's words when given, else "%lld min focus".
    static QString focusMinutesText(Duration length, const ReminderWords* words);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyColors();

    TimerDisplay display_;
    DisplayOptions options_;
    QLabel* label_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* time_ = nullptr;
    TimerControls* controls_ = nullptr;
    RoundBars* bars_ = nullptr;
};

} // namespace quillet
