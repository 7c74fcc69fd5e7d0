#include "updates/updater.h"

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

void Updater::focusEnded()
{
    qCDebug(Log::updates()).noquote() << QStringLiteral("Updater: focus ended");
    if (!heldInstall_ || (isFocusRunning_ && isFocusRunning_()))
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
