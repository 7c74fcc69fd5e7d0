#include "telemetry/usage_telemetry.h"

#include "platform/log.h"

namespace quillet {

namespace {

const QLoggingCategory& telemetryLog() { return Log::makeLogger("telemetry"); }

} // namespace

UsageTelemetry::UsageTelemetry(Preferences& preferences)
    : preferences_(preferences)
{
}

std::unique_ptr<UsageTelemetry> UsageTelemetry::makeLive(Preferences& preferences)
{
    return std::make_unique<UsageTelemetry>(preferences);
}

void UsageTelemetry::start()
{
    qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: start");
    if (started_)
        return;
    started_ = true;
    activate();
}

void UsageTelemetry::activate()
{
    qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: activate (collecting: %1)").arg(Log::boolText(canCollect()));
}

void UsageTelemetry::erase()
{
    escAt.reset();
    qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: erase");
}

void UsageTelemetry::countFocusRound() { qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: count focus round"); }

void UsageTelemetry::countBreakEnd(bool skipped)
{
    qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: count break end (skipped: %1)").arg(Log::boolText(skipped));
}

void UsageTelemetry::countEffect(ScreenEffect effect)
{
    qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: count effect %1").arg(Log::qstr(toString(effect)));
}

void UsageTelemetry::countFallback() { qCDebug(telemetryLog()).noquote() << QStringLiteral("Usage: count fallback"); }

void UsageTelemetry::rollOverDay() {}

void UsageTelemetry::refreshToday() {}

} // namespace quillet
