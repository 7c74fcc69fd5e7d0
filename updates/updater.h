// The update service. No update framework on this system yet: start() logs
// why it stays off, and the state stays notRunning.
#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "updates/update_service.h"

namespace quillet {

class Updater : public QObject, public UpdateService {
    Q_OBJECT

public:
    struct State {
        enum class Kind { available, waitingForFocus, notRunning, idle };
        Kind kind = Kind::notRunning;
        std::string version; // available and waitingForFocus
        bool operator==(const State&) const = default;
    };

    // `isFocusRunning` is asked whenever an install would restart the program.
    explicit Updater(std::function<bool()> isFocusRunning, QObject* parent = nullptr);

    void start() override;
    void focusEnded(const FocusEvents& events) override;
    bool checkForUpdates() override;

    const State& state() const { return state_; }
    // The framework's controller exists once it started.
    bool hasController() const { return false; }

    // An install found while a focus ran; it waits for focusEnded().
    void holdInstall(std::string version, std::function<void()> install);

Q_SIGNALS:
    void changed();

private:
    void setState(State state);

    std::function<bool()> isFocusRunning_;
    State state_;
    bool started_ = false;
    // A phase that holds installs back has run since the last phase ended.
    bool heldPhaseRan_ = false;
    std::function<void()> heldInstall_;
};

} // namespace quillet
