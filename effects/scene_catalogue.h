// Every screen effect as the scene it plays: the variant rule picks the kind
// (or a simpler one, with the reason), and the catalogue turns the variant
// into a recipe over the effects' own makers. Until an effect's drawing is
// built its maker is a stand-in that draws nothing.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scene_variant.h"
#include "core/screen_effect.h"
#include "effects/screen_effect_scene.h"
#include "effects/screen_photographer.h"

namespace quillet {

class CloudyFogNoise;

class SceneCatalogue {
public:
    using Surface = std::shared_ptr<EffectSurface>;
    using Done = ScreenEffectScene::Done;
    using Screens = std::vector<EffectScreen>;
    // Photographs the screens for a preparation.
    using Photograph = std::function<void(const Screens&, std::function<void(ScreenPhotographer::Result)>)>;

    // Stills of the screens, by display ID, filled by a scene's preparation
    // and read by its surfaces.
    struct ScreenPhotos {
        std::map<std::uint32_t, QImage> byScreen;
        // When set the preparation photographs through it (the cover leaves
        // its own windows out); else through the maker's own photographer.
        Photograph photograph;

        // Photographs `screens` through `photographer` into byScreen; a
        // failure leaves the set as it was and is handed to `done` as its
        // description. The set must outlive the photographing.
        void take(const Screens& screens, const Photograph& photographer, Done done);
    };
    // One play of the cloudy fog.
    struct FogPlay {
        std::uint32_t seed = 1;
        std::map<std::uint32_t, QImage> photos;
        bool hasNoise = false;
        // The baked volumes every screen of the play draws with.
        std::shared_ptr<CloudyFogNoise> noise;
        // As for ScreenPhotos.
        Photograph photograph;
    };
    // The ready-made flame pictures of the wildfire.
    struct FlameShelf {
        std::vector<QImage> flames;
    };
    struct RippleTuning {
        double strength = 12;
        double waveSize = 280;
        double buildUp = 4;
        bool operator==(const RippleTuning&) const = default;
    };
    // What the snowfall maker is given besides its flags; the director passes
    // these, the intro its own.
    using SnowfallNumbers = std::array<double, 3>;
    static constexpr SnowfallNumbers kDirectorSnowfall {1, 1, 0};
    static constexpr double kWildfireTuning = 4.0;
    static constexpr std::uint64_t kMaxSeed = 1'000'000'000;

    // The effects' makers, one per drawing and preparation.
    struct Makers {
        std::function<Surface(const EffectScreen& screen, EffectClock& clock, bool still)> drawnRipple;
        std::function<Surface(const EffectScreen&, EffectClock&, bool still)> paintedRain;
        std::function<void(const Screens&, ScreenPhotos&, Done)> glassRainPrepare;
        std::function<Surface(const EffectScreen&, EffectClock&, ScreenPhotos&, bool still)> glassRain;
        std::function<void(const Screens&, FogPlay&, bool overPhoto, Done)> fogPrepare;
        std::function<Surface(const EffectScreen&, EffectClock&, FogPlay&, bool still)> fog;
        std::function<Surface(const EffectScreen&, EffectClock&, std::uint32_t seed, bool still)> fireflies;
        std::function<Surface(const EffectScreen&, EffectClock&, bool still, bool veil, SnowfallNumbers)> snowfall;
        std::function<void(std::shared_ptr<FlameShelf>, Done)> wildfirePrepare;
        std::function<Surface(const EffectScreen&, EffectClock&, std::uint32_t seed, bool still, const FlameShelf&, double tuning)> wildfire;
        // Builds the code rain's glyphs and pipelines once per run; never fails.
        std::function<void(Done)> codeRainPrepare;
        std::function<Surface(const EffectScreen&, EffectClock&, std::uint32_t seed, bool still)> codeRain;
        std::function<Surface(const EffectScreen&, EffectClock&, bool still)> lighthouse;
        std::function<Surface(const EffectScreen&, EffectClock&, bool still)> redAlert;
        std::function<void(const Screens&, ScreenPhotos&, Done)> realRipplePrepare;
        std::function<Surface(const EffectScreen&, EffectClock&, const ScreenPhotos&, RippleTuning)> realRipple;

        // Preparations that finish at once and surfaces that draw nothing.
        static Makers standIns();
    };

    // A uniformly random number from `lowest` to `highest`, both included.
    using Random = std::function<std::uint64_t(std::uint64_t lowest, std::uint64_t highest)>;
    static std::uint64_t systemRandom(std::uint64_t lowest, std::uint64_t highest);

    explicit SceneCatalogue(Makers makers = Makers::standIns(), Random random = systemRandom);

    static SceneVariant chooseVariant(ScreenEffect effect, bool reduceMotion, bool captureAllowed)
    {
        return SceneVariant::choose(effect, reduceMotion, captureAllowed);
    }

    // Seeds and shared photo sets are made afresh for every scene. Every scene
    // plays until something stops it.
    ScreenEffectScene makeScene(const SceneVariant& variant, bool reduceTransparency,
        SnowfallNumbers snowfall = kDirectorSnowfall) const;

    // "realRipple: Screen Recording isn't allowed; playing Drawn ripple", or
    // none when the variant is the effect itself.
    static std::optional<std::string> fallbackLine(ScreenEffect effect, const SceneVariant& variant);

    const Makers& makers() const { return makers_; }

private:
    Makers makers_;
    Random random_;
};

} // namespace quillet
