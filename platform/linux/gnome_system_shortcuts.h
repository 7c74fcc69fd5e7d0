// The shortcuts GNOME keeps for itself: the accelerators of its window
// manager, shell and media-key settings (GSettings). Other desktops keep no
// list we can read, so they report none.
#pragma once

#include <optional>
#include <string_view>

#include "platform/system_shortcuts.h"

namespace quillet {

class GnomeSystemShortcuts final : public SystemShortcuts {
public:
    std::vector<EffectShortcut> enabled() override;

    // An accelerator as GSettings stores it ("<Super>Left", "<Primary><Alt>t");
    // none for "disabled", an empty text or a key without a key code.
    static std::optional<EffectShortcut> parseAccelerator(std::string_view accelerator);
    // Whether $XDG_CURRENT_DESKTOP names GNOME.
    static bool isGnome();
};

} // namespace quillet
