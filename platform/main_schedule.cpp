#include "platform/main_schedule.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillet {

Schedule mainThreadSchedule()
{
    return [](Duration delay, Duration, std::function<void()> action) {
        // Never early: a waiter reads the clock when it wakes and must find
        // its delay passed. Coarse timers may fire a few percent early, so
        // every wait is a precise one, rounded up to the millisecond.
        const auto ms = std::max<std::int64_t>(0, std::int64_t(std::ceil(delay.toSeconds() * 1000)));
        QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, QCoreApplication::instance(),
            std::move(action));
    };
}

} // namespace quillet
