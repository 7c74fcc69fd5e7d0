// Whether the desktop starts the program when the user logs in, and the
// asking for it. Failures come back as short descriptions fit to show.
#pragma once

#include <QString>

#include "core/expected.h"

namespace quillet {

class LoginItem {
public:
    enum class Status { off, on, needsApproval };

    struct Look {
        Status status = Status::off;
        // Why an entry that is there cannot start the program; empty otherwise.
        QString problem;
    };

    virtual ~LoginItem() = default;
    // Read from the system each time.
    virtual Look look() const = 0;
    // Both are asked every time, also when already in the asked-for state.
    virtual Expected<Done, QString> registerItem() = 0;
    virtual Expected<Done, QString> unregisterItem() = 0;
};

} // namespace quillet
