/*
 * Paints a symbol by name, either as a widget of fixed size or through the static paint() into a
 * caller's painter. Names that SymbolPainter knows go to it with the box as given. Three more are
 * drawn here in fractions of a centred square, so they scale with the box; for other names nothing
 * is painted.
 */
#include "intro/welcome_symbol.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "notch/symbol_painter.h"

namespace quillet {

namespace {

// A box of 40 by 22 at the origin gives a square of 22 px starting at x = 20 - 11 = 9.
QRectF square(const QRectF& box)
{
    const double side = std::min(box.width(), box.height());
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

// An arrow pointer with three short rays off its tip.
void cursorRays(QPainter& p, const QRectF& s, const QColor& c)
{
    // Maps fractions to the square: with a side of 20 px, (0.38, 0.95) lies 7.6 px right of and 19
    // px below its top left corner.
    const auto at = [&](double x, double y) { return QPointF(s.left() + x * s.width(), s.top() + y * s.height()); };
    QPainterPath arrow;
    arrow.moveTo(at(0.38, 0.34));
    arrow.lineTo(at(0.38, 0.95));
    arrow.lineTo(at(0.52, 0.80));
    arrow.lineTo(at(0.63, 0.98));
    arrow.lineTo(at(0.71, 0.93));
    arrow.lineTo(at(0.61, 0.76));
    arrow.lineTo(at(0.80, 0.74));
    arrow.closeSubpath();
    p.fillPath(arrow, c);
    p.setPen(QPen(c, s.width() * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(0.30, 0.26), at(0.20, 0.16));
    p.drawLine(at(0.38, 0.22), at(0.38, 0.06));
    p.drawLine(at(0.30, 0.34), at(0.14, 0.34));
}

// A dashed frame with a round record badge at its lower right.
void dashedRecord(QPainter& p, const QRectF& s, const QColor& c)
{
    const double w = s.width();
    QPen pen(c, w * 0.07, Qt::DashLine, Qt::RoundCap);
    // Qt counts dashes in pen widths. At w = 20 the pen is 1.4 px, so a dash is 2.24 px and a gap
    // 2.52 px, and the round caps take one pen width out of each gap.
    pen.setDashPattern({1.6, 1.8});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s.left() + w * 0.06, s.top() + w * 0.18, w * 0.78, w * 0.58), w * 0.08, w * 0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(s.left() + w * 0.78, s.top() + w * 0.74), w * 0.2, w * 0.2);
}

} // namespace

WelcomeSymbol::WelcomeSymbol(std::string_view name, const QColor& colour, QSize size, QWidget* parent)
    : QWidget(parent), name_(name), colour_(colour), size_(size)
{
    setFixedSize(size);
}

void WelcomeSymbol::setColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

void WelcomeSymbol::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour)
{
    if (SymbolPainter::knows(name)) {
        SymbolPainter::paint(painter, name, box, colour);
        return;
    }
    // The caller goes on using this painter, so the pen, brush and hint changed below must not
    // leak out.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF s = square(box);
    if (name == "cursorarrow.rays") {
        cursorRays(painter, s, colour);
    } else if (name == "rectangle.dashed.badge.record") {
        dashedRecord(painter, s, colour);
    } else if (name == "checkmark.circle.fill") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(s.adjusted(s.width() * 0.04, s.width() * 0.04, -s.width() * 0.04, -s.width() * 0.04));
        // Drawn after the disc to lie on top of it, in a square half as wide as s.
        SymbolPainter::paint(painter, "checkmark", s.adjusted(s.width() * 0.25, s.width() * 0.25, -s.width() * 0.25,
                                                        -s.width() * 0.25), Qt::white);
    }
    painter.restore();
}

void WelcomeSymbol::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, name_, QRectF(rect()), colour_);
}

} // namespace quillet
