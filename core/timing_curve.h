// A cubic-bezier timing function from (0, 0) to (1, 1) with two control
// points, the way the line's steps, fades and change animations ease. Qt's
// named curves are not these curves, so the notch drawings use this one.
#pragma once

namespace quillet {

class TimingCurve {
public:
    constexpr TimingCurve(double x1, double y1, double x2, double y2)
        : x1_(x1)
        , y1_(y1)
        , x2_(x2)
        , y2_(y2)
    {
    }

    // The eased value at time fraction t; t is clamped to 0...1, a value
    // that is not finite counts as 0.
    double value(double t) const;

    // The line's step and its moving change animations.
    static constexpr TimingCurve step() { return {0.25, 0.1, 0.25, 1.0}; }
    static constexpr TimingCurve easeInOut() { return {0.42, 0, 0.58, 1}; }
    static constexpr TimingCurve easeOut() { return {0, 0, 0.58, 1}; }

private:
    double x1_;
    double y1_;
    double x2_;
    double y2_;
};

} // namespace quillet
