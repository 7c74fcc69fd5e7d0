// Announcements through the accessibility bridge (AT-SPI on Linux): an alert
// event on an off-screen text object carrying the words, which screen
// readers such as Orca speak. Nothing is said when no screen reader listens.
#pragma once

#include <QAccessible>
#include <QObject>

#include "platform/announcer.h"

namespace quillet {

class AccessibleAnnouncer final : public QObject, public Announcer {
    Q_OBJECT

public:
    explicit AccessibleAnnouncer(QObject* parent = nullptr);
    ~AccessibleAnnouncer() override;

    void announce(const QString& text) override;

private:
    class Label;
    Label* label_;
    QAccessible::Id id_;
};

} // namespace quillet
