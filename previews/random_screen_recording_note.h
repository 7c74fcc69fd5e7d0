// The note of the random choice while Screen Recording is not allowed: which
// effects it would add, and a button that asks for the permission on
// behalf of all of them.
#pragma once

#include <QWidget>

#include <functional>

#include "core/app_command.h"

class QLabel;
class QPushButton;

namespace quillet {

class RandomScreenRecordingNote : public QWidget {
    Q_OBJECT

public:
    RandomScreenRecordingNote(
        std::function<void(const AppCommand&)> perform, bool reduceMotion, QWidget* parent = nullptr);

    // Under Reduce Motion the real ripple is never among the random effects.
    void setReduceMotion(bool on);
    static std::string_view message(bool reduceMotion);

    QLabel* messageLabel() const { return message_; }
    QPushButton* button() const { return button_; }

private:
    void refresh();

    std::function<void(const AppCommand&)> perform_;
    bool reduceMotion_;
    QLabel* message_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace quillet
