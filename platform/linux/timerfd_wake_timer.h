// The wake on a timerfd of CLOCK_BOOTTIME, watched by the Qt event loop, so
// time asleep counts and nothing runs until the instant comes.
#pragma once

#include <QObject>

#include <memory>

#include "platform/wake_timer.h"

class QSocketNotifier;

namespace quillet {

class TimerfdWakeTimer final : public QObject, public WakeTimer {
    Q_OBJECT
public:
    explicit TimerfdWakeTimer(QObject* parent = nullptr);
    ~TimerfdWakeTimer() override;

    // False when the kernel gave no timerfd; the wake then never fires.
    bool isValid() const { return fd_ >= 0; }

    Duration now() const override;
    void arm(Duration at, Duration tolerance) override;
    void cancel() override;
    bool isArmed() const override { return armed_; }

    // Expirations read so far (for measuring idle cost).
    int fireCount() const { return fireCount_; }

private:
    void readExpiry();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool armed_ = false;
    int fireCount_ = 0;
};

} // namespace quillet
