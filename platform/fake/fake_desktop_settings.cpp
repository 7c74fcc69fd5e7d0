/*
 * Answers reads from one stored value and counts them; a change announcement carries no value, so
 * listeners must read again.
 */
#include "platform/fake/fake_desktop_settings.h"

namespace quillet {

DisplayOptions FakeDesktopSettings::read()
{
    ++reads_;
    return options_;
}

void FakeDesktopSettings::setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

void FakeDesktopSettings::announceChange()
{
    if (onChange_)
        onChange_();
}

} // namespace quillet
