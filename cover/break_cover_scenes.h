// The break cover's own recipes for an effect it starts itself (rather than
// one it takes over from the stage). The photo scenes photograph the screens
// with the cover's own windows left out; the drawn scenes give the cover's
// fog, a snowfall without its veil, a wildfire under a lower smoke ceiling
// and a red alert that breathes, and the director's scene for the rest.
// Every scene gets fresh stores and seeds. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/look_knob.h"
#include "core/look_table.h"
#include "core/scene_variant.h"
#include "cover/breathing_surface.h"
#include "effects/scene_catalogue.h"
#include "effects/screen_effect_scene.h"
#include "effects/screen_photographer.h"

namespace quillet {

class BreakCoverScenes {
public:
    // The variant as 16 bits: the scene kind in the high four bits of the
    // low byte, the still (Reduce Motion) form in its lowest bit. The second
    // byte, why a simpler variant was chosen, plays no part here.
    using Code = std::uint16_t;
    static constexpr Code kStillBit = 0x01;
    static constexpr Code kRealRipple = 0xb0;
    static constexpr Code kStillRedAlert = 0xa1;
    static constexpr double kRedAlertExit = 1.5;
    static constexpr const char* kRedAlertName = "Red alert on the cover";

    // The window numbers of the cover's own windows, asked at the moment of
    // each photograph.
    using Windows = std::function<std::set<std::uint32_t>()>;
    // The director's scene of a variant; none when there is no director.
    using DirectorScene = std::function<std::optional<ScreenEffectScene>(const SceneVariant& variant)>;

    struct Services {
        // Left-out makers draw nothing.
        SceneCatalogue::Makers makers;
        // The photos of the photo scenes; without one they cannot prepare.
        std::shared_ptr<ScreenPhotographer> photographer;
        SceneCatalogue::Random random = SceneCatalogue::systemRandom;
        BreathingSurface::Timing breathing = BreathingSurface::Timing::standard();
        const LookTable* look = &LookTable::standard();
    };

    explicit BreakCoverScenes(Services services);

    static Code code(const SceneVariant& variant);
    // A kind without a row of its own plays as the drawn ripple.
    static SceneVariant variant(Code code);

    // Rain on real glass, fog over a photo and the real ripple (exactly
    // kRealRipple); none for every other code.
    std::optional<ScreenEffectScene> coverPhotoScene(Code code, Windows windows) const;
    // Never none for the cover's own kinds; the director's scene otherwise.
    std::optional<ScreenEffectScene> coverDrawnScene(Code code, const DirectorScene& director) const;
    // Photographs the screens through the photographer, leaving out the
    // windows `windows` gives then.
    SceneCatalogue::Photograph coverPhotograph(Windows windows) const;

    // The desktop picture stands behind overlay effects only when its knob
    // was raised above 0; the knob has no default here.
    static bool overlayWantsWallpaper(CoverLevel level, const LookTable& look = LookTable::standard());

private:
    Services services_;
};

} // namespace quillet
