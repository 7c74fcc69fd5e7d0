// Which scene a screen effect plays as, under the user's accessibility
// settings and the Screen Recording permission, and why a simpler one was
// chosen when it was.
#pragma once

#include <optional>
#include <string_view>

#include "core/enum_names.h"
#include "core/screen_effect.h"

namespace quillet {

// In catalogue order; the order is the kind's index.
enum class SceneKind {
    drawnRipple,
    paintedRainOnGlass,
    rainOnRealGlass,
    cloudyFog,
    cloudyFogOverPhoto,
    fireflies,
    snowfall,
    wildfire,
    codeRain,
    lighthouse,
    redAlert,
    realRipple,
};

template <>
struct EnumNames<SceneKind> {
    using S = SceneKind;
    static constexpr std::array<std::pair<S, std::string_view>, 12> cases {{
        {S::drawnRipple, "drawnRipple"},
        {S::paintedRainOnGlass, "paintedRainOnGlass"},
        {S::rainOnRealGlass, "rainOnRealGlass"},
        {S::cloudyFog, "cloudyFog"},
        {S::cloudyFogOverPhoto, "cloudyFogOverPhoto"},
        {S::fireflies, "fireflies"},
        {S::snowfall, "snowfall"},
        {S::wildfire, "wildfire"},
        {S::codeRain, "codeRain"},
        {S::lighthouse, "lighthouse"},
        {S::redAlert, "redAlert"},
        {S::realRipple, "realRipple"},
    }};
};

enum class FallbackReason { reduceMotion, noScreenRecording };

template <>
struct EnumNames<FallbackReason> {
    static constexpr std::array<std::pair<FallbackReason, std::string_view>, 2> cases {{
        {FallbackReason::reduceMotion, "reduceMotion"},
        {FallbackReason::noScreenRecording, "noScreenRecording"},
    }};
};

// The text of the reason in the log.
std::string_view reasonText(FallbackReason reason);

// Kinds drawn over a still photo of the screen.
bool needsScreenPhoto(SceneKind kind);

struct SceneVariant {
    SceneKind kind = SceneKind::drawnRipple;
    // Reduce Motion's form; the real ripple has none.
    bool still = false;
    // Set when a simpler scene stands in for the effect.
    std::optional<FallbackReason> reason;

    bool operator==(const SceneVariant&) const = default;

    // `captureAllowed` is the caller's reading of the permission.
    static SceneVariant choose(ScreenEffect effect, bool reduceMotion, bool captureAllowed);

    // "Snowfall" or, when still, "Snowfall (still)".
    std::string_view name() const;
    // Seconds the exit lasts before the show stops.
    double exitDuration() const;
    // Drawn over a still of the screen: stopped rather than rebuilt when the
    // screens change.
    bool freezesScreen() const;
};

} // namespace quillet
