/*
 * Runs the Qt event loop in short slices until a condition holds or a set time has passed.
 */
#include "tests/support/wait_for.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace quillet::testing {

bool becomes(const std::function<bool()>& condition, int limitMs)
{
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a limit of 0.
    for (QDeadlineTimer deadline(limitMs); !condition();) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Lets other processes and threads answer without spinning.
        QThread::msleep(2);
    }
    return true;
}

void runEventsFor(int ms)
{
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace quillet::testing
