#include "notch/menu_bar_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillet {

namespace {
const QColor kGlyph(0xF2, 0xF2, 0xF2);
const QColor kOutline(0x1E, 0x1E, 0x1E);
} // namespace

QImage MenuBarIcon::image(int pixels, bool updateDot, const QColor& accent)
{
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / kGrid, pixels / kGrid);

    // The pill: the closed island seen from afar.
    QPainterPath pill;
    pill.addRoundedRect(QRectF(2.5, 11, 17, 7), 3.5, 3.5);
    // The quill: a slanted leaf whose shaft ends in the pill.
    QPainterPath quill;
    quill.moveTo(7, 15.5);
    quill.cubicTo(9, 10, 13, 5.5, 18.5, 3.5);
    quill.cubicTo(17.5, 8.5, 13.5, 12.5, 7, 15.5);
    const QPainterPath glyph = pill.united(quill);

    p.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kGlyph);
    p.drawPath(glyph);
    // The shaft, drawn over the leaf.
    p.drawLine(QPointF(7, 15.5), QPointF(15.5, 6.5));

    if (updateDot) {
        const QRectF dot(kGrid - kDotSize - kDotInset, kDotInset, kDotSize, kDotSize);
        // A clear ring keeps the dot apart from the quill's tip.
        p.setPen(Qt::NoPen);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(dot.adjusted(-1, -1, 1, 1));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(accent);
        p.drawEllipse(dot);
    }
    return out;
}

QIcon MenuBarIcon::icon(bool updateDot, const QColor& accent)
{
    QIcon icon;
    for (int pixels : {16, 22, 24, 32, 44, 48, 64})
        icon.addPixmap(QPixmap::fromImage(image(pixels, updateDot, accent)));
    return icon;
}

} // namespace quillet
