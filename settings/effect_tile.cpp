#include "settings/effect_tile.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "notch/text_styles.h"
#include "settings/settings_texts.h"

namespace quillet {

EffectTile::EffectTile(const QString& id, const QString& title, const QString& hint, std::function<void()> tryIt,
    QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(id);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(hint);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFont(TextStyles::font(TextStyles::Style::callout));
    if (tryIt) {
        try_ = new QToolButton(this);
        try_->setText(SettingsTexts::localized("Try it"));
        try_->setAccessibleName(SettingsTexts::localized("Try it") + QStringLiteral(" ") + title);
        try_->setToolTip(SettingsTexts::localized("Plays it now on this screen. Any click or key press ends it."));
        try_->setAutoRaise(true);
        // Its own font: the tile's turns semibold when selected.
        try_->setFont(TextStyles::font(TextStyles::Style::callout));
        connect(try_, &QToolButton::clicked, this, std::move(tryIt));
    }
}

void EffectTile::setSelected(bool selected)
{
    setChecked(selected);
    QFont f = font();
    f.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    setFont(f);
}

QSize EffectTile::sizeHint() const
{
    const int tryWidth = try_ ? try_->sizeHint().width() + 8 : 0;
    return {fontMetrics().horizontalAdvance(text()) + 28 + tryWidth, fontMetrics().height() + 24};
}

void EffectTile::resizeEvent(QResizeEvent*)
{
    if (try_) {
        const QSize s = try_->sizeHint();
        try_->setGeometry(width() - s.width() - 6, (height() - s.height()) / 2, s.width(), s.height());
    }
}

void EffectTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    QColor fill = ink;
    fill.setAlphaF(underMouse() ? 0.08f : 0.04f);
    const bool selected = isChecked();
    const qreal border = selected ? 3 : 1;
    const QRectF outline = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(outline, kRadius, kRadius);
    painter.fillPath(path, fill);
    QColor edge = ink;
    edge.setAlphaF(0.12f);
    painter.setPen(QPen(selected ? palette().color(QPalette::Highlight) : edge, border));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRoundedRect(outline.adjusted(3, 3, -3, -3), kRadius - 3, kRadius - 3);
    }
    painter.setPen(ink);
    const int right = try_ ? try_->geometry().left() - 4 : width() - 14;
    const QRect textBox(14, 0, std::max(0, right - 14), height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

} // namespace quillet
