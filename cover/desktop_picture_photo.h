// The desktop picture of every covered screen, softened with a light blur,
// for the picture layer of the cover's backdrop behind overlay effects. One
// screen that fails fails the whole photo: the cover then stands without a
// desktop picture. Main thread only.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <map>
#include <string_view>
#include <variant>
#include <vector>

#include "core/expected.h"
#include "core/look_table.h"
#include "effects/effect_screen.h"
#include "platform/desktop_picture.h"

namespace quillet {

struct DesktopPicturePhoto {
    enum class Failure {
        noWallpaperWindow,
        emptyPhoto,
        blackPhoto,
        blurFailed,
    };
    static std::string_view describe(Failure failure);

    // Ours, or what the desktop's picture itself could not give.
    using Error = std::variant<Failure, DesktopPicture::Failure>;
    static std::string_view describe(const Error& error);

    struct Screen {
        EffectScreen place;
        // The screen in root pixels.
        QRect area;
    };
    // By display ID.
    using Pictures = std::map<std::uint32_t, QImage>;
    using Result = Expected<Pictures, Error>;

    static Result capture(DesktopPicture& source, const std::vector<Screen>& screens,
        const LookTable& look = LookTable::standard());
    // Blurred with sigma = scale x `wallpaperBlurSoft` pixels.
    static Expected<QImage, Failure> soften(const QImage& picture, double scale,
        const LookTable& look = LookTable::standard());
};

} // namespace quillet
