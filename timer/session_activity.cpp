/*
 * Turns the engine's running state into at most one held activity token, which changes only when
 * that state differs from what is held.
 */
#include "timer/session_activity.h"

#include "core/focus_engine.h"
#include "platform/log.h"

namespace quillet {

SessionActivity::~SessionActivity()
{
    if (token_)
        activity_.end(*token_);
}

void SessionActivity::update(const FocusEngine& engine)
{
    const bool running = engine.isRunning();
    if (token_) {
        if (running)
            return;
        activity_.end(*token_);
        // Without the reset, isHeld() would stay true and the destructor would end the same token
        // again.
        token_.reset();
        qCInfo(Log::timer()).noquote() << QStringLiteral("App Nap %1").arg(QStringLiteral("allowed"));
        return;
    }
    if (!running)
        return;
    token_ = activity_.begin(kReason);
    qCInfo(Log::timer()).noquote() << QStringLiteral("App Nap %1").arg(QStringLiteral("held off"));
}

} // namespace quillet
