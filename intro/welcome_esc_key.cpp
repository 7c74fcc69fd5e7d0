/*
 * Draws a key cap in two layers at a fixed size. The constructor sets the font before it asks for
 * the size, since sizeHint() measures with the widget's own font.
 */
#include "intro/welcome_esc_key.h"

#include <QPainter>
#include <QPainterPath>

#include "notch/text_styles.h"

namespace quillet {

namespace {

constexpr qreal kRadius = 6;
constexpr int kSide = 8;
constexpr int kTop = 4;
// The key's lower edge shows below its face.
constexpr int kEdge = 2;

} // namespace

WelcomeEscKey::WelcomeEscKey(QWidget* parent) : QWidget(parent)
{
    setFont(TextStyles::font(TextStyles::Style::footnote, QFont::DemiBold));
    setFixedSize(sizeHint());
}

void WelcomeEscKey::setColours(const QColor& primary, const QColor& ground)
{
    primary_ = primary;
    ground_ = ground;
    update();
}

QSize WelcomeEscKey::sizeHint() const
{
    const QFontMetrics m = fontMetrics();
    // A word 20 px wide and 14 px high gives a key of 20 + 16 = 36 by 14 + 8 + 2 = 24 px.
    return {m.horizontalAdvance(QStringLiteral("esc")) + 2 * kSide, m.height() + 2 * kTop + kEdge};
}

void WelcomeEscKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px outline inside the widget, and the kEdge left free below
    // is where the shifted copy of the face shows.
    const QRectF face(0.5, 0.5, width() - 1, height() - kEdge - 1);
    QColor edge = primary_;
    edge.setAlphaF(0.3f);
    QPainterPath lower;
    lower.addRoundedRect(face.translated(0, kEdge), kRadius, kRadius);
    p.fillPath(lower, edge);
    QPainterPath key;
    key.addRoundedRect(face, kRadius, kRadius);
    p.fillPath(key, ground_);
    p.strokePath(key, QPen(edge, 1));
    p.setPen(primary_);
    p.drawText(face, Qt::AlignCenter, QStringLiteral("esc"));
}

} // namespace quillet
