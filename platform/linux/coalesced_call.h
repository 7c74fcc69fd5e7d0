// One call from the event loop, however often it is asked for before it runs.
#pragma once

#include <functional>

class QObject;

namespace quillet {

class CoalescedCall {
public:
    // The call is dropped with `context`.
    CoalescedCall(QObject* context, std::function<void()> call);
    CoalescedCall(const CoalescedCall&) = delete;
    CoalescedCall& operator=(const CoalescedCall&) = delete;

    // Queues the call unless it waits already.
    void ask();

private:
    QObject* context_;
    std::function<void()> call_;
    bool queued_ = false;
};

} // namespace quillet
