#include "updates/updater.h"

#include <algorithm>

#include "platform/log.h"

namespace quillet {

Updater::Updater(std::function<bool()> isFocusRunning, QObject* parent)
    : QObject(parent)
    , isFocusRunning_(std::move(isFocusRunning))
{
}

void Updater::start()
{
    if (started_)
        return;
    started_ = true;
    qCInfo(Log::updates()).noquote() << QStringLiteral("Updater stays off: %1").arg(QStringLiteral("no update framework on this system"));
}

void Updater::focusEnded(const FocusEvents& events)
{
    // Every batch comes here (starts, pauses, resumes); only the end of a
    // phase that ran while installs wait for it is worth a line.
    const bool phaseEnded = std::any_of(events.begin(), events.end(),
        [](const FocusEvent& event) { return event.kind == FocusEvent::Kind::phaseEnded; });
    if (phaseEnded && heldPhaseRan_) {
        heldPhaseRan_ = false;
        qCDebug(Log::updates()).noquote() << QStringLiteral("Updater: focus ended");
    }
    const bool running = isFocusRunning_ && isFocusRunning_();
    if (running)
        heldPhaseRan_ = true;
    if (!heldInstall_ || running)
        return;
    auto install = std::move(heldInstall_);
    heldInstall_ = nullptr;
    qCInfo(Log::updates()).noquote() << QStringLiteral("Focus is over: restarting for the update");
    setState({State::Kind::idle, {}});
    install();
}

bool Updater::checkForUpdates()
{
    qCDebug(Log::updates()).noquote() << QStringLiteral("Updater: check for updates");
    return hasController();
}

void Updater::holdInstall(std::string version, std::function<void()> install)
{
    heldInstall_ = std::move(install);
    setState({State::Kind::waitingForFocus, std::move(version)});
}

void Updater::setState(State state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    emit changed();
}

} // namespace quillet
