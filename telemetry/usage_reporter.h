// What the program tells the usage telemetry.
#pragma once

#include "core/screen_effect.h"
#include "core/usage_counts.h"
#include "core/usage_event.h"

namespace quillet {

class UsageReporter {
public:
    virtual ~UsageReporter() = default;

    // Sharing on, the usage notice shown and a project key given.
    virtual bool canCollect() const = 0;
    virtual void start() = 0;
    virtual void activate() = 0;
    virtual void erase() = 0;
    virtual bool isOn() const = 0;
    virtual void setIsOn(bool on) = 0;
    virtual void record(const UsageEvent& event) = 0;
    virtual UsageSettings settings() const = 0;
    virtual void countFocusRound() = 0;
    virtual void countBreakEnd(bool skipped) = 0;
    virtual void countEffect(ScreenEffect effect) = 0;
    virtual void countFallback() = 0;
};

} // namespace quillet
