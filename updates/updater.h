// The update service: starts the update engine once, when the program was
// built with a usable feed address and public key, mirrors its settings for
// the menus and the settings pane, and holds a relaunch back while the phase
// that must not be interrupted runs.
#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app_info.h"
#include "updates/update_engine.h"
#include "updates/update_framework.h"
#include "updates/update_service.h"

namespace quillet {

class Updater : public QObject, public UpdateService, public UpdateEngine::Delegate {
    Q_OBJECT

public:
    struct State {
        enum class Kind { available, waitingForFocus, notRunning, idle };
        Kind kind = Kind::notRunning;
        std::string version; // available and waitingForFocus
        bool operator==(const State&) const = default;
    };
    struct RelaunchHold {
        bool isHolding = false;
        bool operator==(const RelaunchHold&) const = default;
    };

    // `isFocusRunning` is asked whenever an install would restart the program.
    // Without a factory the engine never starts.
    explicit Updater(std::function<bool()> isFocusRunning, QObject* parent = nullptr);
    Updater(std::function<bool()> isFocusRunning, std::function<AppInfo()> info, UpdateFramework::Factory factory,
        QObject* parent = nullptr);
    ~Updater() override;

    void start() override;
    void focusEnded(const FocusEvents& events) override;
    bool checkForUpdates() override;

    const State& state() const { return state_; }
    std::optional<QDateTime> lastCheck() const { return lastCheck_; }
    bool automaticallyChecks() const { return automaticallyChecks_; }
    void setAutomaticallyChecks(bool on);
    RelaunchHold hold() const { return hold_; }
    bool hasHeldInstall() const { return bool(heldInstall_); }
    bool hasController() const { return bool(controller_); }

    // Holds `install` as the engine does when it may not relaunch now.
    void holdInstall(std::string version, std::function<void()> install);

    // The engine's roles.
    std::optional<std::string> feedUrlString() override;
    bool shouldPostponeRelaunch(const UpdateItem& item, std::function<void()> install) override;
    void didFinishUpdateCycle(const std::optional<UpdateError>& error) override;
    bool supportsGentleScheduledUpdateReminders() override { return true; }
    bool shouldShowScheduledUpdateItself(const UpdateItem& item) override { return item.critical; }
    void willShowUpdate(const UpdateItem& item, bool shownByEngine) override;
    void didReceiveUserAttention() override;
    void willFinishUpdateSession() override;
    bool holdsRelaunch() const override { return hold_.isHolding || heldInstall_; }

Q_SIGNALS:
    void changed();

private:
    void setState(State state);
    void dropHold();

    std::function<bool()> isFocusRunning_;
    std::function<AppInfo()> info_;
    UpdateFramework::Factory factory_;
    State state_;
    std::optional<QDateTime> lastCheck_;
    bool automaticallyChecks_ = false;
    std::unique_ptr<UpdateFramework> controller_;
    RelaunchHold hold_;
    std::function<void()> heldInstall_;
    // A phase that holds installs back has run since the last phase ended.
    bool heldPhaseRan_ = false;
};

} // namespace quillet
