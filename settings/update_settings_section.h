// The General pane's update rows: "Check automatically", "Last checked" and
// the "Updates" button, redrawn whenever the updater changes.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "updates/updater.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillet {

class UpdateSettingsSection : public QWidget {
    Q_OBJECT

public:
    // `isBreakReminder` names the phase an update waits for; `check` asks
    // for a user check (the edition's command).
    UpdateSettingsSection(Updater& updater, std::function<bool()> isBreakReminder, std::function<void()> check,
        QWidget* parent = nullptr);

    static QString menuTitle(const Updater::State& state, bool isBreakReminder);
    static QString buttonTitle(const Updater::State& state, bool isBreakReminder);
    static QString lastCheckText(const std::optional<QDateTime>& date, const QLocale& locale = QLocale());

    QCheckBox* automatic() const { return automatic_; }
    QLabel* lastChecked() const { return lastChecked_; }
    QPushButton* button() const { return button_; }

private:
    void refresh();

    Updater& updater_;
    std::function<bool()> isBreakReminder_;
    QCheckBox* automatic_ = nullptr;
    QLabel* lastChecked_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace quillet
