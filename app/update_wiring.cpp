#include "app/update_wiring.h"

#include "platform/linux/timerfd_wake_timer.h"
#include "updates/engine_update_framework.h"

namespace quillet::UpdateWiring {

UpdateFramework::Factory factory(QSettings* settings, std::function<void()> relaunch, std::unique_ptr<WakeTimer> wake)
{
    EngineUpdateFramework::Options options;
    options.settings = settings;
    options.relaunch = std::move(relaunch);
    // The factory may be copied; the wake given goes to the first engine made.
    options.makeWake = [given = std::make_shared<std::unique_ptr<WakeTimer>>(std::move(wake))]()
        -> std::unique_ptr<WakeTimer> {
        if (*given)
            return std::move(*given);
        return std::make_unique<TimerfdWakeTimer>();
    };
    return EngineUpdateFramework::factory(std::move(options));
}

} // namespace quillet::UpdateWiring
