// One step of announcing phase ends, planned by AlertPlanner and carried out
// by Alerts.
#pragma once

#include <string>

#include "signals/phase_alert.h"

namespace quillet {

struct AlertAction {
    enum class Kind {
        schedule,  // alert: hand the banner over, due at its deadline
        notifyNow, // kind, chime, sound: post the banner now, with the chime when asked
        playChime, // sound
        cancel,    // withdraw the waiting banner
    };

    Kind action;
    PhaseAlert alert {AlertKind::focusDone, Duration::zero(), false, {}};

    static AlertAction schedule(PhaseAlert alert) { return {Kind::schedule, std::move(alert)}; }
    static AlertAction notifyNow(AlertKind kind, bool chime, std::string sound)
    {
        return {Kind::notifyNow, {kind, Duration::zero(), chime, std::move(sound)}};
    }
    static AlertAction playChime(std::string sound)
    {
        return {Kind::playChime, {AlertKind::focusDone, Duration::zero(), false, std::move(sound)}};
    }
    static AlertAction cancel() { return {Kind::cancel}; }

    bool operator==(const AlertAction&) const = default;

    // "schedule(focusDone, 1500.000s, chime true, quillet)", for tests.
    std::string toString() const;
};

} // namespace quillet
