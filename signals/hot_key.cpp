#include "signals/hot_key.h"

#include "platform/log.h"

namespace quillet {

HotKey::~HotKey() { unregister(); }

void HotKey::registerKey(std::uint16_t keyCode, std::uint8_t modifiers)
{
    const HotKeyCombination wanted {keyCode, modifiers};
    if (combination_ == wanted)
        return;
    unregister();
    auto grabbed = system_.grab(wanted, [this] {
        if (onPress)
            onPress();
    });
    if (!grabbed) {
        qCDebug(Log::app()).noquote() << QStringLiteral("Hot key %1:%2 not registered: %3")
                                             .arg(keyCode)
                                             .arg(modifiers)
                                             .arg(Log::qstr(describe(grabbed.error())));
        return;
    }
    handle_ = *grabbed;
    combination_ = wanted;
}

void HotKey::unregister()
{
    if (!combination_)
        return;
    system_.release(handle_);
    combination_.reset();
    handle_ = 0;
}

} // namespace quillet
