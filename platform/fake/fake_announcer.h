// Keeps what would have been spoken.
#pragma once

#include <QStringList>

#include "platform/announcer.h"

namespace quillet {

class FakeAnnouncer final : public Announcer {
public:
    void announce(const QString& text) override { spoken.append(text); }
    QStringList spoken;
};

} // namespace quillet
