// A wake timer on a hand-moved clock; a test fires it.
#pragma once

#include <optional>
#include <vector>

#include "platform/wake_timer.h"

namespace quillet {

class FakeWakeTimer final : public WakeTimer {
public:
    struct Arming {
        Duration at;
        Duration delay; // at minus now() when armed
        Duration tolerance;
    };

    Duration now() const override { return now_; }
    void arm(Duration at, Duration tolerance) override;
    void cancel() override;
    bool isArmed() const override { return armed_.has_value(); }

    void setNow(Duration now) { now_ = now; }
    void advance(Duration by) { now_ += by; }

    // The pending wake, if any.
    const std::optional<Arming>& armed() const { return armed_; }
    // Every arming, in order.
    const std::vector<Arming>& armings() const { return armings_; }
    int cancelCount() const { return cancelCount_; }

    // Fires the pending wake (whether due or not); false when none is armed.
    bool fire();
    // Fires the pending wake only when now() has reached it.
    bool fireIfDue();

private:
    Duration now_;
    std::optional<Arming> armed_;
    std::vector<Arming> armings_;
    int cancelCount_ = 0;
};

} // namespace quillet
