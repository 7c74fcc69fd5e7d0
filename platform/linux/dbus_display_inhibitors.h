// Whether another program keeps the display awake, on Linux: an idle
// inhibitor held with systemd-logind ("idle" in what it blocks, by another
// process), one the GNOME session knows of, or one the freedesktop power
// manager of Plasma or Xfce holds (where programs that call
// org.freedesktop.ScreenSaver's Inhibit end up on those desktops). All are
// read with asynchronous calls with short time-outs, again when a source
// reports a change and whenever asked; the answer is the cached result of
// the last read. A bus or service that is missing answers "no"; the power
// manager is never started just to be asked. We hold no such inhibitor
// ourselves, so the power manager's answer is always somebody else's.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <cstdint>

#include "platform/display_inhibitors.h"

namespace quillet {

class DbusDisplayInhibitors final : public QObject, public DisplayInhibitors {
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 500;
    // The session manager's flag for "the session must not be marked idle".
    static constexpr std::uint32_t kInhibitIdle = 8;

    explicit DbusDisplayInhibitors(QDBusConnection systemBus = QDBusConnection::systemBus(),
        QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    bool othersKeepDisplayAwake() const override { return logindSays_ || sessionSays_ || powerManagerSays_; }
    void reread() override;

    // Reads finished so far (for tests).
    int readsDone() const { return readsDone_; }

private Q_SLOTS:
    void changed();
    void powerManagerChanged(bool hasInhibit);

private:
    void readLogind();
    void readSession();
    void readPowerManager();
    void finished();

    QDBusConnection system_;
    QDBusConnection session_;
    bool logindSays_ = false;
    bool sessionSays_ = false;
    bool powerManagerSays_ = false;
    int pending_ = 0;
    bool again_ = false;
    int readsDone_ = 0;
};

} // namespace quillet
