// Spoken announcements for screen-reader users.
#pragma once

#include <QString>

namespace quillet {

class Announcer {
public:
    virtual ~Announcer() = default;
    // A polite announcement: it does not interrupt what is being read.
    virtual void announce(const QString& text) = 0;
};

} // namespace quillet
