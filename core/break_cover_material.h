// Which system blur material the `blurMaterial` knob picks, and whether the
// blur is light. The knob is rounded half away from zero; outside the list it
// counts as the first material.
#pragma once

#include "core/look_table.h"

namespace quillet {

enum class BreakCoverMaterial {
    popover,
    hudWindow,
    menu,
    sidebar,
    headerView,
    sheet,
    windowBackground,
    fullScreenUI,
    toolTip,
    contentBackground,
    underWindowBackground,
    underPageBackground,
};

// From the knob's value: 12, -1 and 7.6 give popover, popover and tool tip.
BreakCoverMaterial breakCoverMaterialFor(double knob);
BreakCoverMaterial breakCoverMaterial(const LookTable& look = LookTable::standard());
// `blurLight` above 0.5.
bool breakCoverBlurIsLight(const LookTable& look = LookTable::standard());

} // namespace quillet
