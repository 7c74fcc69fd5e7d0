/*
 * Turns durations into whole seconds, then seconds into clock text or words. roundedSeconds
 * applies the caller's rounding rule and limits the result; the two text functions take whole
 * seconds and raise negative ones to 0 themselves.
 */
#include "timer/duration_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "timer/localized_format.h"

namespace quillet {

namespace {

double rounded(double seconds, SecondsRounding rule)
{
    switch (rule) {
    case SecondsRounding::toNearestOrAwayFromZero:
        return std::round(seconds);
    // 2.5 is a tie and gives 2.0 * round(1.25) = 2; 3.5 gives 2.0 * round(1.75) = 4. 2.4 is no tie
    // and gives the nearest, 2.
    case SecondsRounding::toNearestOrEven: {
        const double nearest = std::round(seconds);
        // std::round goes away from zero on a tie; a tie goes to the even neighbour here.
        if (std::fabs(seconds - std::trunc(seconds)) == 0.5)
            return 2.0 * std::round(seconds / 2.0);
        return nearest;
    }
    case SecondsRounding::up:
        return std::ceil(seconds);
    case SecondsRounding::down:
        return std::floor(seconds);
    case SecondsRounding::towardZero:
        return std::trunc(seconds);
    case SecondsRounding::awayFromZero:
        return seconds < 0 ? std::floor(seconds) : std::ceil(seconds);
    }
    return seconds;
}

struct Unit {
    const char* pluralKey; // a numerus key: translations give every plural form
    const char* englishOne;
};

constexpr Unit kHours {QT_TRANSLATE_N_NOOP("Localizable", "%n hours"), "1 hour"};
constexpr Unit kMinutes {QT_TRANSLATE_N_NOOP("Localizable", "%n minutes"), "1 minute"};
constexpr Unit kSeconds {QT_TRANSLATE_N_NOOP("Localizable", "%n seconds"), "1 second"};

QString unitText(const Unit& unit, std::int64_t count)
{
    // Qt takes the plural count as an int, so a larger count is capped before the cast.
    const int n = int(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
    const QString text = QCoreApplication::translate("Localizable", unit.pluralKey, nullptr, n);
    // Without a translation Qt hands the key back with %n filled in, and
    // English needs its singular.
    const QString untranslated = QString::fromLatin1(unit.pluralKey).replace(QLatin1String("%n"), QString::number(n));
    // Both tests are needed: a translated text for 1 differs from the filled-in key and must be
    // kept.
    if (n == 1 && text == untranslated)
        return QString::fromLatin1(unit.englishOne);
    return text;
}

} // namespace

std::int64_t roundedSeconds(Duration duration, SecondsRounding rule)
{
    const double seconds = rounded(duration.toSeconds(), rule);
    // Must come before the clamp: NaN would pass through it, and converting NaN to an integer is
    // undefined. Infinity also gives 0, not the upper limit.
    if (!std::isfinite(seconds))
        return 0;
    return std::int64_t(std::clamp(seconds, 0.0, double(kLongestShownSeconds)));
}

QString minutesSecondsText(std::int64_t seconds)
{
    const std::int64_t s = std::max<std::int64_t>(seconds, 0);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString spokenDuration(std::int64_t seconds)
{
    const std::int64_t s = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = s / 3600;
    // For 5430, the 1830 s left after the full hour give 30 minutes, and `rest` is 30.
    const std::int64_t minutes = s % 3600 / 60;
    const std::int64_t rest = s % 60;
    QStringList parts;
    if (hours > 0)
        parts << unitText(kHours, hours);
    if (minutes > 0)
        parts << unitText(kMinutes, minutes);
    // Zero seconds are left out after a larger unit, so 3600 reads "1 hour", but 0 alone still
    // reads "0 seconds".
    if (rest > 0 || parts.isEmpty())
        parts << unitText(kSeconds, rest);
    return parts.join(QStringLiteral(", "));
}

} // namespace quillet
