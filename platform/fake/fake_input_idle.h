// Idle times set by hand.
#pragma once

#include "platform/input_idle.h"

namespace quillet {

// Holds three separate idle times and hands each back unchanged: no clock runs here, so a value
// stays until a setter replaces it. Built without an argument, all three start at 1000 seconds.
class FakeInputIdle final : public InputIdleReading {
public:
    explicit FakeInputIdle(Duration all = Duration::seconds(1000)) : typing_(all), clicking_(all), any_(all) {}
    Duration sinceTyping() const override { return typing_; }
    Duration sinceClicking() const override { return clicking_; }
    Duration sinceAnyInput() const override { return any_; }

    // All three at once.
    void set(Duration all) { typing_ = clicking_ = any_ = all; }
    void setTyping(Duration d) { typing_ = d; }
    void setClicking(Duration d) { clicking_ = d; }
    void setAnyInput(Duration d) { any_ = d; }

private:
    Duration typing_;
    Duration clicking_;
    Duration any_;
};

} // namespace quillet
