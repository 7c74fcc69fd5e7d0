// What the cover benches stand their cover on: this X server's screens and
// windows, photographed as the program photographs them, with no compositor.
#pragma once

#include "core/focus_clock.h"
#include "cover/break_cover_screens.h"

namespace quillet::bench {

BreakCoverScreens::Services coverScreens(const FocusClockPtr& clock);

} // namespace quillet::bench
