// A settings store in a throwaway file and a timer on fakes, shared by the
// tests of this folder.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "preferences/preferences.h"
#include "core/in_memory_timer_state_store.h"
#include "core/manual_clock.h"
#include "timer/timer_controller.h"

namespace quillet::testing {

struct SignalsRig {
    SignalsRig();
    ~SignalsRig();

    // Starts a focus round with the given minutes.
    void startFocus(int minutes = 25);

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<TimerController> timer;
};

} // namespace quillet::testing
