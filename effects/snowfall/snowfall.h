// The snowfall scene's surface maker, as the scene catalogue plugs it in:
// one SnowfallStage per screen, over a photo of that screen when one can be
// had (taken before the show's window is up, so it shows the desktop).
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "effects/effect_clock.h"
#include "effects/effect_screen.h"
#include "effects/effect_surface.h"
#include "effects/scene_catalogue.h"
#include "effects/snowfall/snowfall_stage.h"

namespace quillet {

class Snowfall {
public:
    // What the machine gives the veil; both optional.
    struct Backdrop {
        std::function<std::optional<QImage>(std::uint32_t displayID)> photo;
        // Clear window pixels show what lies below; true when empty.
        std::function<bool()> hasCompositor;
    };

    // None without the effects' GPU or when the stage cannot be built.
    static std::shared_ptr<EffectSurface> makeSurface(
        const EffectScreen& screen, EffectClock& clock, const SnowfallStage::Context& context, const Backdrop& backdrop);

    static SnowfallStage::Context contextOf(bool still, bool veil, const SceneCatalogue::SnowfallNumbers& numbers);
    static decltype(SceneCatalogue::Makers::snowfall) maker(Backdrop backdrop);
};

} // namespace quillet
