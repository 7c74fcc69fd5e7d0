/*
 * Holds one in-use flag and passes on only its changes; a report of use counts only between start
 * and stop.
 */
#include "signals/in_use_signal.h"

#include "platform/log.h"

namespace quillet {

void InUseSignal::start()
{
    if (listening_)
        return;
    listening_ = true;
    qCDebug(Log::smartPause()).noquote() << QStringLiteral("%1 signal: start").arg(QLatin1String(name_));
}

void InUseSignal::stop()
{
    listening_ = false;
    // A false report passes even with listening_ cleared, so the listener hears the use end.
    report(false);
}

void InUseSignal::report(bool inUse)
{
    if (inUse && !listening_)
        return;
    if (inUse == inUse_)
        return;
    inUse_ = inUse;
    if (onChange)
        onChange(inUse_);
}

} // namespace quillet
