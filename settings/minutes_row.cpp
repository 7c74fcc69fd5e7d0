/*
 * Puts a label beside a NumberField and leaves the number, its range and its commits to that
 * field; setValue and value pass straight through to it.
 */
#include "settings/minutes_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "settings/number_field.h"

namespace quillet {

MinutesRow::MinutesRow(const QString& title, int minimum, int maximum, int value, std::function<void(int)> onChange,
    QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    title_ = new QLabel(title, this);
    title_->setTextFormat(Qt::PlainText);
    // The title goes in as well, because the field uses it as the accessible name of its box and
    // arrows.
    field_ = new NumberField(title, {minimum, maximum}, NumberField::Unit::minutes, value, std::move(onChange), this);
    title_->setBuddy(field_->box());
    row->addWidget(title_, 1);
    row->addWidget(field_, 0);
}

void MinutesRow::setValue(int minutes) { field_->setValue(minutes); }
int MinutesRow::value() const { return field_->value(); }
QString MinutesRow::title() const { return title_->text(); }

} // namespace quillet
