// What the program tells the usage telemetry.
#pragma once

#include "core/screen_effect.h"

namespace quillet {

class UsageReporter {
public:
    virtual ~UsageReporter() = default;

    virtual bool canCollect() const = 0;
    virtual void start() = 0;
    virtual void activate() = 0;
    virtual void erase() = 0;
    virtual void countFocusRound() = 0;
    virtual void countBreakEnd(bool skipped) = 0;
    virtual void countEffect(ScreenEffect effect) = 0;
    virtual void countFallback() = 0;
};

} // namespace quillet
