// How far an island (and the drawings over it) has slid out of sight. Without
// reduce motion the content moves up by the hidden share of its height and
// stays opaque; with reduce motion it stays put and fades instead. The
// caller animates the amount, or with reduce motion the fade.
#pragma once

namespace quillet {

struct AutoHideSlide {
    static constexpr int kFadeMilliseconds = 200;

    double amount = 0; // 0 shown ... 1 hidden; clamped here
    double height = 0; // points
    bool reduceMotion = false;

    // Upwards offset, points.
    double offset() const;
    // The settled opacity.
    double opacity() const;
};

} // namespace quillet
