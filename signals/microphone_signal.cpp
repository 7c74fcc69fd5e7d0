#include "signals/microphone_signal.h"

#include "platform/log.h"

namespace quillet {

void MicrophoneSignal::start()
{
    if (listening_)
        return;
    listening_ = true;
    qCDebug(Log::smartPause()).noquote() << QStringLiteral("Microphone signal: start");
}

void MicrophoneSignal::stop()
{
    listening_ = false;
    report(false);
}

void MicrophoneSignal::report(bool inUse)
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
