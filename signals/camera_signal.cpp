#include "signals/camera_signal.h"

#include "platform/log.h"

namespace quillet {

void CameraSignal::start()
{
    if (listening_)
        return;
    listening_ = true;
    qCDebug(Log::smartPause()).noquote() << QStringLiteral("Camera signal: start");
}

void CameraSignal::stop()
{
    listening_ = false;
    report(false);
}

void CameraSignal::report(bool inUse)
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
