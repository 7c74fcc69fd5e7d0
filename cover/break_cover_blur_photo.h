// The plain blur's still of every screen: a photo of the screen, shrunk to a
// quarter in each direction and blurred there with a Gaussian of sigma
// radius x scale / 4 pixels (clamped at the edges, cropped to the picture).
// The cover stretches the quarter-size result over the screen, which a blur
// this wide never shows. On the CPU: about 5 ms for a 1920x1080 screen, where
// a GL blur on llvmpipe costs far more (bench/break_cover_bench,
// bench/frame_bench).
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

#include "core/expected.h"
#include "effects/effect_screen.h"
#include "effects/screen_photographer.h"

namespace quillet {

struct BreakCoverBlurPhoto {
    enum class Failure {
        blurFailed,
        noPhoto,
    };
    static std::string_view describe(Failure failure);

    // A failure of the blur, or the photographer's own.
    using Error = std::variant<Failure, ScreenPhotographer::Failure>;
    static std::string_view describe(const Error& error);

    // By display ID.
    using Images = std::map<std::uint32_t, QImage>;
    using Result = Expected<Images, Error>;

    // Each side of the blurred copy is this many times shorter.
    static constexpr int kShrink = 4;
    // Below this sigma the photo is used as it is.
    static constexpr double kLeastSigma = 0.01;

    // `photo` blurred with sigma = radius x scale photo pixels (none for a
    // radius of 0 or less: the photo unblurred); RGB32. A null photo, or one
    // that cannot be converted, fails with blurFailed.
    static Expected<QImage, Failure> blur(const QImage& photo, double radiusPoints, double scale);

    // A Gaussian of `sigma` pixels on an RGB32 image of any size, in place:
    // three box passes per axis, clamped at the edges.
    static void gaussian(QImage& image, double sigma);

    // Photographs `screens` leaving out `ownWindows`, blurs each photo and
    // calls `done` once on the main thread. A screen without a photo fails
    // the whole call with the photographer's screenNotListed.
    static void make(ScreenPhotographer& photographer, const std::vector<EffectScreen>& screens,
        const std::set<std::uint32_t>& ownWindows, double radiusPoints, std::function<void(Result)> done);
    // The same from photos already taken.
    static Result fromPhotos(const ScreenPhotographer::Photos& photos, const std::vector<EffectScreen>& screens,
        double radiusPoints);
};

} // namespace quillet
