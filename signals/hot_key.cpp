/*
 * Keeps one system grab and the stored combination in step: a set combination_ is the sign that
 * handle_ names a grab still to be released. Registering gives up the old grab before asking for
 * the new one, and the system's callback leads through pressed to onPress.
 */
#include "signals/hot_key.h"

#include "platform/log.h"

namespace quillet {

HotKey::~HotKey() { unregister(); }

bool HotKey::registerKey(std::uint16_t keyCode, std::uint8_t modifiers)
{
    const HotKeyCombination wanted {keyCode, modifiers};
    if (combination_ == wanted)
        return true;
    unregister();
    // The callback captures this, so the grab must not outlive the object; the destructor's
    // unregister sees to that.
    auto grabbed = system_.grab(wanted, [this] { pressed(); });
    if (!grabbed) {
        if (grabbed.error() == HotKeyError::notAvailable) {
            qCWarning(Log::effects()).noquote() << QStringLiteral("%1: couldn't install the hot key handler (%2)")
                                                       .arg(Log::qstr(name_))
                                                       .arg(statusOf(grabbed.error()));
        } else {
            qCWarning(Log::effects()).noquote() << QStringLiteral("%1: macOS refused the hot key (%2)")
                                                       .arg(Log::qstr(name_))
                                                       .arg(statusOf(grabbed.error()));
        }
        return false;
    }
    handle_ = *grabbed;
    combination_ = wanted;
    return true;
}

void HotKey::unregister()
{
    // Lets the destructor run after an explicit unregister, and the first registration run with
    // nothing held, without releasing a handle that names no grab.
    if (!combination_)
        return;
    system_.release(handle_);
    combination_.reset();
    handle_ = 0;
}

void HotKey::pressed()
{
    qCInfo(Log::effects()).noquote() << QStringLiteral("%1: the key press arrived").arg(Log::qstr(name_));
    if (onPress)
        onPress();
}

} // namespace quillet
