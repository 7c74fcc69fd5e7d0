#include "core/stroke_end_motion.h"

#include <cmath>

#include "core/unit_bezier.h"

namespace quillet {

StrokeEndMotion StrokeEndMotion::apply(std::optional<double> shown, std::optional<double> seconds, double progress,
    double body, double tail, double now)
{
    StrokeEndMotion m;
    m.begin_ = now;
    if (seconds && *seconds > LineGlide::kMinGlideSeconds && progress < 1) {
        // The line reaches its end exactly when the focus does.
        m.kind_ = Kind::glide;
        m.target_ = 1;
        m.length_ = *seconds;
        m.frames_ = LineGlide::keyframes(progress, body, tail);
        return m;
    }
    m.target_ = LineGlide::strokeEnd(progress, body, tail);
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

bool StrokeEndMotion::isMoving(double now) const { return kind_ != Kind::none && now < begin_ + length_; }

} // namespace quillet
