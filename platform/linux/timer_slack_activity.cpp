/*
 * Switches the calling thread's timer slack through prctl as activities begin and end.
 */
#include "platform/linux/timer_slack_activity.h"

#include <sys/prctl.h>

namespace quillet {

TimerSlackActivity::TimerSlackActivity() { setSlack(kRelaxedNanoseconds); }

TimerSlackActivity::~TimerSlackActivity() { setSlack(kTightNanoseconds); }

Activity::Token TimerSlackActivity::begin(const std::string& reason)
{
    (void)reason; // the kernel keeps no reason
    // Only the newest token is held: after begin gives 1 and then 2, end(1) does nothing and
    // end(2) relaxes the slack.
    held_ = ++next_;
    setSlack(kTightNanoseconds);
    return *held_;
}

void TimerSlackActivity::end(Token token)
{
    if (held_ != token)
        return;
    held_.reset();
    setSlack(kRelaxedNanoseconds);
}

std::uint64_t TimerSlackActivity::currentSlack()
{
    int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    // A failed call reads as 0.
    return slack < 0 ? 0 : std::uint64_t(slack);
}

void TimerSlackActivity::setSlack(std::uint64_t nanoseconds)
{
    prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(nanoseconds), 0, 0, 0);
}

} // namespace quillet
