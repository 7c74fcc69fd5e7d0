// How long ago the user last typed, clicked or touched any input, anywhere on
// the desktop.
#pragma once

#include "core/duration.h"

namespace quillet {

class InputIdleReading {
public:
    virtual ~InputIdleReading() = default;
    // Time since the last key press / mouse button press or drag / any input.
    // A reader that cannot tell answers a long time ("long ago") for typing
    // and clicking, never 0, so that a broken reader holds nothing back; for
    // any input it answers 0, so that it never makes a busy user look away.
    virtual Duration sinceTyping() const = 0;
    virtual Duration sinceClicking() const = 0;
    virtual Duration sinceAnyInput() const = 0;
};

} // namespace quillet
