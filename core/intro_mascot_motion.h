// The mascot's head and eyes over its two loops (14 s motion, 4.6 s blink).
#pragma once

namespace quillet::IntroMascotMotion {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Pose {
    double head = 0; // degrees, clockwise on screen
    Point look;      // picture units of 1/1024
    Point eyes {1, 1};
    double blink = 1; // 1 is open
    bool operator==(const Pose&) const = default;
};

inline constexpr double kMotionSeconds = 14.0;
inline constexpr double kBlinkSeconds = 4.6;

Pose pose(double seconds);

} // namespace quillet::IntroMascotMotion
