#include "app/intro_controller.h"

#include "platform/log.h"

namespace quillet {

IntroStandIn::IntroStandIn(bool opensOnEffects, std::optional<IntroReturn> returning, std::function<void()> onClose)
    : opensOnEffects_(opensOnEffects), returning_(returning), onClose_(std::move(onClose))
{
}

void IntroStandIn::start()
{
    ++starts_;
    qCInfo(Log::app()).noquote() << QStringLiteral("Intro shown at %1").arg(QLatin1String(firstStep()));
}

void IntroStandIn::show() { ++shows_; }

void IntroStandIn::finish()
{
    // The closing action may destroy this object; nothing of it is used after.
    if (auto onClose = std::exchange(onClose_, {}))
        onClose();
}

} // namespace quillet
