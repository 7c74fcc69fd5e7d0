#include "platform/linux/linux_hot_keys.h"

#include "platform/log.h"

namespace quillet {

Expected<int, HotKeyError> LinuxHotKeys::grab(HotKeyCombination combination, std::function<void()>)
{
    qCDebug(Log::app()).noquote()
        << QStringLiteral("Global hot keys are not available yet (%1:%2)").arg(combination.keyCode).arg(combination.modifiers);
    return unexpected(HotKeyError::notAvailable);
}

} // namespace quillet
