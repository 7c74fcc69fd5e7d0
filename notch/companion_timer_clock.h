// The program's companion clock: the system's wall clock and one precise
// single-shot timer, shared by every island of the process.
#pragma once

#include <QTimer>

#include <memory>

#include "notch/companion_clock.h"

namespace quillet {

class CompanionTimerClock final : public CompanionClock {
public:
    CompanionTimerClock();
    // One per process while anyone holds it.
    static std::shared_ptr<CompanionTimerClock> shared();

    double now() const override;
    bool timerActive() const { return timer_.isActive(); }

protected:
    void arm(std::optional<double> at) override;

private:
    QTimer timer_;
    double target_ = 0;
};

} // namespace quillet
