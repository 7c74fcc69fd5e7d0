/*
 * Sets up the settings and the timer that the smart-pause tests run on, with fakes for the wake
 * timer, system events and activity, and starts a focus of a chosen length.
 */
#include "tests/signals/signals_fixture_support.h"

#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/fake_wake_timer.h"

namespace quillet::testing {

SignalsRig::SignalsRig()
{
    settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    preferences = std::make_unique<Preferences>(*settings);
    timer = std::make_unique<TimerController>(clock, std::make_shared<InMemoryTimerStateStore>(), FocusPlan::standard(),
        std::make_unique<FakeWakeTimer>(), std::make_unique<FakeSystemEvents>(), std::make_unique<FakeActivity>());
}

SignalsRig::~SignalsRig()
{
    // Waits for saves still in the queue, so that none runs while the members are being destroyed.
    if (timer)
        timer->saveQueue().sync();
}

void SignalsRig::startFocus(int minutes)
{
    TimerController::PlanSettings plan;
    plan.focusMinutes = minutes;
    timer->applyPlan(TimerController::makeFocusPlan(plan, std::nullopt));
    timer->perform(FocusCommand::start);
}

} // namespace quillet::testing
