// The timer's settings pane: the mode choice from the app, then, in the
// pomodoro mode (or before a mode is chosen), the lengths, the daily goal
// and the two switches of the flow. Each control writes its setting at once.
#pragma once

#include <QWidget>

namespace quillet {

class FormRow;
class FormSection;
class MinutesRow;
class NumberField;
struct SettingsContext;

class TimerPane : public QWidget {
    Q_OBJECT

public:
    explicit TimerPane(SettingsContext& context, QWidget* parent = nullptr);

    // The lengths, goal and flow sections; hidden in the break-reminder mode.
    QWidget* pomodoroSections() const { return pomodoro_; }
    FormSection* lengths() const { return lengths_; }
    FormSection* goal() const { return goal_; }
    FormSection* flow() const { return flow_; }
    MinutesRow* focusRow() const { return focus_; }
    MinutesRow* breakRow() const { return break_; }
    MinutesRow* longBreakRow() const { return longBreak_; }
    NumberField* dailyGoal() const { return dailyGoal_; }
    FormRow* autoStartRow() const { return autoStart_; }
    FormRow* breadcrumbRow() const { return breadcrumb_; }

private:
    void refreshMode();
    void refreshValues();

    SettingsContext& context_;
    QWidget* pomodoro_ = nullptr;
    FormSection* lengths_ = nullptr;
    FormSection* goal_ = nullptr;
    FormSection* flow_ = nullptr;
    MinutesRow* focus_ = nullptr;
    MinutesRow* break_ = nullptr;
    MinutesRow* longBreak_ = nullptr;
    NumberField* dailyGoal_ = nullptr;
    FormRow* autoStart_ = nullptr;
    FormRow* breadcrumb_ = nullptr;
};

} // namespace quillet
