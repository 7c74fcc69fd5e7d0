// The one frame clock of the process for the notch drawings: every moving
// drawing (pulse, flame, glide, fades, companions) says when it next needs
// a frame, and a single timer wakes for the earliest of them. While nothing
// moves, nothing is armed. Time is wall-clock seconds since 2001-01-01 UTC,
// so every island and every preview shows the same phase.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace quillet {

class NotchFrameClock : public QObject {
    Q_OBJECT

public:
    class Client {
    public:
        // The time of the next frame this drawing needs; none while it
        // rests or cannot be seen.
        virtual std::optional<double> nextFrameAt(double now) = 0;
        virtual void onFrame(double now) = 0;

    protected:
        ~Client() = default;
    };

    using Now = std::function<double()>;

    // Seconds since 2001-01-01 UTC on the system's real-time clock.
    static double wallNow();

    explicit NotchFrameClock(Now now = &NotchFrameClock::wallNow, QObject* parent = nullptr);
    ~NotchFrameClock() override;

    double now() const { return now_(); }

    // Adding a client again only asks it anew.
    void add(Client* client);
    void remove(Client* client);
    bool has(const Client* client) const;
    // A client's needs changed: arm for the earliest frame anyone needs.
    void rearm();

    bool isArmed() const { return timer_.isActive(); }
    // When the timer will wake, if armed.
    std::optional<double> armedFor() const { return armedFor_; }
    // Runs the frames due now and arms again (the timer's own work; tests
    // with a hand-moved time call it directly).
    void tick();
    // How many times the clock woke (ticked) so far.
    int wakes() const { return wakes_; }

private:
    Now now_;
    QTimer timer_;
    std::vector<Client*> clients_;
    std::optional<double> armedFor_;
    bool ticking_ = false;
    int wakes_ = 0;
};

} // namespace quillet
