#include "notch/line_layers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/unit_bezier.h"
#include "notch/flame_layers.h"
#include "notch/outline_line_paint.h"

namespace quillet {

namespace {

// Growth smaller than this, in device pixels, is not worth a repaint.
constexpr double kQuarterPixel = 0.25;

QRectF boundsOf(const std::vector<OutlinePoint>& points)
{
    if (points.empty())
        return {};
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const OutlinePoint& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

double frameAfter(double now, double fps) { return (std::floor(now * fps + 1e-9) + 1) / fps; }

} // namespace

void LineLayers::apply(const Setup& setup, QSizeF size, double now, bool animates)
{
    const std::optional<Setup> old = setup_;
    setup_ = setup;
    const bool runChanged = !old || old->run != setup.run || (!setup.run && old->fraction != setup.fraction);
    if (runChanged)
        began_ = now;
    const bool rebuild = !old || old->lineWidth != setup.lineWidth || old->trackWidth != setup.trackWidth
        || old->flame != setup.flame;
    if (rebuild) {
        ++rebuilds_;
        flameLast_.reset();
    }
    const bool recolour = rebuild || old->colours != setup.colours || old->faint != setup.faint;

    const bool hadPaths = hasPaths();
    // A rebuild sets the paths and the progress again, without a morph.
    const bool reshape = rebuild || size != size_ || old->outline != setup.outline || old->scale != setup.scale
        || old->lineWidth != setup.lineWidth || old->trackWidth != setup.trackWidth;
    size_ = size;
    if (reshape) {
        const std::vector<OutlinePoint> before = line_.points();
        buildPaths();
        // The outline changed under a drawn line: hide the jump.
        if (animates && !rebuild && hadPaths && hasPaths() && line_.points() != before)
            morphFrom_ = now;
    }
    if (!hasPaths())
        return;
    if (reshape || runChanged)
        startMotion(now, animates);
    if (reshape || recolour)
        redrawStill(now);
}

void LineLayers::buildPaths()
{
    const Setup& s = *setup_;
    line_ = {};
    track_ = {};
    base_ = {};
    body_ = 0;
    flameLast_.reset();
    if (!(size_.width() > 0 && size_.height() > 0))
        return;
    const QRectF bounds(QPointF(0, 0), size_);
    const OutlinePath::Rect r = OutlineLinePaint::rect(bounds);
    line_ = OutlinePolyline(OutlineLinePaint::path(s.outline, bounds, s.lineWidth, s.scale, kTail).flattened(r));
    track_ = OutlinePolyline(OutlineLinePaint::path(s.outline, bounds, s.trackWidth, s.scale, kTail).flattened(r));
    const OutlinePath base = OutlineLinePaint::path(s.outline, bounds, s.lineWidth, s.scale, 0);
    body_ = base.length(r);
    base_ = OutlineTrack(base.flattened(r));
}

void LineLayers::startMotion(double now, bool animates)
{
    const Setup& s = *setup_;
    if (!s.run) {
        motion_ = {};
        flameMove_ = {s.fraction, s.fraction, now, 0};
        return;
    }
    const LineGlide::Run run = s.run->advanced(now - began_);
    const std::optional<double> shown = animates && stillEnd_ >= 0 ? std::optional(motion_.valueAt(now)) : std::nullopt;
    motion_ = StrokeEndMotion::apply(shown, run.seconds, run.progress, body_, kTail, now);

    const bool gliding = run.seconds && *run.seconds > LineGlide::kMinGlideSeconds;
    if (gliding && run.progress < 1)
        flameMove_ = {run.progress, 1, now, *run.seconds};
    else if (animates && flameLast_ && !flameLast_->second && std::abs(flameLast_->first - run.progress) > LineGlide::kStillMove)
        flameMove_ = {flameLast_->first, run.progress, now, LineGlide::kStepSeconds};
    else
        flameMove_ = {run.progress, run.progress, now, 0}; // jumps
    flameLast_ = std::pair(run.progress, gliding);
}

double LineLayers::strokeEnd(double now) const
{
    if (!setup_)
        return 0;
    if (!setup_->run)
        return OutlinePath::trimEnd(setup_->fraction, body_, kTail);
    return motion_.valueAt(now);
}

double LineLayers::opacity(double now) const
{
    if (!morphFrom_)
        return 1;
    const double t = (now - *morphFrom_ - kMorphDelay) / kMorphSeconds;
    if (t <= 0)
        return 0;
    return t >= 1 ? 1 : UnitBezier::easeInEaseOut().value(t);
}

double LineLayers::flameFraction(double now) const
{
    const FlameMove& m = flameMove_;
    if (!(m.seconds > 0) || now >= m.begin + m.seconds)
        return m.to;
    return m.from + (m.to - m.from) * std::max(now - m.begin, 0.0) / m.seconds;
}

bool LineLayers::flameHidden(double now) const
{
    if (!setup_ || !setup_->flame || base_.length() <= 0)
        return true;
    if (!setup_->run)
        return !(setup_->fraction < 1);
    (void)now;
    return !flameLast_ || flameLast_->first >= 1;
}

std::optional<Flame::Placement> LineLayers::flameAt(double now) const
{
    if (flameHidden(now))
        return std::nullopt;
    return Flame::placement(base_, flameFraction(now));
}

QRectF LineLayers::flameBox(double now) const
{
    const auto at = flameAt(now);
    return at ? FlameLayers::box(*at) : QRectF();
}

std::optional<double> LineLayers::nextFrameAt(double now) const
{
    if (!setup_ || !hasPaths())
        return std::nullopt;
    // A wall clock set back must not hold the next frame back as long.
    const double last = std::min(lastAdvance_, now);
    std::optional<double> next;
    const auto take = [&](std::optional<double> at) {
        if (at && (!next || *at < *next))
            next = at;
    };
    if (morphFrom_ && now < *morphFrom_ + kMorphDelay + kMorphSeconds)
        take(std::max(last + 1 / kStepFps, *morphFrom_ + kMorphDelay));
    if (setup_->run) {
        const double quantum = kQuarterPixel / (std::max(setup_->scale, 1e-9) * std::max(line_.length(), 1e-9));
        if (motion_.kind() == StrokeEndMotion::Kind::step)
            take(motion_.isMoving(now) ? std::optional(std::max(now, last + 1 / kStepFps)) : std::nullopt);
        else if (const auto at = motion_.nextMoveAt(std::min(std::max(last, began_), now), quantum))
            take(std::max(*at, last + 1 / kGlideFps));
        if (!flameHidden(now))
            take(frameAfter(std::max(last, began_), kFlameFps));
    }
    return next;
}

QRegion LineLayers::advance(double now)
{
    QRegion dirty;
    if (!setup_ || !hasPaths())
        return dirty;
    const bool morphing = morphFrom_ && now < *morphFrom_ + kMorphDelay + kMorphSeconds + 1 / kStepFps;
    if (morphing || (morphFrom_ && lastAdvance_ < *morphFrom_ + kMorphDelay + kMorphSeconds))
        dirty += QRect(QPoint(0, 0), size_.toSize() + QSize(1, 1));
    if (morphFrom_ && !morphing)
        morphFrom_.reset();
    const double end = strokeEnd(now) * line_.length();
    if (std::abs(end - stillEnd_) * setup_->scale >= kQuarterPixel) {
        const double from = stillEnd_;
        updateStill(from, end);
        const double pad = setup_->lineWidth + 2;
        const QRectF box = boundsOf(line_.slice(std::min(from, end) - 1, std::max(from, end) + 1))
                               .adjusted(-pad, -pad, pad, pad);
        dirty += box.toAlignedRect();
    }
    const QRectF flame = flameBox(now);
    if (flame != flameShown_) {
        dirty += flameShown_.toAlignedRect();
        dirty += flame.toAlignedRect();
    } else if (!flame.isEmpty() && setup_->run) {
        dirty += flame.toAlignedRect(); // it flickers in place
    }
    flameShown_ = flame;
    lastAdvance_ = now;
    return dirty;
}

void LineLayers::redrawStill(double now)
{
    ++stillRedraws_;
    const double scale = std::max(setup_->scale, 1.0);
    const QSize pixels((size_ * scale).toSize());
    if (still_.size() != pixels || still_.devicePixelRatio() != scale) {
        still_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        still_.setDevicePixelRatio(scale);
    }
    still_.fill(Qt::transparent);
    stillEnd_ = -1;
    updateStill(-1, strokeEnd(now) * line_.length());
}

void LineLayers::updateStill(double from, double to)
{
    const Setup& s = *setup_;
    const QRectF bounds(QPointF(0, 0), size_);
    QPainter painter(&still_);
    painter.setRenderHint(QPainter::Antialiasing);
    if (from >= 0) {
        // Only around the part of the line that moved.
        const double pad = s.lineWidth + 2;
        const QRectF box = boundsOf(line_.slice(std::min(from, to) - 1, std::max(from, to) + 1))
                               .adjusted(-pad, -pad, pad, pad);
        painter.setClipRect(box);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(box, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const OutlinePath linePath = OutlineLinePaint::path(s.outline, bounds, s.lineWidth, s.scale, kTail);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(OutlineLinePaint::pen(
        OutlineLinePaint::spanGradient({s.faint}, linePath, bounds), s.trackWidth, Qt::MiterJoin));
    painter.drawPath(OutlineLinePaint::polyline(track_.points()));
    if (to > 0) {
        painter.setPen(OutlineLinePaint::pen(
            OutlineLinePaint::spanGradient(s.colours, linePath, bounds), s.lineWidth, Qt::RoundJoin));
        painter.drawPath(OutlineLinePaint::polyline(line_.slice(0, to)));
    }
    stillEnd_ = to;
}

void LineLayers::paint(QPainter& painter, double now) const
{
    if (!setup_ || !hasPaths())
        return;
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * this->opacity(now));
    painter.drawImage(QPointF(0, 0), still_);
    if (const auto at = flameAt(now)) {
        if (setup_->run)
            FlameLayers::paint(painter, *at, Flame::poseAt(now), *setup_->flame);
        else
            FlameLayers::paintPicture(painter, *at, *setup_->flame);
    }
    painter.setOpacity(opacity);
}

} // namespace quillet
