#include "settings/effect_choice_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "settings/pane_section.h"
#include "settings/settings_texts.h"

namespace quillet {

EffectChoiceRow::EffectChoiceRow(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(title);
    setAccessibleDescription(SettingsTexts::localized("Opens the choices"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 4, 4);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* name = new QLabel(title, this);
    name->setTextFormat(Qt::PlainText);
    words->addWidget(name);
    detail_ = PaneSection::note({}, this);
    detail_->hide();
    words->addWidget(detail_);
    layout->addLayout(words, 1);
    value_ = new QLabel(this);
    value_->setTextFormat(Qt::PlainText);
    value_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(value_, 0, Qt::AlignVCenter);
    auto* chevron = new QLabel(QStringLiteral("›"), this);
    chevron->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(chevron, 0, Qt::AlignVCenter);
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EffectChoiceRow::setDetail(const QString& detail)
{
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
}

void EffectChoiceRow::setValue(const QString& value) { value_->setText(value); }
QString EffectChoiceRow::detail() const { return detail_->text(); }
QString EffectChoiceRow::value() const { return value_->text(); }

void EffectChoiceRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void EffectChoiceRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit clicked();
    else
        QWidget::keyPressEvent(event);
}

void EffectChoiceRow::paintEvent(QPaintEvent*)
{
    if (!underMouse() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(hasFocus() ? QPalette::Highlight : QPalette::WindowText);
    tint.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace quillet
