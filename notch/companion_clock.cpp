/*
 * Keeps one entry per subscriber with the instant it next needs a frame, and holds a single wake
 * at the smallest of these. Whatever changes the entries ends in rearm(), which calls arm() only
 * when that smallest instant is a different one.
 */
#include "notch/companion_clock.h"

#include <algorithm>

namespace quillet {

void CompanionClock::subscribe(Subscriber* subscriber)
{
    const std::optional<double> due = subscriber->nextFrameAt(now());
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.subscriber == subscriber; });
    if (found != entries_.end())
        found->due = due;
    else
        entries_.push_back({subscriber, due});
    rearm();
}

void CompanionClock::unsubscribe(Subscriber* subscriber)
{
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return e.subscriber == subscriber; });
    if (entries_.size() != before)
        rearm();
}

bool CompanionClock::isSubscribed(const Subscriber* subscriber) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.subscriber == subscriber; });
}

void CompanionClock::fire(double now)
{
    // A frame may unsubscribe anyone, so take the due ones first.
    std::vector<Subscriber*> due;
    for (const Entry& e : entries_)
        if (e.due && *e.due <= now)
            due.push_back(e.subscriber);
    for (Subscriber* s : due) {
        auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.subscriber == s; });
        // An earlier frame of this round may have unsubscribed this one and its object may be
        // gone, so the pointer is only compared until the entry is found.
        if (found == entries_.end())
            continue;
        // Stored before onFrame() runs, because a frame may subscribe or unsubscribe and so move
        // or erase the entry that `found` points to.
        found->due = s->nextFrameAt(now);
        s->onFrame(now);
    }
    rearm();
}

void CompanionClock::rearm()
{
    std::optional<double> earliest;
    for (const Entry& e : entries_)
        if (e.due && (!earliest || *e.due < *earliest))
            earliest = e.due;
    // Two empty values compare equal as well, so an idle clock is not disarmed again.
    if (earliest == armedAt_)
        return;
    armedAt_ = earliest;
    arm(earliest);
}

} // namespace quillet
