/*
 * Sits between the update engine and the rest of the program. start() creates the engine's
 * controller once the built-in settings pass, and copies its settings into members that changed()
 * announces. When the engine wants to relaunch during a focus, the install callback is stored
 * here, and focusEnded() runs it once no focus is running. A failed update cycle drops a stored
 * install, while the plain end of an update session leaves a waiting one alone.
 */
#include "updates/updater.h"

#include <QTimer>

#include <algorithm>

#include "platform/log.h"
#include "updates/update_rules.h"

namespace quillet {

// With a null factory, start() returns before it makes a controller, so checkForUpdates() stays
// false.
Updater::Updater(std::function<bool()> isFocusRunning, QObject* parent)
    : Updater(std::move(isFocusRunning), &AppInfo::current, nullptr, parent)
{
}

Updater::Updater(std::function<bool()> isFocusRunning, std::function<AppInfo()> info,
    UpdateFramework::Factory factory, QObject* parent)
    : QObject(parent)
    , isFocusRunning_(std::move(isFocusRunning))
    , info_(std::move(info))
    , factory_(std::move(factory))
{
}

Updater::~Updater() = default;

void Updater::start()
{
    // Only a successful start sets controller_, so a start that stopped early can be tried again,
    // while a second one after success does nothing.
    if (controller_)
        return;
    qCDebug(Log::updates()).noquote() << QStringLiteral("quillet.direct-only:updater");
    const AppInfo info = info_ ? info_() : AppInfo {};
    if (const auto reason = UpdateRules::skipReason(info.updateFeed, info.updatePublicKey)) {
        qCInfo(Log::updates()).noquote() << QStringLiteral("Updater stays off: %1").arg(QString::fromLatin1(UpdateRules::name(*reason)));
        return;
    }
    if (!factory_)
        return;
    // The key can be dereferenced without a check because skipReason() has just decoded the same
    // text.
    controller_ = factory_(*this, info, *UpdateRules::publicKey(info.updatePublicKey));
    if (!controller_)
        return;
    // The engine's stored setting wins over a value set here before the start.
    if (automaticallyChecks_ != controller_->automaticallyChecks()) {
        automaticallyChecks_ = controller_->automaticallyChecks();
        emit changed();
    }
    if (lastCheck_ != controller_->lastCheck()) {
        lastCheck_ = controller_->lastCheck();
        emit changed();
    }
    setState({State::Kind::idle, {}});
    qCInfo(Log::updates()).noquote() << QStringLiteral("Updater started");
}

void Updater::setAutomaticallyChecks(bool on)
{
    if (on != automaticallyChecks_) {
        automaticallyChecks_ = on;
        emit changed();
    }
    // Compared with the engine itself, not with the mirror above, so an engine that is out of step
    // is corrected even when the mirror already matches.
    if (controller_ && controller_->automaticallyChecks() != on)
        controller_->setAutomaticallyChecks(on);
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
    // Asked after the test above, so a batch that ends one phase and starts another first reports
    // the old one and then marks the new one.
    const bool running = isFocusRunning_ && isFocusRunning_();
    if (running)
        heldPhaseRan_ = true;
    if (!hold_.isHolding || running)
        return;
    hold_.isHolding = false;
    if (!heldInstall_)
        return;
    auto install = std::move(heldInstall_);
    // A moved-from std::function may still hold something; clearing it makes hasHeldInstall() and
    // holdsRelaunch() false before setState() tells the listeners.
    heldInstall_ = nullptr;
    setState({State::Kind::idle, {}});
    qCInfo(Log::updates()).noquote() << QStringLiteral("Focus is over: restarting for the update");
    // The rest of this timer batch (its counts and saves) comes first; the
    // relaunch quits the program.
    QTimer::singleShot(0, this, std::move(install));
}

bool Updater::checkForUpdates()
{
    if (!controller_)
        return false;
    controller_->checkForUpdates();
    return true;
}

// A second call replaces the install held before. The hold is set before setState(), so a listener
// on changed() already sees it.
void Updater::holdInstall(std::string version, std::function<void()> install)
{
    hold_.isHolding = true;
    heldInstall_ = std::move(install);
    setState({State::Kind::waitingForFocus, std::move(version)});
}

std::optional<std::string> Updater::feedUrlString()
{
    // The address start() checked: a line break left by a build script
    // would make every request fail.
    const AppInfo info = info_ ? info_() : AppInfo {};
    if (!info.updateFeed)
        return std::nullopt;
    return UpdateRules::trimmed(*info.updateFeed);
}

// On false the install callback is dropped unused and the engine goes on by itself. On true it is
// kept here until focusEnded() runs it or dropHold() discards it.
bool Updater::shouldPostponeRelaunch(const UpdateItem& item, std::function<void()> install)
{
    if (!isFocusRunning_ || !isFocusRunning_())
        return false;
    holdInstall(item.version, std::move(install));
    qCInfo(Log::updates()).noquote() << QStringLiteral("Update is ready; waiting for the focus to end");
    return true;
}

void Updater::didFinishUpdateCycle(const std::optional<UpdateError>& error)
{
    // The engine may report before start() has stored the controller, so null is allowed for.
    const auto checked = controller_ ? controller_->lastCheck() : std::nullopt;
    if (checked != lastCheck_) {
        lastCheck_ = checked;
        emit changed();
    }
    // Finding no update is a normal end, not a failure, so like success it leaves a held install
    // in place.
    if (!error || error->kind == UpdateError::Kind::noUpdate)
        return;
    dropHold();
    if (state_.kind == State::Kind::waitingForFocus)
        setState({State::Kind::idle, {}});
}

void Updater::willShowUpdate(const UpdateItem& item, bool shownByEngine)
{
    if (shownByEngine)
        return;
    setState({State::Kind::available, item.version});
    qCInfo(Log::updates()).noquote() << QStringLiteral("An update waits: %1").arg(QString::fromStdString(item.version));
}

void Updater::didReceiveUserAttention()
{
    // Only the reminder is cleared; an install waiting for the focus keeps its state.
    if (state_.kind == State::Kind::available)
        setState({State::Kind::idle, {}});
}

void Updater::willFinishUpdateSession()
{
    // The session may end while its install is still held. Dropping the hold here would lose the
    // relaunch that focusEnded() is to run.
    if (state_.kind == State::Kind::waitingForFocus)
        return;
    dropHold();
    if (state_.kind == State::Kind::available)
        setState({State::Kind::idle, {}});
}

void Updater::dropHold()
{
    hold_.isHolding = false;
    heldInstall_ = nullptr;
}

void Updater::setState(State state)
{
    // The version is compared too, so going from available 1.2 to available 1.3 still emits
    // changed(), while repeating the same state does not.
    if (state == state_)
        return;
    state_ = std::move(state);
    emit changed();
}

} // namespace quillet
