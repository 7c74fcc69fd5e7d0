// The daily automatic check. It is due a day after the last verified feed on
// the wall clock, and waited for on the continuous clock, so time asleep
// counts and a machine that slept through the due time checks when it wakes.
#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

#include "core/duration.h"
#include "platform/wake_timer.h"

namespace quillet {

class UpdateSchedule {
public:
    static constexpr Duration kFirstDelay = Duration::seconds(60);
    static constexpr Duration kRetryDelay = Duration::seconds(3'600);
    static constexpr Duration kInterval = Duration::seconds(86'400);
    static constexpr Duration kTolerance = Duration::seconds(60);

    struct Hooks {
        std::function<QDateTime()> now; // the wall clock
        std::function<bool()> isOn;
        std::function<std::optional<QDateTime>()> lastCheck;
        // False while a check runs, or an install is on its way or held.
        std::function<bool()> mayCheck;
        std::function<void()> check;
    };

    // Arms the first wake, no sooner than kFirstDelay from now.
    UpdateSchedule(WakeTimer& wake, Hooks hooks);
    ~UpdateSchedule();
    UpdateSchedule(const UpdateSchedule&) = delete;
    UpdateSchedule& operator=(const UpdateSchedule&) = delete;

    // After the setting changed: armed for the due time, or cancelled.
    void rearm();
    // After any check (scheduled or asked for) ended; a failed one is tried
    // again kRetryDelay later.
    void checkFinished(bool failed);

    // How long until the check is due by the wall clock; zero when due.
    Duration untilDue() const;

private:
    void fired();

    WakeTimer& wake_;
    Hooks hooks_;
    // The continuous instant before which no scheduled check starts.
    Duration notBefore_;
};

} // namespace quillet
