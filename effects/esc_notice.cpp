#include "effects/esc_notice.h"

#include "platform/log.h"

namespace quillet {

void EscNotice::show()
{
    shown_ = true;
    qCDebug(Log::effects()).noquote() << QStringLiteral("Esc notice: show");
}

void EscNotice::hide(bool animated)
{
    shown_ = false;
    qCDebug(Log::effects()).noquote() << QStringLiteral("Esc notice: hide (animated: %1)").arg(Log::boolText(animated));
}

} // namespace quillet
