/*
 * Paints a focus bar and a break bar, each filled as far as IntroLine::fill() says for the current
 * progress, and a snowflake that fades in with the break. The rect methods hold the geometry for
 * painting and callers alike. Each bar is painted at full length through a clip of the filled
 * length, so its colours stay in place while it grows.
 */
#include "intro/intro_filling_line.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "core/intro_line.h"

namespace quillet {

namespace {

// Room above the row for the snowflake and the glow.
constexpr double kTop = 24;
constexpr double kRowHeight = 14;
constexpr double kBarHeight = 4;

QPainterPath capsule(const QRectF& r)
{
    // A corner radius of half the height makes both ends round.
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

// Six arms with a pair of branches each, like the backdrop's first flake.
void paintSnowflake(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.save();
    p.translate(box.center());
    // The flake is drawn in units of a 24-wide square around the centre. A box of 14 scales by
    // about 0.58, so the 10-unit arms reach about 5.8 pixels.
    const double s = box.width() / 24;
    p.scale(s, s);
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int j = 0; j < 6; ++j) {
        const double a = qDegreesToRadians(90.0 + 60.0 * j);
        // The sine is negated because y grows downwards: the first arm, at 90 degrees, ends at (0,
        // -10) and points up.
        const QPointF tip(10 * std::cos(a), -10 * std::sin(a));
        p.drawLine(QPointF(0, 0), tip);
        const QPointF base(6.5 * std::cos(a), -6.5 * std::sin(a));
        // The branches leave the arm at 6.5 of its 10 units, turned about 50 degrees to either
        // side.
        for (double b : {-0.87, 0.87})
            p.drawLine(base, base + QPointF(3.4 * std::cos(a + b), -3.4 * std::sin(a + b)));
    }
    p.restore();
}

} // namespace

IntroFillingLine::IntroFillingLine(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IntroFillingLine::setLine(const IntroTimeline& line)
{
    line_ = line;
    update();
}

void IntroFillingLine::setProgress(double progress)
{
    progress_ = progress;
    update();
}

void IntroFillingLine::setColours(const QColor& focus, const QColor& rest, const QColor& snowflake, double glow)
{
    focus_ = focus;
    rest_ = rest;
    snowflake_ = snowflake;
    glow_ = glow;
    update();
}

QSize IntroFillingLine::sizeHint() const
{
    return {int(std::ceil(line_.focus + IntroLine::kGap + line_.rest)), int(kTop + kRowHeight)};
}

QRectF IntroFillingLine::focusRect() const
{
    // The bar is centred in its row: 24 + (14 - 4) / 2 puts its top at 29 and its bottom at 33.
    return {0, kTop + (kRowHeight - kBarHeight) / 2, line_.focus, kBarHeight};
}

QRectF IntroFillingLine::restRect() const
{
    return {line_.focus + IntroLine::kGap, kTop + (kRowHeight - kBarHeight) / 2, line_.rest, kBarHeight};
}

QRectF IntroFillingLine::snowflakeRect() const
{
    const QRectF rest = restRect();
    // The flake spans 6 to 20 in height, which leaves 9 pixels above the bar, and is centred over
    // the whole break part, not its filled length.
    return {rest.center().x() - 7, kTop - 18, 14, 14};
}

double IntroFillingLine::snowflakeOpacity() const
{
    const auto fill = IntroLine::fill(line_, progress_);
    // A break of no length would divide by zero, so it shows no flake. With 8 of 16 filled the
    // opacity is 0.5.
    return line_.rest > 0 ? std::clamp(fill.rest / line_.rest, 0.0, 1.0) : 0.0;
}

void IntroFillingLine::paintEvent(QPaintEvent*)
{
    const auto fill = IntroLine::fill(line_, progress_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const QRectF focus = focusRect();
    if (fill.focus > 0) {
        QColor faint = focus_;
        faint.setAlphaF(0.3f);
        // The gradient runs over the whole part; tied to the filled length, it would shift at
        // every step.
        QLinearGradient gradient(focus.topLeft(), focus.topRight());
        gradient.setColorAt(0, faint);
        gradient.setColorAt(1, focus_);
        p.save();
        p.setClipPath(capsule(QRectF(focus.left(), focus.top(), fill.focus, focus.height())));
        p.fillPath(capsule(focus), gradient);
        p.restore();
    }

    const QRectF rest = restRect();
    if (fill.rest > 0) {
        const QRectF filled(rest.left(), rest.top(), fill.rest, rest.height());
        // The glow: a few widening capsules of falling strength.
        for (int i = 6; i >= 1; --i) {
            QColor halo = rest_;
            // Strength grows inwards: at a glow of 0.35 the widest capsule gets 0.007 and the
            // narrowest 0.042, and as they overlap, the light adds up towards the bar.
            halo.setAlphaF(float(glow_ * 0.12 * (7 - i) / 6));
            p.fillPath(capsule(filled.adjusted(-i, -i, i, i)), halo);
        }
        p.save();
        p.setClipPath(capsule(filled));
        p.fillPath(capsule(rest), rest_);
        p.restore();
    }

    const double alpha = snowflakeOpacity();
    if (alpha > 0) {
        // The opacity stays on the painter, so anything painted after this would fade too.
        p.setOpacity(alpha);
        paintSnowflake(p, snowflakeRect(), snowflake_);
    }
}

} // namespace quillet
