/*
 * Keeps one committed number, value_, and shows it in a box with a unit word and two arrows. Typed
 * text lives only in the box until commitText or stepBy reads it; both end in applyValue, which
 * clamps, stores, redraws and reports a change. setValue goes around that path: it stores and
 * redraws, and reports nothing.
 */
#include "settings/number_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings/settings_texts.h"

namespace quillet {

namespace {

QToolButton* arrow(Qt::ArrowType type, const QString& title, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    // While held down, the button keeps sending clicked, and each one runs stepBy again.
    button->setAutoRepeat(true);
    button->setAccessibleName(title);
    // A click leaves the focus in the box, so no focus-out commit comes before the step.
    button->setFocusPolicy(Qt::NoFocus);
    // Two small arrows stacked beside the box, at the style's own size for them.
    button->setIconSize(QSize(9, 5));
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

NumberField::NumberField(const QString& title, NumberRange range, Unit unit, int value,
    std::function<void(int)> onChange, QWidget* parent)
    : QWidget(parent), title_(title), range_(range), unitKind_(unit), value_(value), onChange_(std::move(onChange))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);

    box_ = new QLineEdit(this);
    box_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box_->setAccessibleName(title);
    box_->setFixedWidth(NumberEntry::boxWidth(range));
    // Digits of one width, so the number does not jump as it changes.
    QFont digits = box_->font();
    digits.setFamily(QStringLiteral("DejaVu Sans"));
    box_->setFont(digits);
    box_->installEventFilter(this);
    // textEdited fires for the user's edits and not for setText, so the correction does not call
    // this handler again. Text that is already clean is left alone, because setText would move the
    // cursor to the end.
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = QString::fromStdString(NumberEntry::cleanTyped(text.toStdString(), range_));
        if (clean != text)
            box_->setText(clean);
    });

    unit_ = new QLabel(this);
    unit_->setTextFormat(Qt::PlainText);
    unit_->setForegroundRole(QPalette::PlaceholderText);

    auto* stepper = new QVBoxLayout;
    stepper->setContentsMargins(0, 0, 0, 0);
    stepper->setSpacing(0);
    up_ = arrow(Qt::UpArrow, title, this);
    down_ = arrow(Qt::DownArrow, title, this);
    stepper->addWidget(up_);
    stepper->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });

    row->addWidget(box_);
    row->addWidget(unit_);
    row->addLayout(stepper);
    showValue();
}

void NumberField::showValue()
{
    box_->setText(QString::number(value_));
    if (unitKind_ == Unit::minutes)
        unit_->setText(SettingsTexts::localized("min"));
    else
        unit_->setText(SettingsTexts::localized(value_ == 1 ? "round" : "rounds"));
}

// Takes the value as it is, so the caller must keep it within the range.
void NumberField::setValue(int value)
{
    value_ = value;
    showValue();
}

void NumberField::applyValue(int value)
{
    const int clamped = int(NumberEntry::clamp(value, range_));
    const bool changes = clamped != value_;
    value_ = clamped;
    // Redraws even when the number stays the same. With a range of 5 to 60 and 60 stored, 90 is
    // clamped to 60: nothing is reported, but the box must still go back from 90 to 60.
    showValue();
    if (changes && onChange_)
        onChange_(clamped);
}

void NumberField::commitText()
{
    applyValue(int(NumberEntry::committed(box_->text().toStdString(), value_, range_)));
}

void NumberField::revertText()
{
    // Must come before clearFocus: losing the focus commits the box's text, which by then has to
    // be the old number again.
    showValue();
    box_->clearFocus();
}

void NumberField::stepBy(int amount)
{
    applyValue(int(NumberEntry::step(box_->text().toStdString(), value_, amount, range_)));
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_)
        return QWidget::eventFilter(watched, event);
    const auto type = event->type();
    if (type == QEvent::FocusOut) {
        commitText();
    } else if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool ours = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
            || key == Qt::Key_Up || key == Qt::Key_Down;
        if (!ours)
            return QWidget::eventFilter(watched, event);
        // The window's shortcuts (Esc leaves a page) must not take these first.
        event->accept();
        // Accepting the override makes Qt send the key as a normal press next; the action waits
        // for that, so it runs once per press.
        if (type == QEvent::ShortcutOverride)
            return true;
        if (key == Qt::Key_Escape)
            revertText();
        else if (key == Qt::Key_Up)
            stepBy(+1);
        else if (key == Qt::Key_Down)
            stepBy(-1);
        else
            commitText();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// If a focus-out has already committed the text, this finds the same number and reports nothing.
void NumberField::hideEvent(QHideEvent* event)
{
    // A hidden or rebuilt page gets no focus-out, so typed digits go in here.
    commitText();
    QWidget::hideEvent(event);
}

} // namespace quillet
