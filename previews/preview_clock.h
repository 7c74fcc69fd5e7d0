// The monotonic reading every settings picture measures its time on; tests
// hand in a manual clock's instead.
#pragma once

#include <functional>

#include "core/duration.h"

namespace quillet {

using PreviewClock = std::function<Duration()>;

// std::chrono::steady_clock, never the wall clock.
Duration steadyPreviewNow();

} // namespace quillet
