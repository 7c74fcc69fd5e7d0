/*
 * Mirrors a login item's status and problem and emits changed() when what it caches differs.
 * setOn() asks the item to switch, then reads it again rather than assuming the wish came true.
 */
#include "platform/launch_at_login.h"

#include "platform/log.h"

namespace quillet {

LaunchAtLogin::LaunchAtLogin(LoginItem& item, QObject* parent) : QObject(parent), item_(item)
{
    const LoginItem::Look look = item_.look();
    state_ = look.status;
    problem_ = look.problem;
}

void LaunchAtLogin::refresh()
{
    const LoginItem::Look look = item_.look();
    if (look.status == state_ && look.problem == problem_)
        return;
    state_ = look.status;
    problem_ = look.problem;
    emit changed();
}

void LaunchAtLogin::setOn(bool on)
{
    const auto done = on ? item_.registerItem() : item_.unregisterItem();
    std::optional<QString> message;
    if (!done) {
        message = done.error();
        qCCritical(Log::app(), "Launch at login failed: %s", qUtf8Printable(done.error()));
    }
    // A new or cleared error is told together with the fresh state in one signal; refresh() alone
    // could miss it, as it compares only status and problem.
    if (message != errorMessage_) {
        errorMessage_ = message;
        const LoginItem::Look look = item_.look();
        state_ = look.status;
        problem_ = look.problem;
        emit changed();
        return;
    }
    refresh();
}

} // namespace quillet
