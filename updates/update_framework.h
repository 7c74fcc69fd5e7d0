// What the updater asks of the engine it starts; the live one wraps our
// UpdateEngine with its schedule and windows, tests give a fake.
#pragma once

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

#include "platform/app_info.h"
#include "updates/update_engine.h"
#include "updates/update_rules.h"

namespace quillet {

class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    virtual void checkForUpdates() = 0; // asked by the user
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool on) = 0;
    virtual std::optional<QDateTime> lastCheck() const = 0;

    using Factory = std::function<std::unique_ptr<UpdateFramework>(
        UpdateEngine::Delegate& delegate, const AppInfo& info, const UpdateRules::PublicKey& key)>;
};

} // namespace quillet
