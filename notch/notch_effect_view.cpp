/*
 * Paints one light's line along the island outline and eases its changes. The setters store the
 * new state, hand it to the drawings through draw() or reapply(), set the fade's target and rearm
 * the clock. The clock then asks nextFrameAt() when to tick and calls onFrame(), which only
 * advances the drawings and requests repaints; paintEvent() does the painting. Fades are kept as
 * start time and length and evaluated at the current time, so a skipped frame does not slow them.
 * Nothing is drawn before the first show.
 */
#include "notch/notch_effect_view.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "notch/flame_layers.h"
#include "notch/outline_line_paint.h"
#include "timer/timer_display.h"

namespace quillet {

namespace {

// Beyond the pen on each side: the smoothing of its edge.
constexpr double kSmoothingSpill = 1;

QColor toneColor(NotchLight::Tone tone)
{
    // The two enumerations list the tones in the same order.
    const TimerDisplay::Color c = TimerDisplay::color(TimerDisplay::Tone(int(tone)));
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

// The pixels of an 8-bit alpha image that are not clear, one band per run
// of rows that cover the same columns.
QRegion regionOf(const QImage& alpha)
{
    // QRegion::setRects() needs rectangles sorted by row, then column, without overlap, and those
    // side by side must share top and bottom. Scanning downwards and growing a whole band at once
    // keeps to that.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> previous; // the last band's [from, to) column runs
    std::size_t bandStart = 0;
    std::vector<std::pair<int, int>> row;
    for (int y = 0; y < alpha.height(); ++y) {
        row.clear();
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width();) {
            if (!line[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < alpha.width() && line[x])
                ++x;
            row.emplace_back(from, x);
        }
        // Five rows that each cover columns 2 to 5 give the run [2, 6) every time and end as one
        // rectangle five rows high. A row that also covers columns 10 and 11 differs, so it starts
        // a new band of two rectangles.
        if (!row.empty() && row == previous && bandStart < rects.size() && rects.back().bottom() == y - 1) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        previous = row;
        bandStart = rects.size();
        // The corners of a QRect are inclusive while the runs end one past the last column, hence
        // to - 1.
        for (const auto& [from, to] : row)
            rects.emplace_back(QPoint(from, y), QPoint(to - 1, y));
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace

// A fade of zero length is at its end at once, even during its delay; this also keeps the division
// below from dividing by zero. With begin 10, delay 0.1 and length 0.35, the value stays at `from`
// until 10.1 and reaches `to` at 10.45.
double NotchEffectView::Fade::valueAt(double now) const
{
    if (!(seconds > 0))
        return to;
    const double t = (now - begin - delay) / seconds;
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    return from + (to - from) * curve.value(t);
}

// A first light or another look always cross-fades. With the same look, a new tone cross-fades
// too, while a mere step is set at once for a still light and otherwise yields a change without a
// cross-fade, for which draw() keeps the current drawing.
std::optional<NotchEffectView::Change> NotchEffectView::changeAnimation(
    const std::optional<NotchLight>& previous, const NotchLight& next)
{
    const bool newLook = !previous || previous->look != next.look;
    const bool newTone = previous && previous->tone != next.tone;
    if (newLook)
        return next.still ? Change {UnitBezier::easeInEaseOut(), 0.5, true} : Change {UnitBezier::ease(), 0.8, true};
    if (next.still)
        return newTone ? std::optional(Change {UnitBezier::easeInEaseOut(), 0.5, true}) : std::nullopt;
    return newTone ? Change {UnitBezier::ease(), 0.8, true} : Change {UnitBezier::ease(), 0.6, false};
}

NotchEffectView::NotchEffectView(
    std::optional<NotchLight> light, IslandShape outline, bool isOpen, NotchFrameClock* clock, QWidget* parent)
    : QWidget(parent), clock_(clock), light_(std::move(light)), outline_(std::move(outline)), isOpen_(isOpen)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The clock calls back into its clients, so the destructor has to unregister. clock_ is a
    // QPointer: if the clock is destroyed first it becomes null, the removal is skipped and now()
    // falls back to wall time.
    if (clock_)
        clock_->add(this);
}

NotchEffectView::~NotchEffectView()
{
    if (clock_)
        clock_->remove(this);
}

double NotchEffectView::now() const { return clock_ ? clock_->now() : NotchFrameClock::wallNow(); }

double NotchEffectView::opacity() const { return fade_.valueAt(now()); }

bool NotchEffectView::isShownTarget() const { return appeared_ && light_ && !isOpen_; }

// Comparing with the target, not the current value, keeps repeated calls from restarting a running
// fade. A reversal starts from the value reached so far, so the line does not jump: closing again
// at 0.4 fades up from 0.4.
void NotchEffectView::fadeTo(bool shown)
{
    const double target = shown ? 1 : 0;
    if (fade_.to == target)
        return;
    const double t = now();
    const double from = fade_.valueAt(t);
    if (shown)
        fade_ = {from, 1, t, kFadeInDelay, clock_ ? kFadeInSeconds : 0, UnitBezier::easeInEaseOut()};
    else
        fade_ = {from, 0, t, 0, clock_ ? kFadeOutSeconds : 0, UnitBezier::easeOut()};
    update();
}

// A step of 25 becomes the fraction 0.25. A still light gets neither pulses nor a glide, and
// pulses also stop while the island is open.
OutlineLookView::Setup NotchEffectView::setupFor(const NotchLight& light) const
{
    OutlineLookView::Setup setup;
    setup.look = light.look;
    setup.fraction = light.step / 100.0;
    setup.color = toneColor(light.tone);
    setup.outline = outline_;
    setup.pulses = light.flows && !light.still && !isOpen_;
    if (!light.still)
        setup.glide = LineGlide::Run {light.progress, light.glide};
    setup.scale = devicePixelRatioF();
    return setup;
}

void NotchEffectView::draw(const NotchLight& light, const std::optional<Change>& change)
{
    const double t = now();
    drawn_ = light;
    // A cross-fade needs a second drawing, so the current one becomes the previous and a fresh one
    // takes its place. An older drawing still fading out is dropped, so there are at most two. In
    // the other cases the same drawing takes the new setup.
    if (!current_ || (change && change->crossFades && clock_)) {
        previous_ = current_ ? std::move(current_) : nullptr;
        current_ = std::make_unique<OutlineLookView>();
        if (change && clock_)
            crossFade_ = {0, 1, t, 0, change->seconds, change->curve};
        else
            crossFade_ = {};
    }
    if (!previous_ || !crossFade_.runs(t))
        previous_.reset();
    current_->apply(setupFor(light), size(), t, bool(clock_));
    // The key that drawnRegion() compares does not include the light, so a new light has to clear
    // the cached region here.
    shape_.reset();
    update();
}

// Gives the same light its new outline, size or open state. The outgoing drawing must follow as
// well, or a cross-fade would show two outlines; it keeps its own look and colour.
void NotchEffectView::reapply()
{
    if (!drawn_ || !current_)
        return;
    const double t = now();
    current_->apply(setupFor(*drawn_), size(), t, bool(clock_));
    if (previous_ && previous_->setup()) {
        OutlineLookView::Setup old = *previous_->setup();
        old.outline = outline_;
        old.pulses = old.pulses && !isOpen_;
        previous_->apply(old, size(), t, bool(clock_));
    }
    update();
}

void NotchEffectView::setLight(const std::optional<NotchLight>& light)
{
    if (light == light_)
        return;
    const std::optional<NotchLight> old = light_;
    light_ = light;
    // Before the first show the light is only stored, and showEvent() draws it. A light that goes
    // away is not drawn either: the last line stays and fades out.
    if (appeared_ && light) {
        // The last line drawn stands in for a light that went away.
        const std::optional<NotchLight> previous = old ? old : drawn_;
        draw(*light, changeAnimation(previous, *light));
    }
    fadeTo(isShownTarget());
    rearm();
}

void NotchEffectView::setOutline(const IslandShape& outline)
{
    if (outline == outline_)
        return;
    outline_ = outline;
    reapply();
    rearm();
}

void NotchEffectView::setIsOpen(bool isOpen)
{
    if (isOpen == isOpen_)
        return;
    isOpen_ = isOpen;
    reapply();
    fadeTo(isShownTarget());
    rearm();
}

void NotchEffectView::rearm()
{
    if (clock_)
        clock_->rearm();
}

std::optional<double> NotchEffectView::nextFrameAt(double now)
{

    // No value means no tick is wanted until the next rearm().
    if (!isVisible() || !current_)
        return std::nullopt;
    // Due once a frame's time has passed since the last one drawn.
    // (From now when the wall clock was set back.)
    const double frame = std::min(lastFrame_, now) + 1 / kTransitionFps;
    // During the delay the next frame is due when the fade begins to move, not one frame later: a
    // fade set at 10 with a delay of 0.1 first ticks at 10.1.
    if (fade_.runs(now))
        return std::max(frame, fade_.begin + fade_.delay);
    // Faded out: nothing can be seen, so nothing ticks.
    if (fade_.valueAt(now) <= 0)
        return std::nullopt;
    if (previous_ && crossFade_.runs(now))
        return frame;
    return current_->nextFrameAt(now);
}

void NotchEffectView::onFrame(double now)
{
    lastFrame_ = now;
    // Worked out before the finished drawing is dropped below, so the frame that drops it still
    // repaints the whole view and clears its last traces.
    const bool whole = fade_.runs(now) || (previous_ && crossFade_.runs(now)) || previous_;
    if (previous_ && !crossFade_.runs(now))
        previous_.reset();
    QRegion dirty = current_ ? current_->advance(now) : QRegion();
    if (previous_)
        dirty += previous_->advance(now);
    if (whole)
        update();
    else if (!dirty.isEmpty())
        update(dirty);
}

void NotchEffectView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show draws and starts the fade; later ones just wake the clock, as the
    // setters have kept the state current meanwhile.
    if (!appeared_) {
        appeared_ = true;
        if (light_)
            draw(*light_, std::nullopt);
        fadeTo(isShownTarget());
    }
    rearm();
}

void NotchEffectView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The view no longer counts as visible here, so when the clock asks again nextFrameAt() gives
    // no time.
    rearm();
}

void NotchEffectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reapply();
    rearm();
}

QRegion NotchEffectView::drawnRegion() const
{
    if (!drawn_ || !current_ || size().isEmpty())
        return {};
    const double t = now();
    if (!fade_.runs(t) && fade_.valueAt(t) <= 0)
        return {};
    const double scale = current_->setup()->scale;
    QRect flame;
    if (const auto at = current_->line().flameAt(t))
        flame = FlameLayers::box(*at).toAlignedRect();
    // Painting and scanning the cover is costly, so the last region is reused while outline, size,
    // scale and flame box are unchanged. A flame that moves within the same whole pixels keeps its
    // box and so the region.
    if (shape_ && shape_->outline == outline_ && shape_->size == size() && shape_->scale == scale
        && shape_->flame == flame)
        return shape_->region;
    QImage cover(size(), QImage::Format_Alpha8);
    cover.fill(0);
    {
        QPainter painter(&cover);
        painter.setPen(OutlineLinePaint::pen(
            Qt::black, OutlineLookView::lineWidth(scale) + 2 * kSmoothingSpill, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(OutlineLinePaint::polyline(current_->line().line().points()));
        if (!flame.isEmpty())
            painter.fillRect(flame, Qt::black);
    }
    shape_ = Shape {outline_, size(), scale, flame, regionOf(cover)};
    return shape_->region;
}

void NotchEffectView::paintEvent(QPaintEvent*)
{
    if (!current_)
        return;
    const double t = now();
    const double opacity = fade_.valueAt(t);
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The two shares add up to the view's own fade: at opacity 1 and k = 0.25, the old drawing
    // gets 0.75 and the new one 0.25. The cross-fade's value is read only while it runs; otherwise
    // the current drawing gets the full opacity.
    if (previous_ && crossFade_.runs(t)) {
        const double k = crossFade_.valueAt(t);
        painter.setOpacity(opacity * (1 - k));
        previous_->paint(painter, t);
        painter.setOpacity(opacity * k);
    } else {
        painter.setOpacity(opacity);
    }
    current_->paint(painter, t);
}

} // namespace quillet
