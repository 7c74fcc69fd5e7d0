#include "effects/power_monitor.h"

#include "platform/log.h"

namespace quillet {

namespace {

const char* name(PowerMonitor::ThermalState state)
{
    using T = PowerMonitor::ThermalState;
    switch (state) {
    case T::nominal: return "nominal";
    case T::fair: return "fair";
    case T::serious: return "serious";
    case T::critical: return "critical";
    }
    return "nominal";
}

const char* name(PowerMonitor::PowerSource source)
{
    using S = PowerMonitor::PowerSource;
    switch (source) {
    case S::unknown: return "unknown";
    case S::mains: return "mains";
    case S::battery: return "battery";
    }
    return "unknown";
}

} // namespace

std::string PowerMonitor::Conditions::description() const
{
    return std::string("thermal: ") + name(thermal) + ", low power: " + (lowPowerMode ? "true" : "false")
        + ", source: " + name(source);
}

PowerMonitor::PowerMonitor(QObject* parent)
    : QObject(parent)
{
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Power conditions at launch: %1").arg(QString::fromStdString(conditions_.description()));
}

} // namespace quillet
