// Where companions take their time from: wall-clock seconds since
// 2001-01-01 00:00 UTC, so every copy on every screen shows the same frame,
// and one wake at the earliest instant any subscriber needs a frame. With
// nothing subscribed nothing is armed. Main thread only.
#pragma once

#include <optional>
#include <vector>

namespace quillet {

class CompanionClock {
public:
    class Subscriber {
    public:
        // The instant after `now` at which this subscriber needs its next frame.
        virtual std::optional<double> nextFrameAt(double now) const = 0;
        virtual void onFrame(double now) = 0;

    protected:
        ~Subscriber() = default;
    };

    virtual ~CompanionClock() = default;
    virtual double now() const = 0;

    // Adds the subscriber (or, when it is in, asks it again for its next frame).
    void subscribe(Subscriber* subscriber);
    void unsubscribe(Subscriber* subscriber);
    bool isSubscribed(const Subscriber* subscriber) const;
    std::optional<double> armedAt() const { return armedAt_; }

protected:
    // Arms the one wake for `at`, or disarms it.
    virtual void arm(std::optional<double> at) = 0;
    // The wake came: frames for every subscriber due by `now`, then re-arms.
    void fire(double now);

private:
    struct Entry {
        Subscriber* subscriber;
        std::optional<double> due;
    };
    void rearm();
    std::vector<Entry> entries_;
    std::optional<double> armedAt_;
};

} // namespace quillet
