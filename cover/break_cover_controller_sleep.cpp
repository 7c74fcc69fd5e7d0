// Sleep, screens asleep, user switch and lock: the cover puts itself away
// and comes back after the wake when enough of the break is left.
#include "cover/break_cover_controller.h"

#include <QPointer>

#include "core/focus_phase.h"
#include "core/look_table.h"
#include "platform/log.h"

namespace quillet {

void BreakCoverController::startObservers()
{
    if (systemListening_ || !services_.systemEvents)
        return;
    sessionLocked_ = false;
    QPointer<BreakCoverController> self(this);
    systemListening_ = services_.systemEvents->listen([self](SystemEvents::Event event) {
        if (self)
            self->systemEvent(event);
    });
}

void BreakCoverController::removeObservers()
{
    if (systemListening_ && services_.systemEvents)
        services_.systemEvents->stopListening(*systemListening_);
    systemListening_.reset();
}

void BreakCoverController::systemEvent(SystemEvents::Event event)
{
    using Event = SystemEvents::Event;
    switch (event) {
    case Event::willSleep:
        putAway(QStringLiteral("Mac going to sleep"));
        return;
    case Event::screensSlept:
        putAway(QStringLiteral("screens asleep"));
        return;
    case Event::sessionResigned:
        putAway(QStringLiteral("user switched"));
        return;
    case Event::sessionLocked:
        // A locker's window is the screens asleep for us, even when it
        // leaves the X screen saver alone.
        sessionLocked_ = true;
        putAway(QStringLiteral("screens asleep"));
        return;
    case Event::sessionUnlocked:
        sessionLocked_ = false;
        returnAfterWake();
        return;
    case Event::didWake:
    case Event::screensWoke:
    case Event::sessionActive:
        returnAfterWake();
        return;
    }
}

void BreakCoverController::putAway(const QString& reason)
{
    if (!isShowing_ || isAsleep_ || isLeaving_)
        return;
    isAsleep_ = true;
    awaitsStage_ = false;
    rebuild_.cancel();
    stopCatching();
    unregisterEscape();
    screens_->removeAll();
    setCoverWordsShow(false);
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover put away: %1").arg(reason);
}

void BreakCoverController::returnAfterWake()
{
    if (!isShowing_ || !isAsleep_ || sessionLocked_)
        return;
    // A break that ended during the sleep is over before the engine is read;
    // its end may already have taken the cover away.
    if (services_.updateTimer)
        services_.updateTimer();
    if (!isShowing_ || !isAsleep_)
        return;
    const FocusEngine engine = services_.engine();
    const bool breakRunning = isBreak(engine.phase()) && !engine.isDone() && !engine.isPaused();
    const bool camera = services_.cameraInUse && services_.cameraInUse();
    const bool microphone = services_.microphoneInUse && services_.microphoneInUse();
    const double remaining = engine.remaining().toSeconds();
    if (!CoverRules::comesBackAfterWake(breakRunning, camera, microphone, remaining)) {
        hide(QStringLiteral("not back after sleep"));
        return;
    }
    isAsleep_ = false;
    rules_.returnAfterWake(now(), remaining);
    words_.setBreakEndsAt(CoverRules::breakEndsAt(std::nullopt, true, false, services_.clock->date(), remaining));
    putUpWindows(LookTable::standard().value(LookKnob::wakeFade), false, true, 0);
}

} // namespace quillet
