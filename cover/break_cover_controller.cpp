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

void BreakCoverController::tryIt(ScreenEffect effect, std::optional<int>, bool)
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: try it %1").arg(Log::qstr(toString(effect)));
}

void BreakCoverController::handleFocusEvents(const FocusEvents& events, const FocusEngine& engine, bool uncovered)
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: focus events %1 (uncovered: %2)")
                                         .arg(events.size())
                                         .arg(Log::boolText(uncovered));
    const FocusPhase phase = engine.phase();
    breakDue_ = !uncovered && !engine.isDone() && (phase == FocusPhase::shortBreak || phase == FocusPhase::longBreak);
}

void BreakCoverController::callStarted()
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: call started");
}

void BreakCoverController::escapePressed()
{
    qCDebug(coverLog()).noquote() << QStringLiteral("Cover: Esc");
    if (endBreak_)
        endBreak_();
}

} // namespace quillet
