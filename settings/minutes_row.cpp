#include "settings/minutes_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace quillet {

MinutesRow::MinutesRow(const QString& title, int minimum, int maximum, int value, std::function<void(int)> onChange,
    QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(title, this);
    title_->setTextFormat(Qt::PlainText);
    field_ = new QSpinBox(this);
    field_->setRange(minimum, maximum);
    field_->setValue(value);
    field_->setAccessibleName(title);
    // One write per finished entry, not one per digit typed.
    field_->setKeyboardTracking(false);
    title_->setBuddy(field_);
    row->addWidget(title_, 1);
    row->addWidget(field_, 0);
    connect(field_, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (onChange_)
            onChange_(minutes);
    });
}

void MinutesRow::setValue(int minutes)
{
    const QSignalBlocker quiet(field_);
    field_->setValue(minutes);
}

int MinutesRow::value() const { return field_->value(); }
QString MinutesRow::title() const { return title_->text(); }

} // namespace quillet
