// The program's own schedule: precise single-shot timers on the main thread.
#pragma once

#include "core/task.h"

namespace quillet {

Schedule mainThreadSchedule();

} // namespace quillet
