#include "cover/break_cover_controller.h"

#include "platform/log.h"

namespace quillet {

namespace {

const QLoggingCategory& coverLog() { return Log::makeLogger("cover"); }

} // namespace

BreakCoverController::BreakCoverController(std::function<void()> endBreak, std::function<void()> yieldToBreakCover)
    : endBreak_(std::move(endBreak))
    , yieldToBreakCover_(std::move(yieldToBreakCover))
{
}

void BreakCoverController::show(const EffectDue& due)
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: show %1 (random: %2)")
                                         .arg(Log::qstr(due.name()))
                                         .arg(Log::boolText(due.fromRandom));
    due_ = due;
}

void BreakCoverController::end(bool atOnce)
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: end (at once: %1)").arg(Log::boolText(atOnce));
    due_.reset();
}

bool BreakCoverController::tryOut(ScreenEffect effect, std::optional<std::uint32_t>, bool)
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: try out %1").arg(Log::qstr(toString(effect)));
    return false;
}

void BreakCoverController::escapePressed()
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: Esc");
    if (endBreak_)
        endBreak_();
}

} // namespace quillet
