/*
 * Draws one timer moment as layers inside a clip: an optional backdrop, the focus line, the black
 * island and the ear row. The drawing keeps its own size and is only centred in the given
 * rectangle, so a caller that wants it smaller scales the painter first. The line and companion
 * views live on between paints, which lets them carry on from where they were.
 */
#include "previews/notch_moment_picture.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "core/moment_sizes.h"
#include "notch/companion_view.h"
#include "notch/symbol_painter.h"
#include "notch/text_styles.h"
#include "timer/timer_display.h"

namespace quillet {

namespace {

// Device pixels per picture point: the device's ratio times the painter's scale.
double deviceScale(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    // The length of the transformed horizontal unit, which a rotation leaves unchanged. A painter
    // scaled by 0.5 on a device of ratio 2 gives 1.
    const double world = std::hypot(t.m11(), t.m12());
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = world * dpr;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// These are defined here because the header only declares CompanionView, and a unique_ptr needs
// the complete type to destroy it.
NotchMomentPicture::NotchMomentPicture() = default;
NotchMomentPicture::~NotchMomentPicture() = default;
NotchMomentPicture::NotchMomentPicture(NotchMomentPicture&&) noexcept = default;
NotchMomentPicture& NotchMomentPicture::operator=(NotchMomentPicture&&) noexcept = default;

QSizeF NotchMomentPicture::size()
{
    const NotchGeometry::Size frame = MomentSizes::frame(MomentSizes::sample());
    return {frame.width, frame.height};
}

// The tone is carried over by its number, so inserting or moving a tone in one enumeration without
// the other would change colours with no error.
QColor NotchMomentPicture::toneColor(NotchLight::Tone tone)
{
    // The two enumerations list the tones in the same order.
    const TimerDisplay::Color c = TimerDisplay::color(TimerDisplay::Tone(int(tone)));
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

// The black fill and the line's setup both take this shape, which keeps the line on the island's
// edge.
IslandShape NotchMomentPicture::outline()
{
    const NotchGeometry notch = MomentSizes::sample();
    return IslandShape(0, MomentSizes::closedWidth(notch), MomentSizes::openSize(notch), notch);
}

void NotchMomentPicture::paintBackdrop(QPainter& painter, const QRectF& rect)
{
    QLinearGradient backdrop(rect.topLeft(), rect.bottomLeft());
    backdrop.setColorAt(0, kBackdropTop);
    backdrop.setColorAt(1, kBackdropBottom);
    painter.fillRect(rect, backdrop);
}

void NotchMomentPicture::paint(QPainter& painter, const QRectF& rect, const State& state, const Now& now)
{
    const QSizeF own = size();
    const QRectF frame(rect.center().x() - own.width() / 2, rect.center().y() - own.height() / 2, own.width(),
        own.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    if (state.standsAlone)
        clip.addRoundedRect(frame, MomentSizes::kRadius, MomentSizes::kRadius);
    else
        clip.addRect(frame);
    // Intersecting keeps a clip the caller has set, such as the line preview's.
    painter.setClipPath(clip, Qt::IntersectClip);

    if (state.standsAlone)
        paintBackdrop(painter, frame);

    painter.translate(frame.topLeft());
    const double scale = deviceScale(painter);
    const QRectF local(QPointF(0, 0), own);
    // Remembered so that `lineView` answers for the last paint, not for a line drawn earlier.
    lineShown_ = showsLine(state);
    // The line goes under the island: the black fill then covers whatever part of it lies inside
    // the outline.
    if (lineShown_)
        paintLine(painter, state, now, scale);
    painter.fillPath(outline().path(local), Qt::black);
    paintEars(painter, local, state, now);
    painter.restore();
}

void NotchMomentPicture::paintLine(QPainter& painter, const State& state, const Now& now, double scale)
{
    const bool moves = animates(state, now.display);
    OutlineLookView::Setup setup;
    setup.look = *state.line;
    // Steps of a hundredth let close progress values give an equal setup, so the comparison below
    // can skip `apply`.
    setup.fraction = wholePercent(state.progress) / 100.0;
    setup.color = toneColor(NotchLight::Tone::focus);
    setup.outline = outline();
    setup.pulses = moves;
    setup.direction = PulseLine::Direction::forward;
    setup.drawing = PulseDrawing::picture(moves);
    // Part of the setup, so a change of painter scale or screen density also applies the line
    // anew.
    setup.scale = scale;
    // Only what changed is drawn anew: a new fraction extends the kept line.
    if (setup != lineSetup_) {
        // The first paint always gets here, since an empty `lineSetup_` differs from any setup.
        line_.apply(setup, size(), now.seconds, false);
        lineSetup_ = setup;
    }
    line_.advance(now.seconds);
    line_.paint(painter, now.seconds);
}

void NotchMomentPicture::paintEars(QPainter& painter, const QRectF& frame, const State& state, const Now& now)
{
    const NotchGeometry notch = MomentSizes::sample();
    const double h = notch.bodySize.height;
    const double w = notch.bodySize.width;
    const double ear = MomentSizes::kEarFrame;
    const double pad = MomentSizes::kEarPadding;
    // The row is ear, notch width, ear, centred as a whole on the frame.
    const double rowLeft = frame.center().x() - (ear + w + ear) / 2;
    const double rowRight = rowLeft + ear + w + ear;

    // Left ear: the companion in a focus, else the moment's symbol, as the
    // island sizes its glyph (1.25 of the body text).
    const double side = std::round(TextStyles::pointSize(TextStyles::Style::body) * 1.25);
    // Centred in the notch body's height `h`, not in the frame's. A body text of 13 points would
    // give 16.25, rounded to a side of 16.
    const QRectF icon(rowLeft + pad, frame.top() + (h - side) / 2, side, side);
    if (state.moment == NotchMoment::focus && state.companion) {
        // Made at the first focus that has a companion, then kept, so later paints update the same
        // view.
        if (!companion_)
            companion_ = std::make_unique<CompanionView>(nullptr, std::function<void()> {});
        companion_->show(*state.companion, toneColor(NotchLight::Tone::focus), animates(state, now.display),
            kCompanionSide, now.display);
        // The box must have the side given to `show` above.
        const QRectF box(rowLeft + pad, frame.top() + (h - kCompanionSide) / 2, kCompanionSide, kCompanionSide);
        companion_->paint(painter, box);
    } else {
        SymbolPainter::paint(painter, momentSymbol(state.moment), icon, toneColor(momentSymbolTone(state.moment)));
    }

    // Right ear: the text ends 8 points in from the ear's trailing side.
    const QFont font = TextStyles::font(TextStyles::Style::body, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QString text = qt(momentText(state.moment, state.progress, state.day.done, state.day.target));
    const double width = metrics.horizontalAdvance(text);
    // drawText places the baseline, not the top: with `h` 32, a text height of 16 and an ascent of
    // 13, it lies 21 below the frame's top.
    const double baseline = frame.top() + (h - metrics.height()) / 2 + metrics.ascent();
    painter.setFont(font);
    painter.setPen(toneColor(momentTextTone(state.moment)));
    // The right end is fixed, so a longer text grows to the left.
    painter.drawText(QPointF(rowRight - pad - width, baseline), text);
}

} // namespace quillet
