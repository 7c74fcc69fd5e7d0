// The wildfire's two makers for the scene catalogue: the preparation that
// fills the scene's flame shelf, and one surface per screen.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "effects/scene_catalogue.h"

namespace quillet {

class WildfireGPU;

class WildfireScene {
public:
    // What the machine gives the fire for a screen without a compositor,
    // where its clear pixels would show black; both optional.
    struct Backdrop {
        std::function<std::optional<QImage>(std::uint32_t displayID)> photo;
        // Clear window pixels show what lies below; true when empty.
        std::function<bool()> hasCompositor;
    };

    // The catalogue's makers with the wildfire's own.
    static SceneCatalogue::Makers wire(SceneCatalogue::Makers makers, Backdrop backdrop = {});
    static decltype(SceneCatalogue::Makers::wildfire) maker(Backdrop backdrop);

    // Never fails: without pictures the shelf stays empty.
    // A late answer for a shelf that is gone by then is dropped.
    static void prepare(const std::shared_ptr<SceneCatalogue::FlameShelf>& shelf, SceneCatalogue::Done done,
        const QString& path = QStringLiteral(":/resources/WildfireFlames.ktx.z"));
    // None without the wildfire's programs.
    static SceneCatalogue::Surface makeSurface(WildfireGPU* gpu, const EffectScreen& screen, EffectClock& clock,
        std::uint32_t seed, bool still, const SceneCatalogue::FlameShelf& shelf, double smokeCeiling,
        const Backdrop& backdrop = {});
};

} // namespace quillet
