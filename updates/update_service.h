// What the program asks of the software-update service.
#pragma once

namespace quillet {

class UpdateService {
public:
    virtual ~UpdateService() = default;
    virtual void start() = 0;
    // A focus may have ended: an install held back for it may run now.
    virtual void focusEnded() = 0;
    // The user asked to check now; false when there is nothing to check with.
    virtual bool checkForUpdates() = 0;
};

} // namespace quillet
