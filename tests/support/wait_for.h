// Runs the event loop until a condition holds, for tests of real components
// (a bus, an X server, a sound server) whose answers come in on their own time.
#pragma once

#include <functional>

namespace quillet::testing {

// True once `condition` holds; false when `limitMs` passed first.
bool becomes(const std::function<bool()>& condition, int limitMs = 5000);

} // namespace quillet::testing
