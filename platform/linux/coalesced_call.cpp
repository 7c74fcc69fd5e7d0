/*
 * Posts a callback through the event loop, with a flag that folds repeated requests into one.
 */
#include "platform/linux/coalesced_call.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace quillet {

CoalescedCall::CoalescedCall(QObject* context, std::function<void()> call)
    : context_(context)
    , call_(std::move(call))
{
}

void CoalescedCall::ask()
{
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(context_, [this] {
        // Cleared before the call, so an ask() made inside it queues another run.
        queued_ = false;
        call_();
    }, Qt::QueuedConnection);
}

} // namespace quillet
