// A settings row with a title and a number field of minutes kept within a
// closed range. The value it shows comes from outside (setValue); what the
// user commits goes out through onChange, already within the range.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace quillet {

class NumberField;

class MinutesRow : public QWidget {
    Q_OBJECT

public:
    MinutesRow(const QString& title, int minimum, int maximum, int value, std::function<void(int)> onChange,
        QWidget* parent = nullptr);

    // Shows a value from the store; does not call onChange.
    void setValue(int minutes);
    int value() const;
    QString title() const;
    NumberField* field() const { return field_; }

private:
    QLabel* title_ = nullptr;
    NumberField* field_ = nullptr;
};

} // namespace quillet
