/*
 * Checks how instants map to local days and weeks, and how session records are then counted into
 * today's and this week's totals. zone builds a calendar from a UTC offset lookup and a first
 * weekday, and utc turns readable text into the dates fed to it. StatsCalendar cuts the intervals,
 * and StatsRules uses them for the summary and the prune cutoff. Expected values are absolute
 * instants, so they do not depend on the zone of the machine. The lookup sets the process-wide TZ
 * variable, which stays changed after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/day_calendar.h"
#include "core/stats_calendar.h"
#include "core/stats_rules.h"

namespace quillet {
namespace {

using Weekday = DayCalendar::Weekday;

// A calendar on a real zone of the tz database, through the C library.
DayCalendar zone(std::string name, Weekday first = Weekday::monday)
{
    // Captures the name by value, since the calendar keeps calling this after zone has returned.
    // Each call compares TZ again because a calendar for another zone may have switched it in
    // between.
    auto offset = [name](std::int64_t unix) -> std::int64_t {
        const char* current = std::getenv("TZ");
        if (!current || name != current) {
            setenv("TZ", name.c_str(), 1);
            // localtime_r is not required to notice a new TZ by itself, so the zone data is
            // reloaded here.
            tzset();
        }
        std::time_t t = std::time_t(unix);
        std::tm tm {};
        localtime_r(&t, &tm);
        // Seconds east of UTC with summer time included: 3600 for Berlin in winter, 7200 in
        // summer.
        return tm.tm_gmtoff;
    };
    return {offset, first};
}

// "2026-03-29T01:00:00Z"
WallDate utc(const char* text)
{
    // Zeroed because strptime fills in only the fields named in the format.
    std::tm tm {};
    const char* end = strptime(text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // strptime returns null on a mismatch and otherwise the first unread character, so this also
    // catches text left over after the Z.
    EXPECT_TRUE(end && *end == '\0') << text;
    // timegm reads the fields as UTC whatever TZ holds at the moment; mktime would shift them by
    // the zone last set.
    return WallDate::fromUnix(double(timegm(&tm)));
}

constexpr double kHour = 3600;

TEST(DayCalendar, DaysFollowTheZoneAcrossClockChanges)
{
    struct Case {
        const char* zone;
        const char* date;
        const char* start;
        // Length of the local day in real hours. Adding a fixed 24 to the start would pass the
        // ordinary rows and fail on every clock change.
        double hours;
    };
    const Case cases[] = {
        {"UTC", "2026-06-10T12:00:00Z", "2026-06-10T00:00:00Z", 24},
        {"Europe/Berlin", "2026-01-15T23:30:00Z", "2026-01-15T23:00:00Z", 24}, // 00:30 local, the next day
        {"Europe/Berlin", "2026-03-29T12:00:00Z", "2026-03-28T23:00:00Z", 23}, // clocks go forward
        {"Europe/Berlin", "2026-10-25T12:00:00Z", "2026-10-24T22:00:00Z", 25}, // clocks go back
        {"America/New_York", "2026-03-08T12:00:00Z", "2026-03-08T05:00:00Z", 23},
        {"America/New_York", "2026-11-01T12:00:00Z", "2026-11-01T04:00:00Z", 25},
        {"America/New_York", "2026-11-01T03:59:59Z", "2026-10-31T04:00:00Z", 24}, // 23:59:59 local
        // Midnight itself is skipped: the day starts at 01:00.
        {"America/Santiago", "2026-09-06T12:00:00Z", "2026-09-06T04:00:00Z", 23},
        // 23:00...24:00 happens twice; the day holds both.
        {"America/Santiago", "2026-04-04T12:00:00Z", "2026-04-04T03:00:00Z", 25},
    };
    for (const auto& c : cases) {
        const DayCalendar calendar = zone(c.zone);
        const DateInterval day = StatsCalendar::day(utc(c.date), calendar);
        EXPECT_EQ(day.start, utc(c.start)) << c.zone << " " << c.date << ": " << day.start.toString();
        EXPECT_EQ(day.seconds(), c.hours * kHour) << c.zone << " " << c.date;
        // dayOf must agree with day, so that a record is grouped under the same start that its
        // interval has.
        EXPECT_EQ(StatsCalendar::dayOf(SessionRecord {1, {}, utc(c.date), {}, {}, PhaseEnding::completed, std::nullopt}, calendar), day.start);
    }
}

// Week lengths show whether the clock change falls inside. On Monday 30 March a Monday week has
// just begun and lasts 168 hours, while a Sunday week also holds the 23-hour Sunday and lasts 167.
TEST(DayCalendar, WeeksStartOnTheCalendarsFirstWeekday)
{
    struct Case {
        Weekday first;
        const char* date;
        const char* start;
        double hours;
    };
    // Berlin; Monday 30 March 2026 follows the night the clocks went forward.
    const Case cases[] = {
        {Weekday::monday, "2026-03-30T08:00:00Z", "2026-03-29T22:00:00Z", 168},
        {Weekday::sunday, "2026-03-30T08:00:00Z", "2026-03-28T23:00:00Z", 167},
        {Weekday::saturday, "2026-03-30T08:00:00Z", "2026-03-27T23:00:00Z", 167},
        {Weekday::monday, "2026-03-29T21:59:59Z", "2026-03-22T23:00:00Z", 167}, // Sunday 23:59:59 local
        {Weekday::monday, "2026-10-26T08:00:00Z", "2026-10-25T23:00:00Z", 168},
        {Weekday::sunday, "2026-10-26T08:00:00Z", "2026-10-24T22:00:00Z", 169},
    };
    for (const auto& c : cases) {
        const DayCalendar calendar = zone("Europe/Berlin", c.first);
        const DateInterval week = StatsCalendar::week(utc(c.date), calendar);
        EXPECT_EQ(week.start, utc(c.start)) << int(c.first) << " " << c.date << ": " << week.start.toString();
        EXPECT_EQ(week.seconds(), c.hours * kHour) << int(c.first) << " " << c.date;
        // The summary needs records from the start of the week only, as today always lies within
        // the week.
        EXPECT_EQ(StatsCalendar::summaryStart(utc(c.date), calendar), week.start);
    }
}

TEST(DayCalendar, DatesItCannotPlaceFallBackToADayFromTheDateItself)
{
    const DayCalendar calendar = zone("Europe/Berlin");
    // Millions of years ahead, beyond what the calendar can place.
    const WallDate far {2e14};
    const DateInterval day = StatsCalendar::day(far, calendar);
    EXPECT_EQ(day.start, far);
    // The fallback is a plain 86,400 seconds from the date itself, not from a midnight, and the
    // week falls back to the same single day.
    EXPECT_EQ(day.seconds(), 86400);
    EXPECT_EQ(StatsCalendar::week(far, calendar), day);
    EXPECT_EQ(StatsCalendar::summaryStart(far, calendar), far);
    // Without a calendar, two years become 730 days of 86,400 seconds.
    EXPECT_EQ(StatsRules::pruneCutoff(far, calendar), far.plusSeconds(-63072000));
    EXPECT_EQ(StatsRules::summary(std::vector<SessionRecord> {}, WallDate {NAN}, calendar), StatsSummary::zero);
}

// The date goes back two years first and its local start is looked up afterwards, with the offset
// valid then. 29 February 2028 becomes 28 February 2026, which is 731 days and not 730, so a fixed
// length would miss it.
TEST(StatsRules, PruneCutoffIsTwoCalendarYearsBeforeTheStartOfToday)
{
    struct Case {
        const char* zone;
        const char* now;
        const char* cutoff;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2026-03-15T13:00:00Z", "2024-03-14T23:00:00Z"}, // 15 March 2026 14:00 local
        {"Europe/Berlin", "2026-07-01T10:00:00Z", "2024-06-30T22:00:00Z"}, // summer time both years
        {"UTC", "2028-02-29T09:00:00Z", "2026-02-28T00:00:00Z"},            // no 29 February then
        {"America/Santiago", "2028-09-06T15:00:00Z", "2026-09-06T04:00:00Z"}, // midnight skipped then
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatsRules::pruneCutoff(utc(c.now), zone(c.zone)), utc(c.cutoff)) << c.zone << " " << c.now;
}

// Works backwards from the end. Focused time is set apart from the span between start and end, so
// a round can start 40 minutes earlier and still hold 25 focused minutes. With the default goal of
// 25, a focus of 25 reaches it and 10 falls short.
SessionRecord ended(const char* at, PhaseEnding ending, int focusedMinutes, int goalMinutes = 25, int startedMinutesBefore = 25)
{
    SessionRecord r;
    r.endedAt = utc(at);
    r.startedAt = r.endedAt.plusSeconds(-60.0 * startedMinutesBefore);
    r.goal = Duration::minutes(goalMinutes);
    r.focused = Duration::minutes(focusedMinutes);
    r.ending = ending;
    return r;
}

TEST(StatsRules, SummaryCountsEachRoundInTheDayAndWeekItEnded)
{
    // Berlin, Monday 16 March 2026 at 12:00 local (CET): today began at
    // 2026-03-15T23:00Z, the Monday week too, the Sunday week a day earlier.
    const WallDate now = utc("2026-03-16T11:00:00Z");
    struct Case {
        const char* name;
        SessionRecord record;
        Weekday first;
        // Today first, then the week, each as rounds and focused time. A round stopped at 10 of 25
        // minutes adds its time but no round, while a missed one adds neither, even with its full
        // time.
        StatsSummary expected;
    };
    const Duration m25 = Duration::minutes(25);
    const Duration m10 = Duration::minutes(10);
    const Case cases[] = {
        {"completed today", ended("2026-03-16T09:00:00Z", PhaseEnding::completed, 25), Weekday::monday,
            {{1, m25}, {1, m25}}},
        {"ended at midnight", ended("2026-03-15T23:00:00Z", PhaseEnding::completed, 25), Weekday::monday,
            {{1, m25}, {1, m25}}},
        {"ended a second before midnight", ended("2026-03-15T22:59:59Z", PhaseEnding::completed, 25),
            Weekday::monday, {}},
        {"started yesterday, ended today", ended("2026-03-15T23:10:00Z", PhaseEnding::completed, 25, 25, 40),
            Weekday::monday, {{1, m25}, {1, m25}}},
        {"missed with full time", ended("2026-03-16T09:00:00Z", PhaseEnding::missed, 25), Weekday::monday, {}},
        {"stopped short", ended("2026-03-16T09:00:00Z", PhaseEnding::stopped, 10), Weekday::monday,
            {{0, m10}, {0, m10}}},
        {"away at its goal", ended("2026-03-16T09:00:00Z", PhaseEnding::away, 25), Weekday::monday,
            {{1, m25}, {1, m25}}},
        {"skipped at its goal", ended("2026-03-16T09:00:00Z", PhaseEnding::skipped, 25), Weekday::monday,
            {{1, m25}, {1, m25}}},
        {"restarted short", ended("2026-03-16T09:00:00Z", PhaseEnding::restarted, 10), Weekday::monday,
            {{0, m10}, {0, m10}}},
        {"Sunday, weeks from Sunday", ended("2026-03-15T12:00:00Z", PhaseEnding::completed, 25), Weekday::sunday,
            {{}, {1, m25}}},
        {"Sunday, weeks from Monday", ended("2026-03-15T12:00:00Z", PhaseEnding::completed, 25), Weekday::monday,
            {}},
        {"last week", ended("2026-03-10T12:00:00Z", PhaseEnding::completed, 25), Weekday::monday, {}},
        {"at the week's end", ended("2026-03-22T23:00:00Z", PhaseEnding::completed, 25), Weekday::monday, {}},
        {"later this week", ended("2026-03-22T22:59:00Z", PhaseEnding::completed, 25), Weekday::monday,
            {{}, {1, m25}}},
    };
    // Both intervals include their start and exclude their end. A round ending at
    // 2026-03-22T23:00Z is Monday midnight in Berlin and belongs to the next week; one a minute
    // earlier is still in this week, though it lies after now.
    for (const auto& c : cases) {
        const StatsSummary s = StatsRules::summary(std::vector {c.record}, now, zone("Europe/Berlin", c.first));
        EXPECT_EQ(s, c.expected) << c.name << ": " << s.toString();
        // Counting is about the ending alone: a round stopped short counts here although it adds
        // no round to the totals.
        EXPECT_EQ(StatsRules::counts(c.record), c.record.ending != PhaseEnding::missed) << c.name;
    }
}

TEST(StatsRules, SummaryAddsExactDurationsInAnyOrder)
{
    const DayCalendar calendar = zone("America/New_York", Weekday::sunday);
    // The extra hour makes today run until 05:00Z on 2 November, so the record at 04:59:59Z is
    // still today's. With weeks from Sunday the day is also the first of its week.
    const WallDate now = utc("2026-11-01T20:00:00Z"); // Sunday, 25 hours long
    std::vector<SessionRecord> records = {
        ended("2026-11-01T04:00:00Z", PhaseEnding::completed, 25),  // midnight EDT: today
        ended("2026-11-02T04:59:59Z", PhaseEnding::completed, 25),  // 23:59:59 EST: today
        ended("2026-11-01T03:59:59Z", PhaseEnding::completed, 25),  // Saturday: last week
        ended("2026-11-01T12:00:00Z", PhaseEnding::stopped, 3),
        ended("2026-11-01T13:00:00Z", PhaseEnding::missed, 25),
    };
    // Index 3 is the round stopped short, so this depends on the order of the list above. A sum
    // kept in double seconds would lose one attosecond beside 3,000 seconds.
    records[3].focused = Duration::fromAttoseconds(1); // never rounded away
    // Two rounds of 25 minutes reached their goal, the stopped one adds only its attosecond, and
    // the missed one and Saturday's add nothing.
    const StatsTotals expected {2, Duration::minutes(50) + Duration::fromAttoseconds(1)};
    const StatsSummary forward = StatsRules::summary(records, now, calendar);
    EXPECT_EQ(forward.today, expected);
    EXPECT_EQ(forward.week, expected);
    // The same records in reverse must give an identical summary, so the sum may not rely on
    // sorted input.
    std::vector<SessionRecord> backward(records.rbegin(), records.rend());
    EXPECT_EQ(StatsRules::summary(backward, now, calendar), forward);
    EXPECT_EQ(StatsRules::summary(std::vector<SessionRecord> {}, now, calendar), StatsSummary::zero);
}

// Equal values must hash alike for use in hashed containers. The reverse is not checked, since
// different values may share a hash; only their inequality is.
TEST(StatsSummary, EqualValuesHashAlike)
{
    const StatsSummary a {{3, Duration::minutes(75)}, {9, Duration::minutes(225)}};
    StatsSummary b = a;
    EXPECT_EQ(std::hash<StatsSummary> {}(a), std::hash<StatsSummary> {}(b));
    b.week.rounds = 10;
    EXPECT_NE(a, b);
    EXPECT_EQ(StatsSummary::zero.today, StatsTotals::zero);
    EXPECT_EQ(StatsTotals::zero.focused, Duration::zero());
}

} // namespace
} // namespace quillet
