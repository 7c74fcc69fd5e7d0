// The break cover's ways out: its global Esc hot key and the retry of a
// refusal, Esc heard by a cover window or clicked on the drawn key, the
// catching of clicks and keys with the keyboard kept on the main screen's
// window, the watchdog while catching, and the guard that takes the cover
// away when no way out has worked for 2 s.
#include "cover/break_cover_controller.h"

#include "platform/log.h"
#include "signals/hot_key.h"

namespace quillet {

void BreakCoverController::escPressed(const QString& reason)
{
    if (!isShowing_ || isLeaving_)
        return;
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: ended by %1").arg(reason);
    const std::uint64_t showing = showing_;
    // The timer decides; ending the break usually ends the cover through the director.
    if (services_.endBreak)
        services_.endBreak();
    if (isShowing_ && !isLeaving_ && showing_ == showing)
        end(false);
}

void BreakCoverController::revealEscape()
{
    if (!isShowing_ || isLeaving_)
        return;
    rules_.revealEscape(now());
    words_.setEscapeShown(true);
}

// From 3.5 s after the cover appears, Esc is the cover's on the whole
// screen: an Esc meant for another program ends the cover too (and, in a
// focus's lead-in, leaves the coming break uncovered).
void BreakCoverController::registerEscape(double at)
{
    if (!rules_.triesHotKey(at, escape_.hotKey.isRegistered()))
        return;
    if (escape_.hotKey.registerKey(HotKey::kEscapeKeyCode, 0))
        return;
    if (rules_.hotKeyRefused(at))
        qCWarning(Log::effects()).noquote() << QStringLiteral("Break cover: Esc hot key refused");
}

void BreakCoverController::unregisterEscape() { escape_.hotKey.unregister(); }

bool BreakCoverController::keepCatching(double at)
{
    if (!isCatching_)
        startCatching(at);
    else if (rules_.regrabsKeyboard(at, someWindowIsKey()))
        grabKeyboard(at);
    return checkWayOut(at);
}

void BreakCoverController::startCatching(double at)
{
    isCatching_ = true;
    for (std::size_t i = 0; i < screens_->windowCount(); ++i)
        screens_->setCatching(i, true);
    grabKeyboard(at);
    watchdog_.start();
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: taking clicks and keys");
}

void BreakCoverController::stopCatching()
{
    if (!isCatching_)
        return;
    isCatching_ = false;
    watchdog_.stop();
    for (std::size_t i = 0; i < screens_->windowCount(); ++i)
        screens_->setCatching(i, false);
}

void BreakCoverController::grabKeyboard(double at)
{
    rules_.keyboardGrabbed(at);
    const std::size_t count = screens_->windowCount();
    if (count == 0)
        return;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (screens_->isOnMainScreen(i)) {
            chosen = i;
            break;
        }
    }
    const auto grabbed = screens_->makeKey(chosen);
    // While another program holds the keyboard (an open menu, a screen
    // locker), the X server gives no key to our window and none to our
    // passive Esc grab either.
    keyboardHeldElsewhere_ = !grabbed
        && (grabbed.error() == KeyboardGrabError::alreadyGrabbed || grabbed.error() == KeyboardGrabError::frozen);
}

bool BreakCoverController::someWindowIsKey() const
{
    for (std::size_t i = 0; i < screens_->windowCount(); ++i)
        if (screens_->isKey(i))
            return true;
    return false;
}

bool BreakCoverController::checkWayOut(double at)
{
    const bool hotKeyWorks = escape_.hotKey.isRegistered() && !keyboardHeldElsewhere_;
    if (!rules_.noWayOut(at, hotKeyWorks || someWindowIsKey()))
        return false;
    qCCritical(Log::effects()).noquote()
        << QStringLiteral("Break cover: no way out worked for 2 s; leaving, the break carries on");
    if (isShowing_) {
        if (!isLeaving_) {
            stopCatching();
            unregisterEscape();
        }
        hide(QStringLiteral("at once"));
    }
    return true;
}

} // namespace quillet
