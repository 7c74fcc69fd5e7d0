/*
 * Checks a usage reporter from its first record to its last retry, with time moved by hand and
 * sends captured so that a test can answer them. A test starts the reporter, counts or records
 * something, moves the schedule past the eight-second send delay and answers the captured call,
 * which decides whether records leave the queue, go out again or stay. The wall date and the
 * schedule are moved separately: rig.now decides days and ages, rig.schedule runs the delayed
 * sends.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/fake/log_capture.h"
#include "telemetry_rig_support.h"

namespace quillet {
namespace {

using ::testing::ElementsAreArray;

// A set, so two queues match when they hold the same records in whatever order; a repeated id
// would collapse into one.
std::set<std::string> queuedIds(const UsageState& state)
{
    std::set<std::string> out;
    for (const auto& r : state.queue)
        out.insert(r.uuid);
    return out;
}

TEST(UsageTelemetry, CollectsOnlyWithSharingTheNoticeAndAKey)
{
    // The three low bits of the row are the switches, so 8 rows cover every combination: row 5 is
    // 101, sharing on, no notice, with a key. Row 7 alone has all three and must collect.
    for (int row = 0; row < 8; ++row) {
        const bool on = row & 1, notice = row & 2, key = row & 4;
        // Row 3 passes true as the third value and must end with the origin "update". It has no
        // key, so the origin is stored even where nothing is collected.
        TelemetryRig rig({notice, key ? "phc_test" : "", row == 3});
        if (!on)
            rig.settings->setValue(QStringLiteral("usageSharing"), false);
        rig.relaunch();
        rig.usage->start();
        rig.usage->countFocusRound();
        rig.schedule.advanceSeconds(8);
        const bool collects = on && notice && key;
        SCOPED_TRACE(row);
        EXPECT_EQ(rig.usage->canCollect(), collects);
        EXPECT_EQ(rig.settings->contains(QStringLiteral("usageInstallID")), collects);
        EXPECT_EQ(std::filesystem::exists(rig.file), collects);
        EXPECT_EQ(rig.calls->size(), collects ? 1u : 0u);
        EXPECT_EQ(rig.settings->value(QStringLiteral("usageOrigin")).toString(), row == 3 ? "update" : "new");
    }
}

TEST(UsageTelemetry, ANewUserSendsOneFirstLaunchEightSecondsAfterTheNotice)
{
    TelemetryRig rig({false});
    rig.usage->start();
    EXPECT_FALSE(std::filesystem::exists(rig.file));
    EXPECT_FALSE(rig.settings->contains(QStringLiteral("usageInstallID")));

    rig.settings->setValue(QStringLiteral("usageNoticeShown"), true);
    rig.usage->activate();
    ASSERT_EQ(rig.usage->state().queue.size(), 1u);
    EXPECT_EQ(rig.usage->state().queue[0].name, "First Launch");
    EXPECT_EQ(rig.usage->state().queue[0].properties.at("origin"), usageWord("new"));
    // 7.9 s and then 0.1 s close in on the delay from both sides, so an early send shows as well
    // as a late one.
    rig.schedule.advanceSeconds(7.9);
    EXPECT_TRUE(rig.calls->empty());
    rig.schedule.advanceSeconds(0.1);
    ASSERT_EQ(rig.calls->size(), 1u);
    EXPECT_THAT(rig.calls->at(0).body, ::testing::HasSubstr("\"distinct_id\":\"" +
        rig.settings->value(QStringLiteral("usageInstallID")).toString().toStdString() + "\""));
}

TEST(UsageTelemetry, SharingOffErasesAndDropsTheSendsAndOnMakesANewIdentity)
{
    TelemetryRig rig;
    rig.usage->start();
    const QString firstId = rig.settings->value(QStringLiteral("usageInstallID")).toString();
    rig.usage->setIsOn(false);
    EXPECT_FALSE(std::filesystem::exists(rig.file));
    EXPECT_FALSE(rig.settings->contains(QStringLiteral("usageInstallID")));
    rig.schedule.advanceSeconds(60);
    EXPECT_TRUE(rig.calls->empty()); // the pending send was called off

    rig.usage->setIsOn(true);
    const QString secondId = rig.settings->value(QStringLiteral("usageInstallID")).toString();
    EXPECT_FALSE(secondId.isEmpty());
    EXPECT_NE(secondId, firstId);
    EXPECT_TRUE(rig.usage->state().queue.empty()); // no second first launch
    rig.record(1);
    rig.schedule.advanceSeconds(8);
    ASSERT_EQ(rig.calls->size(), 1u);

    // Off while the batch is on its way: the request is stopped, its late
    // answer changes nothing, and no retry follows.
    const int cancelsBefore = *rig.cancels;
    rig.usage->setIsOn(false);
    EXPECT_GT(*rig.cancels, cancelsBefore);
    // This answer arrives after the erase. Were it still handled, the accepted records could fill
    // the last report and bring the file back.
    rig.answer(0, UsageSendResult::accepted());
    EXPECT_TRUE(rig.usage->lastReport().empty());
    EXPECT_FALSE(std::filesystem::exists(rig.file));
    rig.schedule.advanceSeconds(120);
    EXPECT_EQ(rig.calls->size(), 1u);
    EXPECT_FALSE(rig.usage->isSending());
}

TEST(UsageTelemetry, AnEraseKilledHalfwayLeavesNoOldRecordsForANewIdentity)
{
    TelemetryRig rig;
    rig.usage->start();
    ASSERT_TRUE(std::filesystem::exists(rig.file));
    // The switch was written, then the process died before the erase.
    rig.settings->setValue(QStringLiteral("usageSharing"), false);
    // No start follows: the relaunch itself must see the stored false and remove the leftover
    // file, or switching on later could send old records under a new id.
    rig.relaunch();
    EXPECT_FALSE(std::filesystem::exists(rig.file));
}

TEST(UsageTelemetry, SharingReadsOnlyAStoredFalseAsOff)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("q.conf")), QSettings::IniFormat);
    EXPECT_TRUE(UsageTelemetry::sharingSetting(settings));
    settings.setValue(QStringLiteral("usageSharing"), QStringLiteral("yes"));
    EXPECT_TRUE(UsageTelemetry::sharingSetting(settings));
    settings.setValue(QStringLiteral("usageSharing"), false);
    EXPECT_FALSE(UsageTelemetry::sharingSetting(settings));
    settings.sync();
    QSettings reread(dir.filePath(QStringLiteral("q.conf")), QSettings::IniFormat);
    EXPECT_FALSE(UsageTelemetry::sharingSetting(reread));
}

TEST(UsageTelemetry, ASkipSoonAfterEscCountsAsEsc)
{
    // 2.0 s counts as Esc and 3.0 s no longer does. An Esc dated after the skip, as when the clock
    // was set back, is not counted, and a break that ran to its end is finished even one second
    // after Esc.
    struct Row {
        std::optional<double> escAgo; // seconds before the skip; negative: in the future
        bool skipped;
        const char* counter;
    } rows[] = {
        {2.0, true, "breaksEsc"},
        {3.0, true, "breaksSkipped"},
        {std::nullopt, true, "breaksSkipped"},
        {-1.0, true, "breaksSkipped"},
        {1.0, false, "breaksFinished"},
    };
    for (const Row& row : rows) {
        TelemetryRig rig;
        rig.usage->start();
        // The sign flips here: 2.0 puts Esc two seconds before now, -1.0 one second after it.
        if (row.escAgo)
            rig.usage->escAt = rig.now.plusSeconds(-*row.escAgo);
        rig.usage->countBreakEnd(row.skipped);
        // Read back from the file, so the count must be saved once countBreakEnd returns. Counters
        // at zero must be stored too, as at() throws for a missing key.
        const auto stored = nlohmann::json::parse(rig.onDisk().today->stored().dump());
        for (const char* counter : {"breaksEsc", "breaksSkipped", "breaksFinished"})
            EXPECT_EQ(stored.at(counter), std::string(counter) == row.counter ? 1 : 0)
                << counter << " for " << row.escAgo.value_or(99);
    }
}

TEST(UsageTelemetry, OneSummaryClosesTheDayTheCountsBeganOn)
{
    // Taking off the remainder of the division by 86400 gives midnight UTC: 1767000000 - 33600 =
    // 1766966400, and ten hours more is 1767002400.
    const double monday10 = 1767000000 - 1767000000 % 86400 + 10 * 3600; // Mon 2025-12-29 10:00 UTC
    {
        TelemetryRig rig;
        rig.now = WallDate::fromUnix(monday10);
        rig.usage->start();
        rig.usage->countFocusRound();
        rig.usage->countFocusRound(); // the same day: no summary
        EXPECT_EQ(rig.usage->state().queue.size(), 1u);
        rig.now = WallDate::fromUnix(monday10 + 3 * 86400 - 3600); // Thursday 09:00
        rig.usage->countFocusRound();
        ASSERT_EQ(rig.usage->state().queue.size(), 2u);
        const UsageRecord& summary = rig.usage->state().queue[1];
        EXPECT_EQ(summary.name, "Daily Summary");
        EXPECT_EQ(summary.time, std::int64_t(monday10) + 14 * 3600 - 1); // Monday 23:59:59
        // The round that revealed the new day belongs to Thursday, so Monday closes with 2 and
        // Thursday starts at 1.
        EXPECT_EQ(summary.properties.at("focus_rounds"), usageWhole(2));
        EXPECT_EQ(rig.usage->state().today->focusRounds, 1);
    }
    {
        // A 23-hour day: Sunday 2026-03-29 in Berlin, +1 h until 01:00 UTC, then +2 h.
        TelemetryRig rig;
        const std::int64_t change = 1774746000;
        // The offset depends on the instant, so the midnights at the start and the end of this day
        // have different offsets.
        rig.calendar.utcOffset = [change](std::int64_t t) { return t < change ? 3600 : 7200; };
        const double sundayNoon = 1774778400; // 12:00 local (+2)
        rig.now = WallDate::fromUnix(sundayNoon);
        rig.usage->start();
        rig.usage->countFocusRound();
        rig.now = WallDate::fromUnix(sundayNoon + 86400);
        rig.usage->countFocusRound();
        ASSERT_EQ(rig.usage->state().queue.size(), 2u);
        // The local day starts at 1774738800 and lasts 82800 s. Adding a fixed 86400 s would give
        // 1774825199, which is already 00:59:59 on Monday.
        EXPECT_EQ(rig.usage->state().queue[1].time, 1774821599); // 23:59:59 local, 21:59:59 UTC
    }
    {
        // The clock set back across midnight: the stamp stays inside the day.
        TelemetryRig rig;
        rig.now = WallDate::fromUnix(monday10);
        rig.usage->start();
        rig.usage->countFocusRound();
        rig.now = WallDate::fromUnix(monday10 - 12 * 3600);
        rig.usage->countFocusRound();
        ASSERT_EQ(rig.usage->state().queue.size(), 2u);
        // Now is Sunday 22:00, before the counted day began, so the summary takes Monday's first
        // second, 10 hours before monday10.
        EXPECT_EQ(rig.usage->state().queue[1].time, std::int64_t(monday10) - 10 * 3600);
    }
}

TEST(UsageTelemetry, TheQueueKeeps500AndAFlushDropsRecordsAWeekOld)
{
    TelemetryRig rig;
    rig.usage->start();
    const std::string first = rig.usage->state().queue.front().uuid;
    rig.record(500);
    EXPECT_EQ(rig.usage->state().queue.size(), 500u);
    EXPECT_NE(rig.usage->state().queue.front().uuid, first);

    // Seven days are 604800 s, so each queued record is one second past a week when the flush
    // runs.
    rig.now = rig.now.plusSeconds(604801);
    rig.schedule.advanceSeconds(8);
    EXPECT_TRUE(rig.calls->empty());
    EXPECT_TRUE(rig.usage->state().queue.empty());
}

// Gives the flush tests one full batch: 100 records fill a single request, and more would wait for
// the next. The constructor starts the reporter, so the first send is due after 8 s.
struct FlushRig : TelemetryRig {
    // 100 records queued (the first launch and 99 more); nothing sent yet.
    FlushRig()
    {
        usage->start();
        record(99);
        EXPECT_EQ(usage->state().queue.size(), 100u);
    }
    void checkDisk() { EXPECT_EQ(queuedIds(onDisk()), queuedIds(usage->state())); }
};

TEST(UsageTelemetry, APartialRetrySendsTheRestAgainUnderTheSameRequest)
{
    FlushRig rig;
    LogCapture log;
    rig.schedule.advanceSeconds(8);
    ASSERT_EQ(rig.calls->size(), 1u);
    const auto ids = rig.idsOf(rig.calls->at(0));
    ASSERT_EQ(ids.size(), 100u);
    std::string upper = ids[5];
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // The ids listed are the ones to be sent again; the other 97 count as delivered and leave the
    // queue.
    rig.answer(0, UsageSendResult::accepted({ids[5], ids[50], ids[99]}));
    EXPECT_TRUE(log.contains("app", "Usage: sent 97 reports"));
    EXPECT_EQ(rig.usage->state().queue.size(), 3u);
    EXPECT_EQ(rig.usage->lastReport().size(), 97u);
    rig.checkDisk();
    EXPECT_EQ(rig.onDisk().lastSent.size(), 97u);

    rig.schedule.advanceSeconds(2);
    ASSERT_EQ(rig.calls->size(), 2u);
    EXPECT_EQ(rig.calls->at(1).requestId, rig.calls->at(0).requestId);
    EXPECT_EQ(rig.calls->at(1).attempt, 2);
    EXPECT_THAT(rig.idsOf(rig.calls->at(1)), ElementsAreArray({ids[5], ids[50], ids[99]}));
    rig.answer(1, UsageSendResult::accepted());
    EXPECT_TRUE(rig.usage->state().queue.empty());
    rig.checkDisk();
    EXPECT_FALSE(rig.usage->isSending());
}

TEST(UsageTelemetry, ALongRetryAfterEndsTheFlushWithTheBatchKept)
{
    FlushRig rig;
    rig.schedule.advanceSeconds(8);
    rig.answer(0, UsageSendResult::retryLater(120));
    rig.schedule.advanceSeconds(300);
    EXPECT_EQ(rig.calls->size(), 1u);
    EXPECT_EQ(rig.usage->state().queue.size(), 100u);
    EXPECT_FALSE(rig.usage->isSending());
    rig.checkDisk();
}

TEST(UsageTelemetry, ARefusedBatchIsDroppedAndTheNextOneGoesOut)
{
    FlushRig rig;
    LogCapture log;
    rig.record(20);
    rig.schedule.advanceSeconds(8);
    rig.answer(0, UsageSendResult::refused());
    EXPECT_TRUE(log.contains("app", "Usage: 100 reports refused and dropped"));
    ASSERT_EQ(rig.calls->size(), 2u); // at once, in the same flush
    EXPECT_EQ(rig.idsOf(rig.calls->at(1)).size(), 20u);
    EXPECT_EQ(rig.calls->at(1).attempt, 1);
    EXPECT_NE(rig.calls->at(1).requestId, rig.calls->at(0).requestId);
    rig.checkDisk();
}

TEST(UsageTelemetry, TransientFailuresTryThreeTimesWithGrowingWaits)
{
    FlushRig rig;
    // Each factor stretches one wait: 2 s x 0.75 = 1.5 s, then 4 s x 1.25 = 5 s. The steps below
    // stop 10 or 20 ms short of each and then pass it.
    rig.jitters = {0.75, 1.25};
    rig.schedule.advanceSeconds(8);
    rig.answer(0, UsageSendResult::retryLater());
    rig.schedule.advanceSeconds(1.49); // 2 s x 0.75
    EXPECT_EQ(rig.calls->size(), 1u);
    rig.schedule.advanceSeconds(0.02);
    ASSERT_EQ(rig.calls->size(), 2u);
    rig.answer(1, UsageSendResult::retryLater());
    rig.schedule.advanceSeconds(4.98); // 4 s x 1.25
    EXPECT_EQ(rig.calls->size(), 2u);
    rig.schedule.advanceSeconds(0.04);
    ASSERT_EQ(rig.calls->size(), 3u);
    EXPECT_EQ(rig.calls->at(2).attempt, 3);
    rig.answer(2, UsageSendResult::retryLater());
    // Three attempts end the flush, but failing to get through is no reason to drop: the 100
    // records stay.
    rig.schedule.advanceSeconds(300);
    EXPECT_EQ(rig.calls->size(), 3u);
    EXPECT_EQ(rig.usage->state().queue.size(), 100u);
    rig.checkDisk();
}

TEST(UsageTelemetry, AnEraseDuringABackOffEndsTheFlush)
{
    FlushRig rig;
    rig.schedule.advanceSeconds(8);
    rig.answer(0, UsageSendResult::retryLater());
    // No request is out at this moment, just a wait of about 2 s, so erase has to end the wait
    // itself.
    rig.usage->erase();
    rig.schedule.advanceSeconds(300);
    EXPECT_EQ(rig.calls->size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(rig.file));
}

TEST(UsageTelemetry, ThePeriodicWakeComesAfter20SecondsThenEvery3Hours)
{
    TelemetryRig rig;
    rig.usage->start();
    ASSERT_TRUE(rig.wake->armed());
    EXPECT_EQ(rig.wake->armed()->delay, Duration::seconds(20));
    EXPECT_EQ(rig.wake->armed()->tolerance, Duration::zero());
    // rig.schedule does not move in this test, so the call comes from the wake and not from the
    // eight-second delay.
    rig.wake->advance(Duration::seconds(20));
    rig.wake->fire();
    EXPECT_EQ(rig.calls->size(), 1u);
    EXPECT_EQ(rig.wake->armed()->delay, Duration::seconds(10800));
}

TEST(UsageTelemetry, AFullCounterStaysFull)
{
    TelemetryRig rig;
    rig.usage->start();
    // A copy, changed and saved without the running reporter; the relaunch makes the saved counter
    // the one in use.
    UsageState state = rig.usage->state();
    state.today->focusRounds = INT64_MAX;
    UsageStateFile(rig.file).save(state);
    rig.relaunch();
    rig.usage->start();
    // One more would overflow a signed 64-bit value, which is undefined in C++, so counting has to
    // stop at the maximum.
    rig.usage->countFocusRound();
    EXPECT_EQ(rig.usage->state().today->focusRounds, INT64_MAX);
}

} // namespace
} // namespace quillet
