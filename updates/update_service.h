// What the program asks of the software-update service.
#pragma once

#include "core/focus_event.h"

namespace quillet {

class UpdateService {
public:
    virtual ~UpdateService() = default;
    virtual void start() = 0;
    // Told after every batch of timer events: a focus may have ended, and an
    // install held back for it may run now.
    virtual void focusEnded(const FocusEvents& events) = 0;
    // The user asked to check now; false when there is nothing to check with.
    virtual bool checkForUpdates() = 0;
};

} // namespace quillet
