// Key idle time set by hand.
#pragma once

#include "platform/input_idle.h"

namespace quillet {

class FakeInputIdle final : public InputIdleReading {
public:
    explicit FakeInputIdle(double seconds = 1000) : seconds_(seconds) {}
    double sinceTyping() const override { return seconds_; }
    void set(double seconds) { seconds_ = seconds; }

private:
    double seconds_;
};

} // namespace quillet
