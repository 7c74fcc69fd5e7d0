/*
 * Turns a hidden amount into a shift or a fade: 0.25 of 40 points moves up 10, or leaves opacity
 * 0.75.
 */
#include "notch/auto_hide_slide.h"

#include <algorithm>

namespace quillet {

namespace {

// NaN reads as shown.
double clamped(double amount) { return amount >= 1 ? 1.0 : (amount > 0 ? amount : 0.0); }

} // namespace

double AutoHideSlide::offset() const { return reduceMotion ? 0 : clamped(amount) * height; }

double AutoHideSlide::opacity() const { return reduceMotion ? 1 - clamped(amount) : 1; }

} // namespace quillet
