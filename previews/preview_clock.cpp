/*
 * Reads the steady clock and hands its time since epoch on as a nanosecond Duration.
 */
#include "previews/preview_clock.h"

#include <chrono>

namespace quillet {

Duration steadyPreviewNow()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return Duration::nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

} // namespace quillet
