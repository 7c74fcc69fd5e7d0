// The timer pane's mode section: two tiles to pick the break reminder or the
// pomodoro mode and, in the break-reminder mode, the reminder's work and
// break lengths and whether the break screen shows a quote. Changes go
// straight into the mode store, which clamps and stores them; a change of
// mode goes through the host, which stops and replans the timer.
#pragma once

#include <QWidget>

#include "core/break_mode.h"

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace quillet {

class BreakModes;
class MinutesRow;
class ModeHost;

class ModeSettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTileSpacing = 12;
    static constexpr int kTileRowMargin = 4;

    ModeSettingsView(BreakModes& modes, ModeHost& host, QWidget* parent = nullptr);

    // Does nothing when the mode already is `mode`; otherwise stops a running
    // phase, clears delivered notifications, switches, replans, starts the
    // reminder and saves the mode.
    void choose(BreakMode mode);

    QAbstractButton* breakReminderTile() const { return reminderTile_; }
    QAbstractButton* pomodoroTile() const { return pomodoroTile_; }
    // The "Reminder" section; hidden outside the break-reminder mode.
    QWidget* reminderSection() const { return reminderSection_; }
    MinutesRow* workRow() const { return workRow_; }
    MinutesRow* breakRow() const { return breakRow_; }
    QCheckBox* quoteSwitch() const { return quoteSwitch_; }

private:
    void refresh();

    BreakModes& modes_;
    ModeHost& host_;
    QAbstractButton* reminderTile_ = nullptr;
    QAbstractButton* pomodoroTile_ = nullptr;
    QWidget* reminderSection_ = nullptr;
    MinutesRow* workRow_ = nullptr;
    MinutesRow* breakRow_ = nullptr;
    QCheckBox* quoteSwitch_ = nullptr;
};

} // namespace quillet
