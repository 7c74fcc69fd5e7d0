/*
 * Clients are asked for their next frame time and one single-shot timer is set to the earliest
 * answer. When it fires, tick() runs the clients that are due and arms again, so the loop ends by
 * itself once no client wants a frame.
 */
#include "notch/notch_frame_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillet {

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr double kReferenceDate = 978307200;
// Frames due this close together run in the same wake.
constexpr double kSlack = 0.002;

} // namespace

double NotchFrameClock::wallNow()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() - kReferenceDate;
}

// A precise timer is needed because Qt's default coarse one may be some percent off.
NotchFrameClock::NotchFrameClock(Now now, QObject* parent) : QObject(parent), now_(std::move(now))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &NotchFrameClock::tick);
}

NotchFrameClock::~NotchFrameClock() = default;

// The pointer is kept but not owned, so a client must be removed before it is destroyed. Null is
// not stored.
void NotchFrameClock::add(Client* client)
{
    if (client && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
    rearm();
}

void NotchFrameClock::remove(Client* client)
{
    std::erase(clients_, client);
    rearm();
}

bool NotchFrameClock::has(const Client* client) const
{
    return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

void NotchFrameClock::rearm()
{
    if (ticking_)
        return; // the tick arms once its frames ran
    const double now = now_();
    std::optional<double> earliest;
    for (Client* client : clients_) {
        const std::optional<double> at = client->nextFrameAt(now);
        if (at && std::isfinite(*at) && (!earliest || *at < *earliest))
            earliest = *at;
    }
    armedFor_ = earliest;
    if (!earliest) {
        timer_.stop();
        return;
    }
    const double wait = std::max(*earliest - now, 0.0);
    // Rounded up so the wake does not come early: 0.0163 s becomes 17 ms. The cap of an hour keeps
    // the value within int; a wake with nothing due simply arms again.
    timer_.start(int(std::min(std::ceil(wait * 1000), 3600.0 * 1000)));
}

void NotchFrameClock::tick()
{
    ticking_ = true;
    ++wakes_;
    const double now = now_();
    // A client may remove itself or another during its frame.
    const std::vector<Client*> due = clients_;
    // Clients added during this loop are not in the copy and are first asked by the rearm() at the
    // end.
    for (Client* client : due) {
        if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
            continue;
        const std::optional<double> at = client->nextFrameAt(now);
        if (at && *at <= now + kSlack)
            client->onFrame(now);
    }
    ticking_ = false;
    rearm();
}

} // namespace quillet
