/*
 * Resolves an effect, Reduce Motion and the capture permission into a scene kind, a still flag and
 * an optional fallback reason. choose() makes that decision; name(), exitDuration() and
 * freezesScreen() then look the kind up in one constant table. Still and moving forms share a row,
 * so they differ in name but not in exit time or freezing.
 */
#include "core/scene_variant.h"

namespace quillet {

namespace {

struct KindInfo {
    std::string_view name;
    std::string_view stillName;
    double exitDuration;
    bool freezesScreen;
};

const KindInfo& info(SceneKind kind)
{
    // Indexed by SceneKind.
    static constexpr KindInfo table[] = {
        {"Drawn ripple", "Drawn ripple (Reduce Motion)", 3, false},
        {"Rain on glass", "Rain on glass (Reduce Motion)", 2.4, false},
        {"Rain on glass, real glass", "Rain on glass, real glass (Reduce Motion)", 2.4, true},
        {"Cloudy fog", "Cloudy fog (Reduce Motion)", 3, false},
        {"Cloudy fog, over a photo", "Cloudy fog, over a photo (Reduce Motion)", 3, true},
        {"Fireflies", "Fireflies (still)", 2.5, false},
        {"Snowfall", "Snowfall (still)", 3, false},
        {"Wildfire", "Wildfire (still)", 3.5, false},
        {"Code rain", "Code rain (still)", 2.5, false},
        {"Lighthouse", "Lighthouse (still)", 3, false},
        {"Red alert", "Red alert (still)", 2.5, false},
        {"Real ripple", "Real ripple", 2.5, true},
    };
    // This checks the number of rows, not their order: a new kind needs its row at the same
    // position as in SceneKind, or later kinds read the wrong data.
    static_assert(std::size(table) == EnumNames<SceneKind>::cases.size());
    return table[std::size_t(kind)];
}

} // namespace

std::string_view reasonText(FallbackReason reason)
{
    switch (reason) {
    case FallbackReason::reduceMotion:
        return "Reduce Motion is on, so nothing bends";
    case FallbackReason::noScreenRecording:
        return "Screen Recording isn't allowed";
    }
    return {};
}

bool needsScreenPhoto(SceneKind kind)
{
    // These are the same kinds whose table rows set freezesScreen; keep the two in step.
    return kind == SceneKind::rainOnRealGlass || kind == SceneKind::cloudyFogOverPhoto || kind == SceneKind::realRipple;
}

SceneVariant SceneVariant::choose(ScreenEffect effect, bool reduceMotion, bool captureAllowed)
{
    using K = SceneKind;
    // The still flag simply follows Reduce Motion, and no reason is set.
    const auto plain = [&](K kind) { return SceneVariant {kind, reduceMotion, std::nullopt}; };
    const auto photoOr = [&](K withPhoto, K without) {
        // Permission picks the kind and Reduce Motion the form, independently: cloudyFog with
        // Reduce Motion on and capture refused gives the still cloudyFog, with noScreenRecording
        // as the reason.
        return captureAllowed ? plain(withPhoto) : SceneVariant {without, reduceMotion, FallbackReason::noScreenRecording};
    };
    switch (effect) {
    case ScreenEffect::drawnRipple:
        return plain(K::drawnRipple);
    case ScreenEffect::realRipple:
        // The real ripple bends the screen; under Reduce Motion nothing may.
        if (reduceMotion)
            return {K::drawnRipple, true, FallbackReason::reduceMotion};
        if (!captureAllowed)
            return {K::drawnRipple, false, FallbackReason::noScreenRecording};
        return {K::realRipple, false, std::nullopt};
    case ScreenEffect::rainOnGlass:
        return photoOr(K::rainOnRealGlass, K::paintedRainOnGlass);
    case ScreenEffect::cloudyFog:
        return photoOr(K::cloudyFogOverPhoto, K::cloudyFog);
    case ScreenEffect::fireflies:
        return plain(K::fireflies);
    case ScreenEffect::snowfall:
        return plain(K::snowfall);
    case ScreenEffect::wildfire:
        return plain(K::wildfire);
    case ScreenEffect::codeRain:
        return plain(K::codeRain);
    case ScreenEffect::lighthouse:
        return plain(K::lighthouse);
    case ScreenEffect::redAlert:
        return plain(K::redAlert);
    }
    // Reached only by a value outside the enum, which plays as the drawn ripple.
    return plain(K::drawnRipple);
}

std::string_view SceneVariant::name() const
{
    const auto& i = info(kind);
    // The view points at a string literal, so it outlives this variant.
    return still ? i.stillName : i.name;
}

double SceneVariant::exitDuration() const { return info(kind).exitDuration; }

bool SceneVariant::freezesScreen() const { return info(kind).freezesScreen; }

} // namespace quillet
