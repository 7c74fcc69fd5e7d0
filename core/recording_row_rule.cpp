/*
 * Maps the chosen effect and the permission status to a row by peeling two nested optionals.
 */
#include "core/recording_row_rule.h"

namespace quillet {

std::optional<std::optional<ScreenEffect>> RecordingRowRule::rowFor(
    const std::optional<std::optional<ScreenEffect>>& afterFocus, ScreenRecordingStatus status)
{
    if (!afterFocus)
        return std::nullopt;
    if (!*afterFocus) {
        if (status == ScreenRecordingStatus::allowed)
            return std::nullopt;
        // The typed empty value fills the outer optional; std::nullopt here would mean no row.
        return std::optional<ScreenEffect>();
    }
    if (!needsScreenRecording(**afterFocus))
        return std::nullopt;
    return *afterFocus;
}

} // namespace quillet
