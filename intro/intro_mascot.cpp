/*
 * Composes the mascot picture from fixed vector shapes on a 1024-unit grid, scaled to the side
 * asked for. render draws body, face, turned head and eyes on a transparent layer, masks that
 * layer with the icon's alpha, then paints it over a copy of the icon. The shapes are built once
 * and the plain icon once per side, so a new pose costs only the drawing and compositing.
 */
#include "intro/intro_mascot.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace quillet {

namespace {

struct Shapes {
    QPainterPath body;
    QPainterPath face;
    QPainterPath head;
};

const Shapes& shapes()
{
    static const Shapes made = [] {
        Shapes s;
        s.body.moveTo(605.6, 756.4);
        s.body.cubicTo(623.6, 805, 648.8, 895, 647, 1039);
        s.body.lineTo(71, 1039);
        s.body.cubicTo(71, 859, 125, 742, 175.4, 625);
        // The closing edge runs from (175.4, 625) to (605.6, 756.4), the same two points where the
        // head's outline starts and ends.
        s.body.closeSubpath();
        s.face.addEllipse(QRectF(165.26, 465.26, 450.48, 450.48));
        struct Curve {
            // The end point comes first in each row, while cubicTo wants it last.
            double ex, ey, c1x, c1y, c2x, c2y;
        };
        static const Curve curves[] = {
            {224, 445, 198.8, 563.8, 216.8, 504.4}, {245.6, 175, 213.2, 355, 220.4, 247},
            {301.4, 166, 254.6, 148, 285.2, 144.4}, {414.8, 328, 350, 229, 387.8, 284.8},
            {472.4, 328, 432.8, 338.8, 454.4, 338.8}, {555.2, 158.8, 494, 268.6, 526.4, 202},
            {602, 171.4, 569.6, 139, 598.4, 146.2}, {620, 364, 611, 238, 616.4, 310},
            {638, 441.4, 625.4, 394.6, 632.6, 418}, {666.8, 490, 641.6, 464.8, 648.8, 481},
            {767.6, 504.4, 702.8, 495.4, 738.8, 500.8}, {827, 536.8, 787.4, 495.4, 825.2, 508},
            {809, 572.8, 828.8, 554.8, 821.6, 567.4}, {744.2, 693.4, 816.2, 614.2, 801.8, 684.4},
            {612.8, 725.8, 692, 700.6, 648.8, 713.2}, {605.6, 756.4, 605.6, 729.4, 602, 740.2},
        };
        s.head.moveTo(175.4, 625);
        for (const Curve& c : curves)
            s.head.cubicTo(c.c1x, c.c1y, c.c2x, c.c2y, c.ex, c.ey);
        s.head.closeSubpath();
        return s;
    }();
    return made;
}

// Also the centre of the face circle: 165.26 + 450.48 / 2 = 390.5. The head therefore turns about
// the middle of the face.
const QPointF kPivot(390.5, 690.5);
const QPointF kBlinkLine(530, 454);

QTransform aboutPoint(const QPointF& centre, double sx, double sy)
{
    // Qt applies the left factor first: move the centre to the origin, scale, move back. The
    // centre itself stays fixed.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(centre.x(), centre.y());
}

QTransform headTurn(double degrees)
{
    QTransform turn;
    turn.rotate(degrees);
    return QTransform::fromTranslate(-kPivot.x(), -kPivot.y()) * turn
        * QTransform::fromTranslate(kPivot.x(), kPivot.y());
}

// The icon is the same for every frame of a size: drawn once.
const QImage& iconImage(int side)
{
    // Entries are never dropped, and std::map keeps the returned reference valid when other sizes
    // are added.
    static std::map<int, QImage> cache;
    auto it = cache.find(side);
    if (it == cache.end()) {
        QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        IntroMascot::paintIcon(p, QRectF(0, 0, side, side));
        p.end();
        it = cache.emplace(side, std::move(icon)).first;
    }
    return it->second;
}

} // namespace

void IntroMascot::paintIcon(QPainter& painter, const QRectF& square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    // At a side of 512 the scale is 0.5, so the rounded square runs from 50 to 462.
    painter.scale(square.width() / 1024, square.height() / 1024);
    QLinearGradient gradient(100, 100, 924, 924);
    gradient.setColorAt(0, QColor::fromRgb(0x2494FD));
    gradient.setColorAt(1, QColor::fromRgb(0x8843DB));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(100, 100, 824, 824), 185, 185);
    painter.restore();
}

QImage IntroMascot::render(int side, const IntroMascotMotion::Pose& pose)
{
    // A side of zero or less gives a null image before anything is cached.
    if (side <= 0)
        return {};
    const Shapes& s = shapes();
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 1024.0, side / 1024.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 12, 20));
    p.drawPath(s.body);
    p.drawPath(s.face);
    const QTransform head = headTurn(pose.head);
    // The path is turned, not the painter, so the body and face stay still.
    p.drawPath(head.map(s.head));

    QPainterPath eyes;
    const struct {
        QPointF centre;
        double radius;
    } eyeCircles[] = {{{472.4, 455.8}, 35.1}, {{589.4, 452.2}, 27.9}};
    for (const auto& eye : eyeCircles) {
        QPainterPath circle;
        circle.addEllipse(eye.centre, eye.radius, eye.radius);
        // The order matters: scale the eye about its own centre, squeeze it towards y = 454 for
        // the blink, shift it for the gaze, then turn it with the head. At a blink of 0.5 the
        // centres move from 455.8 to 454.9 and from 452.2 to 453.1, so both eyes close on one
        // line.
        const QTransform t = aboutPoint(eye.centre, pose.eyes.x, pose.eyes.y) * aboutPoint(kBlinkLine, 1, pose.blink)
            * QTransform::fromTranslate(pose.look.x, pose.look.y) * head;
        eyes.addPath(t.map(circle));
    }
    p.setBrush(Qt::white);
    p.drawPath(eyes);

    // Only the icon's opaque parts show the drawing.
    p.resetTransform();
    // DestinationIn keeps the layer's pixels in proportion to the icon's alpha, which also softens
    // the cut along the rounded corners.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const QImage& icon = iconImage(side);
    p.drawImage(0, 0, icon);
    p.end();

    // A deep copy, so that drawing the mascot leaves the cached icon unchanged.
    QImage out = icon.copy();
    QPainter o(&out);
    o.drawImage(0, 0, layer);
    return out;
}

} // namespace quillet
