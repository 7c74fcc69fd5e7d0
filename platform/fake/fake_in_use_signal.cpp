#include "platform/fake/fake_in_use_signal.h"

namespace quillet {

void FakeInUseSignal::start(std::function<void(bool inUse)> onChange)
{
    if (started_)
        return;
    ++starts;
    started_ = true;
    onChange_ = std::move(onChange);
}

void FakeInUseSignal::stop()
{
    if (!started_)
        return;
    ++stops;
    started_ = false;
    onChange_ = nullptr;
    inUse_ = false;
    speechOnly_ = false;
}

void FakeInUseSignal::report(bool inUse)
{
    const bool changed = inUse != inUse_;
    inUse_ = inUse;
    if (changed && started_ && onChange_)
        onChange_(inUse);
}

} // namespace quillet
