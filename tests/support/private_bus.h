// A D-Bus daemon of a test's own, in its throwaway home: the test machine has
// no system bus, no desktop portal and no keyring of ours. Stopped by its pid
// when the object goes.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace quillet::testing {

class PrivateBus {
public:
    // `activatesNothing`: only what the test starts runs on the bus (no
    // service files), so a missing service answers at once.
    explicit PrivateBus(bool activatesNothing = false);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isUp() const;
    const QString& address() const { return address_; }
    QDBusConnection connect(const QString& name) const;
    // Makes this the session bus of the process and of the programs it starts,
    // until the bus goes.
    void exportAsSessionBus() const;

private:
    QString address_;
    QProcess daemon_;
    mutable bool exported_ = false;
};

} // namespace quillet::testing
