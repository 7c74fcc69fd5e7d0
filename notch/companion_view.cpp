/*
 * Turns a companion into flip books of painter paths and paints the frame that belongs to the
 * current time. show() and setInSight() change the state and then call follow(), which joins or
 * leaves the frame clock. As a client of that clock the view names its next instant in
 * nextFrameAt(), and onFrame() moves shownAt_ on and asks the owner to repaint. paint() changes
 * none of this: it picks its frame from the time and shownAt_.
 */
#include "notch/companion_view.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "core/companion_animation.h"

namespace quillet {

namespace {

QPainterPath toPainterPath(const VectorPath& path)
{
    QPainterPath out;
    // Carried over because a QPainterPath starts out odd-even, which could leave holes where the
    // parts of a winding path overlap.
    out.setFillRule(path.evenOdd() ? Qt::OddEvenFill : Qt::WindingFill);
    for (const VectorPath::Op& op : path.ops()) {
        switch (op.kind) {
        case VectorPath::Kind::move:
            out.moveTo(op.p[0].x, op.p[0].y);
            break;
        case VectorPath::Kind::line:
            out.lineTo(op.p[0].x, op.p[0].y);
            break;
        case VectorPath::Kind::quad:
            out.quadTo(op.p[0].x, op.p[0].y, op.p[1].x, op.p[1].y);
            break;
        case VectorPath::Kind::cubic:
            out.cubicTo(op.p[0].x, op.p[0].y, op.p[1].x, op.p[1].y, op.p[2].x, op.p[2].y);
            break;
        case VectorPath::Kind::close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

} // namespace

CompanionView::CompanionView(NotchFrameClock* clock, std::function<void()> repaint)
    : clock_(clock)
    , repaint_(std::move(repaint))
{
}

CompanionView::~CompanionView()
{
    // The QPointer reads null when the clock was destroyed first, so either may go before the
    // other.
    if (clock_)
        clock_->remove(this);
}

double CompanionView::now() const { return clock_ ? clock_->now() : NotchFrameClock::wallNow(); }

std::optional<Companion> CompanionView::companion() const
{
    return shown_ ? std::optional(shown_->companion) : std::nullopt;
}

CompanionView::Book CompanionView::prepare(CompanionFlipBook flip)
{
    // The paths are converted once here, not at each paint. They keep the order of the flip book's
    // tracks and frames, because paint() uses the same indices for paths, opacities and widths.
    Book book {std::move(flip), {}};
    for (const CompanionFlipBook::Track& track : book.flip.tracks) {
        std::vector<QPainterPath> paths;
        paths.reserve(track.paths.size());
        for (const VectorPath& p : track.paths)
            paths.push_back(toPainterPath(p));
        book.paths.push_back(std::move(paths));
    }
    return book;
}

const CompanionView::Book* CompanionView::book() const
{
    if (!shown_)
        return nullptr;
    // Both books may be held at once; the live flag alone decides which one is on show.
    return shown_->live ? (loop_ ? &*loop_ : nullptr) : (still_ ? &*still_ : nullptr);
}

void CompanionView::show(Companion companion, const QColor& color, bool isLive, double size, const DisplayOptions& options)
{
    // No square to draw in: nothing shows and nothing wakes.
    if (!(size > 0) || !std::isfinite(size)) {
        // Read before the reset, so that a view which showed nothing does not ask for a repaint.
        const bool had = bool(shown_);
        shown_.reset();
        loop_.reset();
        still_.reset();
        if (clock_)
            clock_->remove(this);
        if (had && repaint_)
            repaint_();
        return;
    }
    const Shown next {companion, size, isLive && !options.reduceMotion};
    if (shown_ && *shown_ == next) {
        // The colour is not part of Shown because the paths do not depend on it: a new colour
        // repaints but keeps the books and the place on the clock.
        if (color_ != color) {
            color_ = color;
            if (repaint_)
                repaint_();
        }
        return;
    }
    // The books depend on companion and size only. When just the live flag changes they stay, so
    // switching motion off and on again does not sample the loop a second time.
    if (!shown_ || shown_->companion != companion || shown_->size != size) {
        loop_.reset();
        still_.reset();
    }
    shown_ = next;
    color_ = color;
    if (next.live && !loop_) {
        loop_ = prepare(CompanionFlipBook::loop(companion, size));
        ++samplings_;
    }
    if (!next.live && !still_)
        still_ = prepare(CompanionFlipBook::make({CompanionAnimation::still(companion)}, size,
            1 / CompanionAnimation::kSampleRate));
    // Must come after shown_ and the books are set, since follow() reads both to decide whether to
    // join the clock.
    follow();
    if (repaint_)
        repaint_();
}

void CompanionView::setInSight(bool inSight)
{
    if (inSight_ == inSight)
        return;
    inSight_ = inSight;
    follow();
    // Back in sight after a while: the loop has moved on.
    if (inSight && repaint_)
        repaint_();
}

int CompanionView::frameIndex() const
{
    const Book* b = book();
    return b ? b->flip.frameAt(shownTime(now())) : 0;
}

// At 15 frames a second the margin is about 0.067 s. With shownAt_ at 10.00, a `now` of 9.99 gives
// 10.00, a `now` of 9.90 gives 9.90, and a `now` of 10.03 gives 10.03.
double CompanionView::shownTime(double now) const
{
    // A wake a hair early shows the frame it woke for; further ahead than a
    // frame, the wall clock was set back and the frame of now shows.
    return shownAt_ > now && shownAt_ < now + 1 / kPlayRate ? shownAt_ : now;
}

void CompanionView::follow()
{
    // Whoever calls this repaints: the frame of now goes on show.
    shownAt_ = now();
    if (!clock_)
        return;
    const Book* b = book();
    if (b && shown_->live && inSight_)
        clock_->add(this);
    else
        clock_->remove(this);
}

std::optional<double> CompanionView::nextFrameAt(double now)
{
    const Book* b = book();
    if (!b || !shown_->live || !inSight_)
        return std::nullopt;
    // The wall clock was set back: the frame on show is the one of now.
    if (shownAt_ >= now + 1 / kPlayRate)
        shownAt_ = now;
    // Counted from the frame on show and not from `now`, so asking again between two frames gives
    // the same instant.
    return b->flip.nextChange(shownAt_, kPlayRate);
}

void CompanionView::onFrame(double now)
{
    // The clock runs this only once the next differing frame is due.
    const std::optional<double> due = nextFrameAt(now);
    // With a frame due at 10.067 and a wake at 10.066, shownAt_ becomes 10.067, so the next search
    // starts from the new frame and does not find it again. A late wake takes `now`, which skips
    // the frames missed meanwhile.
    shownAt_ = due ? std::max(now, *due) : now;
    if (repaint_)
        repaint_();
}

void CompanionView::paint(QPainter& painter, const QRectF& box) const
{
    const Book* b = book();
    if (!b || b->flip.frames == 0)
        return;
    const auto i = std::size_t(frameIndex());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Both axes scale by the width, so the picture stays square: shown at 16 and painted into a
    // box 32 wide, it doubles.
    if (shown_->size > 0 && box.width() != shown_->size)
        painter.scale(box.width() / shown_->size, box.width() / shown_->size);
    // Nothing spills off the canvas (the mascot's neck runs past its edge).
    painter.setClipRect(QRectF(0, 0, shown_->size, shown_->size), Qt::IntersectClip);
    // Track opacities multiply what the caller set: a track at 0.4 under a painter at 0.5 is drawn
    // at 0.2.
    const double base = painter.opacity();
    for (std::size_t t = 0; t < b->flip.tracks.size(); ++t) {
        const CompanionFlipBook::Track& track = b->flip.tracks[t];
        const double opacity = track.opacities[i];
        const QPainterPath& path = b->paths[t][i];
        // Written as a negation so that a NaN opacity is skipped too.
        if (!(opacity > 0) || path.isEmpty())
            continue;
        painter.setOpacity(base * opacity);
        if (track.isFill) {
            painter.fillPath(path, color_);
        } else {
            QPen pen(color_, track.widths[i], Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.strokePath(path, pen);
        }
    }
    painter.restore();
}

} // namespace quillet
