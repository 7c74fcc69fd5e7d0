/*
 * Adds the wildfire's two makers to the catalogue's table: one loads ready-made flame pages into a
 * shelf, the other turns a screen and that shelf into a surface. The shelf is the only link
 * between them. A surface copies the page list as it stands when the surface is made, so pages
 * that arrive later do not reach it.
 */
#include "effects/wildfire/wildfire_scene.h"

#include <memory>

#include "effects/wildfire/wildfire_flames.h"
#include "effects/wildfire/wildfire_gpu.h"
#include "effects/wildfire/wildfire_surface.h"

namespace quillet {

SceneCatalogue::Makers WildfireScene::wire(SceneCatalogue::Makers makers, Backdrop backdrop)
{
    makers.wildfirePrepare = [](std::shared_ptr<SceneCatalogue::FlameShelf> shelf, SceneCatalogue::Done done) {
        prepare(shelf, std::move(done));
    };
    makers.wildfire = maker(std::move(backdrop));
    return makers;
}

decltype(SceneCatalogue::Makers::wildfire) WildfireScene::maker(Backdrop backdrop)
{
    return [backdrop = std::move(backdrop)](const EffectScreen& screen, EffectClock& clock, std::uint32_t seed,
               bool still, const SceneCatalogue::FlameShelf& shelf, double smokeCeiling) {
        return makeSurface(WildfireGPU::shared(), screen, clock, seed, still, shelf, smokeCeiling, backdrop);
    };
}

void WildfireScene::prepare(
    const std::shared_ptr<SceneCatalogue::FlameShelf>& shelf, SceneCatalogue::Done done, const QString& path)
{
    // A shelf that is null or already filled needs no load, so `done` runs before this function
    // returns.
    if (!shelf || !shelf->flames.empty()) {
        if (done)
            done(std::nullopt);
        return;
    }
    // The pending load must not keep the shelf alive; the first callback tells the loader whether
    // anyone still holds it.
    std::weak_ptr<SceneCatalogue::FlameShelf> weak = shelf;
    WildfireFlames::load(
        path, [weak] { return !weak.expired(); },
        [weak, done = std::move(done)](std::optional<std::vector<QImage>> pages) {
            // The shelf is filled before `done` runs, so whoever waits on it finds the pages
            // there.
            if (const auto into = weak.lock(); into && pages)
                into->flames = std::move(*pages);
            if (done)
                done(std::nullopt);
        });
}

SceneCatalogue::Surface WildfireScene::makeSurface(WildfireGPU* gpu, const EffectScreen& screen, EffectClock& clock,
    std::uint32_t seed, bool still, const SceneCatalogue::FlameShelf& shelf, double smokeCeiling,
    const Backdrop& backdrop)
{
    if (!gpu)
        return nullptr;
    WildfireSurface::Settings settings;
    settings.seed = seed;
    settings.still = still;
    settings.smokeCeiling = smokeCeiling;
    settings.flames = shelf.flames;
    // An empty `hasCompositor` counts as a compositor being present, so no photo is asked for. A
    // photo that comes back empty becomes a null image.
    if (backdrop.hasCompositor && !backdrop.hasCompositor() && backdrop.photo)
        settings.backdrop = backdrop.photo(screen.displayID).value_or(QImage());
    return WildfireSurface::make(*gpu, screen, clock, settings);
}

} // namespace quillet
