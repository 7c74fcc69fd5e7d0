// A whole-number setting with a fixed range on one row: a small box, a unit
// word and a stepper. Typing keeps only digits; the setting is written only
// on a commit (Return, leaving the box, an arrow key, the stepper, or the
// field going out of sight) and never outside the range. A value set from
// outside replaces the box's text, also while the user is typing.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "core/number_entry.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace quillet {

class NumberField : public QWidget {
    Q_OBJECT

public:
    enum class Unit { minutes, rounds };
    static constexpr int kSpacing = 8;

    NumberField(const QString& title, NumberRange range, Unit unit, int value, std::function<void(int)> onChange,
        QWidget* parent = nullptr);

    // Shows a value from the store; writes nothing.
    void setValue(int value);
    // The committed value.
    int value() const { return value_; }
    int minimum() const { return int(range_.lower); }
    int maximum() const { return int(range_.upper); }
    QString title() const { return title_; }

    // What the user does, also for the stepper.
    void applyValue(int value);
    void commitText();
    void revertText();
    void stepBy(int amount);

    QLineEdit* box() const { return box_; }
    QLabel* unitLabel() const { return unit_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showValue();

    QString title_;
    NumberRange range_;
    Unit unitKind_;
    int value_;
    std::function<void(int)> onChange_;
    QLineEdit* box_ = nullptr;
    QLabel* unit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

} // namespace quillet
