#include "platform/main_schedule.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace quillet {

Schedule mainThreadSchedule()
{
    return [](Duration delay, Duration tolerance, std::function<void()> action) {
        const auto ms = std::max<double>(0, delay.toSeconds() * 1000);
        // Waits that may be late by a good part of themselves can share wakes.
        const auto type = tolerance.toSeconds() >= 0.25 ? Qt::CoarseTimer : Qt::PreciseTimer;
        QTimer::singleShot(std::chrono::milliseconds(std::llround(ms)), type, QCoreApplication::instance(),
            std::move(action));
    };
}

} // namespace quillet
