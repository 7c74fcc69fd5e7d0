// Runs the event loop until a condition holds, for tests of real components
// (a bus, an X server, a sound server) whose answers come in on their own time.
#pragma once

#include <functional>

namespace quillet::testing {

// True once `condition` holds; false when `limitMs` passed first.
bool becomes(const std::function<bool()>& condition, int limitMs = 5000);

// Handles events for `ms`, for what comes in with no condition to wait on
// (repaints, a compositor's frame, a second press that should not come).
void runEventsFor(int ms);

} // namespace quillet::testing
