// The live update framework: our engine, its daily schedule and its windows.
#pragma once

#include <QTimer>

#include <memory>

#include "updates/update_framework.h"

class QSettings;

namespace quillet {

class UpdateWindow;

class EngineUpdateFramework : public UpdateFramework {
public:
    static constexpr int kFirstCheckMs = 60'000;
    // Polled hourly against the wall clock, so time asleep counts too, and a
    // failed check comes again an hour later.
    static constexpr int kPollMs = 3'600'000;
    static constexpr qint64 kIntervalSeconds = 86'400;

    struct Options {
        QSettings* settings = nullptr;
        std::function<void()> relaunch;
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

    // A scheduled check when automatic checks are on, a day has passed since
    // the last verified feed, and no install is on its way or held.
    void checkIfDue();

private:

    UpdateEngine::Delegate& delegate_;
    std::unique_ptr<UpdateWindow> window_;
    std::unique_ptr<UpdateEngine> engine_;
    QTimer schedule_;
};

} // namespace quillet
