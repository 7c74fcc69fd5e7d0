// What the Sound, Stats, About and Telemetry panes and the chime page use of
// the program above the settings folder. Empty members make the panes show
// what they can without them.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/app_command.h"
#include "core/focus_clock.h"
#include "settings/usage_sharing.h"
#include "signals/notification_access.h"

namespace quillet {

class Chime;
class Stats;

struct PaneServices {
    std::function<void(const AppCommand&)> perform;
    Chime* chime = nullptr;
    // Runs the chime pictures' playheads; without it they stand still.
    FocusClockPtr clock;
    Stats* stats = nullptr;

    std::function<NotificationAccess()> notificationAccess;
    // Asks again; the answer comes later through the watcher.
    std::function<void()> refreshNotificationAccess;
    // Calls `changed` on every change of the access while `receiver` lives.
    std::function<void(QObject* receiver, std::function<void()> changed)> watchNotificationAccess;

    // The locale of the figures and weekday names; the system's when empty.
    std::function<QLocale()> locale;

    // Every setting and the break-reminder lengths back to their defaults.
    std::function<void()> resetSettings;
    // The edition's help links; the pane owns what it returns.
    std::function<QWidget*()> makeAboutRows;
    QUrl privacyPolicy;
    // The build number; empty shows an em dash.
    QString build;

    // None while no live telemetry collects: the Telemetry pane is then empty.
    std::optional<UsageSharing> usage;
};

} // namespace quillet
