/*
 * Starts xcompmgr with the display's environment and, if it started within five seconds,
 * terminates it and waits for its end in the destructor.
 */
#include "tests/support/display_compositor.h"

#include "tests/support/private_display.h"

namespace quillet::testing {

DisplayCompositor::DisplayCompositor(const PrivateDisplay& display)
{
    process_.setProcessEnvironment(display.environment());
    process_.start(QStringLiteral("xcompmgr"), {});
    up_ = process_.waitForStarted(5000);
}

DisplayCompositor::~DisplayCompositor()
{
    if (!up_)
        return;
    process_.terminate();
    process_.waitForFinished(5000);
}

} // namespace quillet::testing
