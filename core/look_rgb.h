// An opaque sRGB colour with components 0...1, as the look's colour knobs and
// the cover's tones give it.
#pragma once

namespace quillet {

struct LookRgb {
    double red = 0;
    double green = 0;
    double blue = 0;

    // From 255ths, the way the colour tables are written.
    static constexpr LookRgb bytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }

    bool operator==(const LookRgb&) const = default;
};

} // namespace quillet
