// Where a screen's island sits: over the camera housing when the screen has
// one, otherwise as a small pill centred on the top edge. The island's
// outline, the screen effects and the drawings all start from these numbers.
// Coordinates are y-up (see platform/screens.h).
#pragma once

#include "core/enum_names.h"
#include "core/island_content.h"
#include "core/screen_info.h"

namespace quillet {

struct NotchGeometry {
    enum class Kind { notch, pill };

    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    static constexpr Size kPillBody {150, 30};
    // Each flared top corner takes this share of the body height.
    static constexpr double kFlareFactor = 0.15;
    // Widths of the ear areas beside a notch island, by ears none/normal/wide.
    static constexpr double kEarWidthNone = 0;
    static constexpr double kEarWidthNormal = 92;
    static constexpr double kEarWidthWide = 115;
    static constexpr double kOpenExtraWidthNotch = 115;
    static constexpr double kOpenMinWidth = 440;
    static constexpr double kOpenMinWidthAsking = 500;
    static constexpr double kOpenBaseHeight = 160;
    static constexpr double kOpenBaseHeightAsking = 236;

    Kind kind = Kind::pill;
    Size bodySize = kPillBody;
    double centreX = 0;
    // The screen's top edge; the island hangs down from it.
    double top = 0;

    bool operator==(const NotchGeometry&) const = default;

    // A notch needs a top inset and both menu-bar parts leaving a gap
    // between them; anything less gives the pill, silently.
    static NotchGeometry of(const ScreenInfo& screen);

    // Closed island width: the ear width (ignored on a pill) + body + flares.
    double closedWidth(double earWidth) const;
    Size openSize(IslandContent content) const;

private:
    double flares() const { return 2 * kFlareFactor * bodySize.height; }
};

template <>
struct EnumNames<NotchGeometry::Kind> {
    static constexpr std::array<std::pair<NotchGeometry::Kind, std::string_view>, 2> cases {{
        {NotchGeometry::Kind::notch, "notch"},
        {NotchGeometry::Kind::pill, "pill"},
    }};
};

} // namespace quillet
