// The smart pause pane: the master switch, what happens when the user steps
// away, and the signals that always hold things back, which cannot be
// switched off.
#pragma once

#include <QWidget>

namespace quillet {

class FormRow;
class FormSection;
class MinutesRow;
struct SettingsContext;

class SmartPausePane : public QWidget {
    Q_OBJECT

public:
    explicit SmartPausePane(SettingsContext& context, QWidget* parent = nullptr);

    FormRow* smartPauseRow() const { return smartPause_; }
    FormSection* away() const { return away_; }
    MinutesRow* pauseAfter() const { return pauseAfter_; }
    FormRow* awayCountsRow() const { return awayCounts_; }
    FormSection* alwaysOn() const { return alwaysOn_; }

private:
    void refresh();

    SettingsContext& context_;
    FormRow* smartPause_ = nullptr;
    FormSection* away_ = nullptr;
    MinutesRow* pauseAfter_ = nullptr;
    FormRow* awayCounts_ = nullptr;
    FormSection* alwaysOn_ = nullptr;
};

} // namespace quillet
