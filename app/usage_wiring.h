// The live usage telemetry of the running program: its settings, the facts
// about the program and the machine, the state file and the HTTPS sender.
#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <utility>

#include "core/usage_counts.h"
#include "platform/app_info.h"
#include "platform/wake_timer.h"
#include "telemetry/usage_telemetry.h"

namespace quillet {

class AppModel;

namespace UsageWiring {

// The short version as reported: sanitised, "0" when nothing fit.
std::string shortVersion(const AppInfo& info);
// "quillet-linux/" and the short version.
std::string agent(const AppInfo& info);
// The key, when the host is "https://host[:port]"; else empty, so nothing
// piles up that could never be sent.
std::string collectingKey(const AppInfo& info);
// "12" from "12", "24.04" from "24.04.1"; sanitised.
std::string osVersion(const QString& productVersion);
// "de_DE" gives "de" and "DE"; "C" gives "C" and "".
std::pair<std::string, std::string> languageAndRegion(const QString& localeName);

UsageContext appContext(AppModel& model, const AppInfo& info, const QString& localeName);
UsageSettings appSettings(AppModel& model);

// The functions made here hold the model weakly: it owns the telemetry.
std::unique_ptr<UsageTelemetry> makeLive(AppModel& model, const AppInfo& info, std::unique_ptr<WakeTimer> wake);

} // namespace UsageWiring
} // namespace quillet
