// Which Screen Recording row the screen-effects pane shows under its switch.
#pragma once

#include <optional>

#include "core/screen_effect.h"
#include "core/screen_recording_status.h"

namespace quillet {

struct RecordingRowRule {
    // `afterFocus`: none while the effect is off, none inside for random.
    // Gives none for no row, none inside for the random row, else the
    // effect's row (shown whatever the status: it then says it is allowed).
    static std::optional<std::optional<ScreenEffect>> rowFor(
        const std::optional<std::optional<ScreenEffect>>& afterFocus, ScreenRecordingStatus status);
};

} // namespace quillet
