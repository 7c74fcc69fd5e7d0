/*
 * Keeps the device's state apart from the state last read from it. While started, a read copies
 * the first over the second and calls the handler if either flag differs.
 */
#include "platform/fake/fake_in_use_signal.h"

namespace quillet {

void FakeInUseSignal::start(std::function<void(bool inUse)> onChange)
{
    if (started_)
        return;
    ++starts;
    started_ = true;
    onChange_ = std::move(onChange);
    // Runs after the handler is stored, so a device already in use is reported from inside start.
    read();
}

void FakeInUseSignal::stop()
{
    if (!started_)
        return;
    ++stops;
    started_ = false;
    onChange_ = nullptr;
    // Cleared so that a restart reports a device still in use as a change.
    inUse_ = false;
    speechOnly_ = false;
}

void FakeInUseSignal::refresh()
{
    ++refreshes;
    if (started_)
        read();
}

void FakeInUseSignal::report(bool inUse, bool speechOnly)
{
    setQuietly(inUse, speechOnly);
    if (started_)
        read();
}

void FakeInUseSignal::read()
{
    const bool changed = deviceInUse_ != inUse_ || deviceSpeechOnly_ != speechOnly_;
    inUse_ = deviceInUse_;
    speechOnly_ = deviceSpeechOnly_;
    if (changed && onChange_) {
        // The handler may stop the signal; it must not see a half-read state.
        const auto handler = onChange_;
        handler(inUse_);
    }
}

} // namespace quillet
