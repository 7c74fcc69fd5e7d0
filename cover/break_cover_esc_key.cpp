/*
 * Paints the drawn Esc key from back to front: a dark base, the face over it, a light rim, then
 * the word. The order matters, since each layer covers part of the one before.
 */
#include "cover/break_cover_esc_key.h"

#include <QLinearGradient>
#include <QPainter>

#include "cover/break_cover_fonts.h"
#include "notch/text_styles.h"

namespace quillet {

namespace {

// Takes channels from 0 to 255 and scales them to 0 to 1: 69 becomes about 0.27.
QColor bytes(int r, int g, int b, double alpha = 1) { return QColor::fromRgbF(r / 255.f, g / 255.f, b / 255.f, float(alpha)); }

} // namespace

QPainterPath BreakCoverEscKey::shape(const QRectF& frame)
{
    QPainterPath path;
    path.addRoundedRect(frame, kRadius, kRadius);
    return path;
}

void BreakCoverEscKey::paint(QPainter& painter, const QRectF& frame, const BreakCoverFonts& fonts) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    painter.setBrush(bytes(7, 9, 13));
    // The face's own shape moved by kBaseDrop, so only the strip the face leaves uncovered still
    // shows.
    painter.drawPath(shape(frame.translated(0, kBaseDrop)));

    QLinearGradient face(frame.topLeft(), frame.bottomLeft());
    face.setColorAt(0, bytes(69, 74, 87));
    face.setColorAt(1, bytes(35, 39, 50));
    painter.setBrush(face);
    painter.drawPath(shape(frame));

    // Inside the edge: the stroke's centre line is inset by half its width.
    const double inset = kRimWidth / 2;
    QLinearGradient rim(frame.topLeft(), frame.bottomLeft());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, increaseContrast ? 0.9f : 0.58f));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, increaseContrast ? 0.6f : 0.2f));
    // Without this the rim's rounded rectangle would be filled with the face gradient again.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), kRimWidth));
    const QRectF rimRect = frame.adjusted(inset, inset, -inset, -inset);
    // The radius shrinks by the same inset, keeping the rim's corners concentric with the face's.
    painter.drawRoundedRect(rimRect, kRadius - inset, kRadius - inset);

    painter.setPen(Qt::white);
    painter.setFont(fonts.font(TextStyles::pointSize(TextStyles::Style::callout), QFont::Medium));
    // Not localised: the key says what is printed on it.
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("esc"));
    painter.restore();
}

} // namespace quillet
