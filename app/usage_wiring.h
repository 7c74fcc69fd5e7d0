// The live usage telemetry of the running program: its settings, the facts
// about the program and the machine, the state file and the HTTPS sender.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <string>
#include <utility>

#include "core/focus_clock.h"
#include "core/task.h"
#include "core/usage_counts.h"
#include "platform/app_info.h"
#include "platform/login_item.h"
#include "platform/wake_timer.h"
#include "telemetry/usage_telemetry.h"

namespace quillet {

class BreakModes;
class Preferences;
class ScreenRecordingAccess;
class Screens;

namespace UsageWiring {

// What the live telemetry reads of the program. Everything here outlives the
// telemetry: the model made it before the telemetry and takes it apart after.
struct Sources {
    QSettings& defaults;
    Preferences& preferences;
    BreakModes& modes;
    ScreenRecordingAccess& screenRecording;
    Screens& screens;
    FocusClockPtr clock;
    Schedule schedule;
    // None: open at login reads as off.
    const LoginItem* loginItem = nullptr;
};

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

UsageContext appContext(const Sources& sources, const AppInfo& info, const QString& localeName);
UsageSettings appSettings(const Sources& sources);

std::unique_ptr<UsageTelemetry> makeLive(const Sources& sources, const AppInfo& info, std::unique_ptr<WakeTimer> wake);

} // namespace UsageWiring
} // namespace quillet
