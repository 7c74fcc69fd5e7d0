#include "app/usage_wiring.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QSysInfo>

#include "app/break_modes.h"
#include "effects/screen_recording_access.h"
#include "platform/screens.h"
#include "preferences/preferences.h"
#include "core/usage_text.h"
#include "platform/linux/timerfd_wake_timer.h"
#include "telemetry/usage_batch_sender.h"
#include "timer/data_folder.h"
#include "timer/system_calendar.h"

namespace quillet::UsageWiring {

std::string shortVersion(const AppInfo& info)
{
    const std::string version = sanitizeUsageText(info.shortVersion);
    return version.empty() ? "0" : version;
}

std::string agent(const AppInfo& info) { return "quillet-linux/" + shortVersion(info); }

std::string collectingKey(const AppInfo& info)
{
    if (info.usageKey.empty() || UsageBatchSender::eventsEndpoint(QString::fromStdString(info.usageHost)).isEmpty())
        return {};
    return info.usageKey;
}

std::string osVersion(const QString& productVersion)
{
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    return sanitizeUsageText(parts.mid(0, 2).join(QLatin1Char('.')).toStdString());
}

std::pair<std::string, std::string> languageAndRegion(const QString& localeName)
{
    const qsizetype cut = localeName.indexOf(QLatin1Char('_'));
    const QString language = cut < 0 ? localeName : localeName.left(cut);
    const QString region = cut < 0 ? QString() : localeName.mid(cut + 1);
    return {sanitizeUsageText(language.toStdString()), sanitizeUsageText(region.toStdString())};
}

namespace {

// A camera notch: a top inset with room left between the two side areas.
bool hasNotch(const ScreenInfo& s)
{
    return s.safeAreaTopInset > 0 && s.auxiliaryTopLeft && s.auxiliaryTopRight
        && s.frame.width - s.auxiliaryTopLeft->width - s.auxiliaryTopRight->width > 0;
}

} // namespace

UsageContext appContext(const Sources& sources, const AppInfo& info, const QString& localeName)
{
    UsageContext context;
    context.appVersion = sanitizeUsageText(info.shortVersion);
    context.build = sanitizeUsageText(info.build);
    context.osVersion = osVersion(QSysInfo::productVersion());
    const auto screens = sources.screens.screens();
    context.notch = std::any_of(screens.begin(), screens.end(), hasNotch);
    context.displays = std::int64_t(screens.size());
    std::tie(context.language, context.region) = languageAndRegion(localeName);
    context.dev = false;
    return context;
}

UsageSettings appSettings(const Sources& sources)
{
    const Preferences& p = sources.preferences;
    UsageSettings settings;
    const auto mode = sources.modes.mode();
    settings.mode = !mode ? UsageMode::notChosen
                          : (*mode == BreakMode::breakReminder ? UsageMode::breakReminder : UsageMode::pomodoro);
    const auto reminder = sources.modes.reminderMinutes();
    if (mode == BreakMode::breakReminder && reminder) {
        settings.workMinutes = reminder->work;
        settings.breakMinutes = reminder->rest;
    } else {
        settings.workMinutes = p.focusMinutes();
        settings.breakMinutes = p.breakMinutes();
    }
    settings.effect = usageEffectWord(p.afterFocusEffect());
    settings.smartPause = p.smartPause();
    settings.autoStart = p.autoStartNext();
    settings.openAtLogin = sources.loginItem && sources.loginItem->look().status == LoginItem::Status::on;
    settings.sound = p.soundEnabled();
    settings.notchLine = p.focusLineOn();
    settings.companion = p.companionOn();
    settings.screenRecording
        = fromString<UsageRecording>(toString(sources.screenRecording.status())).value_or(UsageRecording::notAsked);
    return settings;
}

std::unique_ptr<UsageTelemetry> makeLive(const Sources& sources, const AppInfo& info, std::unique_ptr<WakeTimer> wake)
{
    const std::string key = collectingKey(info);

    UsageBatchSender::Options options;
    options.endpoint = UsageBatchSender::eventsEndpoint(QString::fromStdString(info.usageHost));
    options.key = QByteArray::fromStdString(key);
    options.agent = QByteArray::fromStdString(agent(info));
    if (!info.extraCaFile.empty())
        options.extraCas = QSslCertificate::fromPath(QString::fromStdString(info.extraCaFile));
    const FocusClockPtr clock = sources.clock;
    options.unixNow = [clock] { return clock->date().unixTime(); };

    UsageTelemetry::Parts parts;
    parts.defaults = &sources.defaults;
    parts.file = DataFolder::usageStateFile();
    parts.sender = std::make_unique<UsageBatchSender>(std::move(options));
    parts.key = key;
    parts.calendar = [] { return SystemCalendar::current(); };
    parts.now = [clock] { return clock->date(); };
    parts.context = [sources, info] { return appContext(sources, info, QLocale::system().name()); };
    parts.settings = [sources] { return appSettings(sources); };
    Preferences* preferences = &sources.preferences;
    parts.cameFromEarlierVersion = [preferences] { return preferences->welcomeSeen(); };
    parts.schedule = sources.schedule;
    parts.wake = wake ? std::move(wake) : std::make_unique<TimerfdWakeTimer>();
    return std::make_unique<UsageTelemetry>(std::move(parts));
}

} // namespace quillet::UsageWiring
