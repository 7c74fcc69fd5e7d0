/*
 * Paints a picture of fixed size in layers: desktop gradient, glow, island, the island's contents
 * and last a thin border. cornered() supplies the outlines of the screen, the island and the
 * border. Everything before the border is clipped to the screen's rounded top corners.
 */
#include "intro/welcome_notch_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "intro/welcome_symbol.h"
#include "notch/text_styles.h"

namespace quillet {

namespace {

const QColor kLilac(0xC3, 0xAF, 0xFE);

// A rectangle with its own radius at each corner, clockwise from top left.
QPainterPath cornered(const QRectF& r, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    // Each arcTo() takes the square around its corner's circle and sweeps -90 degrees, which is
    // clockwise on screen because Qt counts angles anticlockwise. With a radius of 0 the two lines
    // meet in the corner itself and leave it sharp.
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight), 0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

WelcomeNotchPicture::WelcomeNotchPicture(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setFont(TextStyles::font(TextStyles::Style::callout, QFont::DemiBold));
}

void WelcomeNotchPicture::setPrimary(const QColor& primary)
{
    primary_ = primary;
    update();
}

// (280 - 196) / 2 = 42, so the island spans x from 42 to 238.
QRectF WelcomeNotchPicture::island() { return {(kWidth - kIslandWidth) / 2.0, 0, kIslandWidth, kIslandHeight}; }

void WelcomeNotchPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, kWidth, kHeight);
    const QPainterPath screen = cornered(frame, 14, 14, 0, 0);
    p.setClipPath(screen);
    QLinearGradient desktop(frame.topLeft(), frame.bottomRight());
    desktop.setColorAt(0, QColor(0x24, 0x94, 0xFD));
    desktop.setColorAt(1, QColor(0x88, 0x43, 0xDB));
    p.fillRect(frame, desktop);

    const QRectF body = island();
    const QPainterPath shape = cornered(body, 0, 0, 11, 11);
    // A soft lilac glow of radius 10 around the island: rings that fade out.
    for (int ring = 10; ring >= 1; --ring) {
        // A pen is centred on the outline, so a width of 2 * ring reaches ring px outwards. Ring
        // 10 has an alpha of 0.008 and ring 1 of 0.08, and the strokes overlap, so the glow grows
        // denser towards the island.
        QColor glow = kLilac;
        glow.setAlphaF(float(0.55 * 0.16 * (1.0 - ring / 11.0)));
        p.strokePath(shape, QPen(glow, 2.0 * ring, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Has to follow the glow: it covers the inner half of the strokes.
    p.fillPath(shape, Qt::black);
    const QRectF content = body.adjusted(12, 0, -12, 0);
    const qreal symbol = fontMetrics().height();
    WelcomeSymbol::paint(p, "briefcase", QRectF(content.left(), content.center().y() - symbol / 2, symbol, symbol), kLilac);
    p.setPen(kLilac);
    p.drawText(content, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("25:00"));

    p.setClipping(false);
    QColor border = primary_;
    border.setAlphaF(0.12f);
    p.strokePath(cornered(frame.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14, 0, 0), QPen(border, 1));
}

} // namespace quillet
