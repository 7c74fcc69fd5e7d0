// The live update engine of the running program: its settings, the relaunch
// and the wake of its automatic checks.
#pragma once

#include <QSettings>

#include <functional>
#include <memory>

#include "platform/wake_timer.h"
#include "updates/update_framework.h"

namespace quillet::UpdateWiring {

// `wake`: the automatic checks' wait; a timerfd on the boot clock when empty.
UpdateFramework::Factory factory(QSettings* settings, std::function<void()> relaunch, std::unique_ptr<WakeTimer> wake);

} // namespace quillet::UpdateWiring
