/*
 * An empty optional equals no mode, so it gives false.
 */
#include "core/break_mode.h"

namespace quillet {

bool isBreakReminder(std::optional<BreakMode> mode)
{
    return mode == BreakMode::breakReminder;
}

} // namespace quillet
