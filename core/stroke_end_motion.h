// What a drawn line's stroke end shows at a time: set, gliding to full over
// the real time left, or stepping 0.6 s from the value shown before.
#pragma once

#include <optional>

#include "core/line_glide.h"

namespace quillet {

class StrokeEndMotion {
public:
    enum class Kind { none, glide, step };

    StrokeEndMotion() = default;

    // The motion after a new run is applied at `now` (seconds on the
    // drawing's clock). `shown` is the value on screen then, if any.
    static StrokeEndMotion apply(std::optional<double> shown, std::optional<double> seconds, double progress,
        double body, double tail, double now);

    Kind kind() const { return kind_; }
    // The value at rest, once the motion is over.
    double target() const { return target_; }
    double valueAt(double now) const;
    // Whether the value still changes after `now`.
    bool isMoving(double now) const;
    // The first time after `now` when the value will have moved by
    // `quantum` or more, or the motion ends; none once it is at rest.
    std::optional<double> nextMoveAt(double now, double quantum) const;

private:
    Kind kind_ = Kind::none;
    double target_ = 0;
    double begin_ = 0;
    double length_ = 0;
    double from_ = 0;
    LineGlide::Keyframes frames_;
};

} // namespace quillet
