/*
 * Packs a scene's kind and still flag into one integer, swaps photo scenes for photoless ones on
 * that integer, and unpacks it again.
 */
#include "core/cover_scene_fallback.h"

namespace quillet {

int CoverSceneFallback::code(const SceneVariant& variant)
{
    // Kind 3 with still set gives 3 · 16 + 1 = 49. The reason is not packed.
    return (static_cast<int>(variant.kind) << 4) | (variant.still ? kStillBit : 0);
}

SceneVariant CoverSceneFallback::variant(int code)
{
    SceneVariant v;
    v.kind = static_cast<SceneKind>(code >> 4);
    v.still = (code & kStillBit) != 0;
    return v;
}

int CoverSceneFallback::photoless(int code)
{
    // Compares the whole code, so a real ripple with the still bit set passes through unchanged.
    // The parameter hides the method of the same name, hence the qualified calls.
    if (code == CoverSceneFallback::code({SceneKind::realRipple, false, std::nullopt}))
        return CoverSceneFallback::code({SceneKind::drawnRipple, false, std::nullopt});
    const int still = code & kStillBit;
    switch (static_cast<SceneKind>(code >> 4)) {
    case SceneKind::rainOnRealGlass:
        return CoverSceneFallback::code({SceneKind::paintedRainOnGlass, false, std::nullopt}) | still;
    case SceneKind::cloudyFogOverPhoto:
        return CoverSceneFallback::code({SceneKind::cloudyFog, false, std::nullopt}) | still;
    default:
        return code;
    }
}

SceneVariant CoverSceneFallback::photoless(const SceneVariant& variant)
{
    SceneVariant result = CoverSceneFallback::variant(photoless(code(variant)));
    // The trip through the integer loses the reason, so it is copied back.
    result.reason = variant.reason;
    return result;
}

} // namespace quillet
