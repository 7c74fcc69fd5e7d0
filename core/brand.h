// The brand palette: 24-bit sRGB swatches, fully opaque.
#pragma once

#include <cstdint>

namespace quillet::Brand {

struct Swatch {
    std::uint32_t hex = 0; // 0xRRGGBB

    constexpr double red() const { return double((hex >> 16) & 0xFF) / 255.0; }
    constexpr double green() const { return double((hex >> 8) & 0xFF) / 255.0; }
    constexpr double blue() const { return double(hex & 0xFF) / 255.0; }
    static constexpr double alpha() { return 1.0; }

    constexpr bool operator==(const Swatch&) const = default;
};

// The smoked glass of the island's smoked look and the Esc notice's plate,
// laid over what is below at this opacity.
inline constexpr Swatch kSmokedGlass {0x1C1C1E};
inline constexpr double kSmokedGlassOpacity = 0.85;

} // namespace quillet::Brand
