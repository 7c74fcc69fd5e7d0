// The key caps the intro draws for the play-effect shortcut, with the names a
// PC keyboard prints on them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_shortcut.h"

namespace quillet {

struct IntroKeyCap {
    enum class Width { small, mid, wide };

    Width width = Width::small;
    std::string name;   // small, bottom-left: "ctrl"
    std::string sign;   // top-right: "⇧"
    std::string legend; // large, centred: the key's own name

    bool operator==(const IntroKeyCap&) const = default;

    static std::string_view widthName(Width width);
    static std::optional<Width> widthFromName(std::string_view name);
    // Picture and face sizes in points; the picture has a transparent margin.
    static double pictureWidth(Width width);
    static double faceWidth(Width width);
    static constexpr double kPictureHeight = 93.5;
    static constexpr double kFaceHeight = 70.5;
    static constexpr double kSpacing = -26.5;
    // The legend's size before it is fitted to the face.
    double legendPointSize() const;

    // Ctrl, Alt, Shift, Super in that order whatever the set, then the key.
    static std::vector<IntroKeyCap> caps(EffectShortcut::Modifiers modifiers, std::string_view keyName);
};

} // namespace quillet
