// How long ago the user last pressed a key, anywhere on the desktop.
#pragma once

namespace quillet {

class InputIdleReading {
public:
    virtual ~InputIdleReading() = default;
    // Seconds since the last key press. A reader that cannot tell answers a
    // large finite value ("long ago"), never 0: a broken reader must not look
    // like a user who is typing.
    virtual double sinceTyping() const = 0;
};

} // namespace quillet
