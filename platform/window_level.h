// Stacking levels of the program's own windows. X11 knows only "above" and
// "below"; the level is kept on each top-level widget as a property so the
// screen photographer can tell the floating windows (left out of photos)
// from the effect windows at the effect level (kept in them).
#pragma once

namespace quillet::WindowLevel {

inline constexpr const char* kProperty = "quillet.windowLevel";
inline constexpr int kEffect = 26;
// The islands and their drawings float above the effects.
inline constexpr int kIsland = 27;

} // namespace quillet::WindowLevel
