/*
 * Picks a motion once, in apply, and then answers from the stored fields what the value is at a
 * given time, whether it still moves and when to look again. The queries change nothing, so they
 * can come in any order, but their times must be on the same clock as the one given to apply.
 */
#include "core/stroke_end_motion.h"

#include <algorithm>
#include <cmath>

#include "core/unit_bezier.h"

namespace quillet {

StrokeEndMotion StrokeEndMotion::apply(std::optional<double> shown, std::optional<double> seconds, double progress,
    double body, double tail, double now)
{
    StrokeEndMotion m;
    m.begin_ = now;
    // A glide starts from progress and ignores the shown value.
    if (seconds && *seconds > LineGlide::kMinGlideSeconds && progress < 1) {
        // The line reaches its end exactly when the focus does.
        m.kind_ = Kind::glide;
        m.target_ = 1;
        m.length_ = *seconds;
        m.frames_ = LineGlide::keyframes(progress, body, tail);
        return m;
    }
    m.target_ = LineGlide::strokeEnd(progress, body, tail);
    // Without a finite shown value, or for a tiny move, the kind stays none and valueAt gives the
    // target at once.
    if (!shown || !std::isfinite(*shown) || std::abs(*shown - m.target_) <= LineGlide::kStillMove)
        return m;
    m.kind_ = Kind::step;
    m.from_ = *shown;
    m.length_ = LineGlide::kStepSeconds;
    return m;
}

double StrokeEndMotion::valueAt(double now) const
{
    if (kind_ == Kind::none || !std::isfinite(now))
        return target_;
    const double f = (now - begin_) / length_;
    if (f >= 1)
        return target_;
    if (kind_ == Kind::glide)
        return frames_.valueAt(f);
    return from_ + (target_ - from_) * UnitBezier::ease().value(f);
}

std::optional<double> StrokeEndMotion::nextMoveAt(double now, double quantum) const
{
    if (!isMoving(now) || !std::isfinite(now))
        return std::nullopt;
    const double end = begin_ + length_;
    // A step asks to be looked at again right away, and so does a quantum that is not above 0.
    if (kind_ == Kind::step || !(quantum > 0))
        return std::min(now, end);
    // Keyframes are linear between their times: walk them until the value
    // has moved by the quantum.
    const double wanted = valueAt(now) + quantum;
    const double f = std::max((now - begin_) / length_, 0.0);
    for (std::size_t i = 1; i < frames_.values.size(); ++i) {
        if (frames_.times[i] <= f || frames_.values[i] < wanted)
            continue;
        const double t0 = std::max(frames_.times[i - 1], f);
        // Starts inside the segment when part of it has passed. From time 0.2, value 0.1 to time
        // 0.6, value 0.5, at f 0.3 and quantum 0.1: v0 is 0.2, wanted 0.3, share 1/3 and t 0.4.
        const double v0 = frames_.valueAt(t0);
        const double rise = frames_.values[i] - v0;
        const double share = rise > 0 ? (wanted - v0) / rise : 0;
        const double t = t0 + (frames_.times[i] - t0) * std::clamp(share, 0.0, 1.0);
        return std::min(begin_ + t * length_, end);
    }
    // No later keyframe rises by a whole quantum, so the end is the next moment that matters.
    return end;
}

bool StrokeEndMotion::isMoving(double now) const { return kind_ != Kind::none && now < begin_ + length_; }

} // namespace quillet
