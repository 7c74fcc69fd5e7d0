// The live update framework: our engine, its daily schedule and its windows.
#pragma once

#include <functional>
#include <memory>

#include "platform/wake_timer.h"
#include "updates/update_framework.h"

class QSettings;

namespace quillet {

class UpdateSchedule;
class UpdateWindow;

class EngineUpdateFramework : public UpdateFramework {
public:
    struct Options {
        QSettings* settings = nullptr;
        std::function<void()> relaunch;
        // The automatic checks' wake on the continuous clock; none: no
        // automatic checks.
        std::function<std::unique_ptr<WakeTimer>()> makeWake;
        // The wall clock; the system's when empty.
        std::function<QDateTime()> now;
    };

    EngineUpdateFramework(UpdateEngine::Delegate& delegate, const AppInfo& info, const UpdateRules::PublicKey& key,
        Options options);
    ~EngineUpdateFramework() override;

    void checkForUpdates() override;
    bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool on) override;
    std::optional<QDateTime> lastCheck() const override;

    // The factory for the composition root.
    static Factory factory(Options options);

private:
    UpdateEngine::Delegate& delegate_;
    std::unique_ptr<UpdateWindow> window_;
    std::unique_ptr<WakeTimer> wake_;
    // Declared before the engine, so the engine, whose cycle ends reach the
    // schedule, goes first.
    std::unique_ptr<UpdateSchedule> schedule_;
    std::unique_ptr<UpdateEngine> engine_;
};

} // namespace quillet
