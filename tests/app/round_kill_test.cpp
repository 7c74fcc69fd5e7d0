// The real program killed (SIGKILL) right after it logs "Storing round", over
// and over: every start after a kill finds exactly one row for the round that
// was ending, never none and never two. A round's focus is put in the timer's
// file just before each start, ending a moment later (stored while running)
// or a moment ago (stored by the launch itself).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "tests/app/program_run_support.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_display.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using testing::PrivateBus;
using testing::PrivateDisplay;

// Seconds from 1970 to 2001, the reference date of the stored dates.
constexpr double kReferenceSince1970 = 978307200.0;
constexpr double kFocusSeconds = 300.0;

double nowSinceReference() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceSince1970; }

class RoundKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display.isUp())
            GTEST_SKIP() << "no X server for the test";
        ASSERT_TRUE(bus.isUp());
        home = QString::fromStdString((testing::throwawayHome() / "round-kill").string());
        ASSERT_TRUE(testing::makeProgramHome(home));
        QFile mode(data(QStringLiteral("timer-mode")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("pomodoro");
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    QString data(const QString& name) const { return home + QStringLiteral("/data/Quillet/") + name; }

    // Starts the program and collects its log until it is running; a copy
    // that finds the killed one's bus name not yet free is started again.
    bool start()
    {
        const QProcessEnvironment env = testing::programEnvironment(display.environment(), home, bus.address());
        for (int attempt = 0; attempt < 20; ++attempt) {
            log.clear();
            program.setProcessEnvironment(env);
            program.setProgram(QStringLiteral(QUILLET_BINARY));
            // The log is the program's standard error: wake on it alone.
            program.setReadChannel(QProcess::StandardError);
            program.start();
            if (!program.waitForStarted(10000))
                return false;
            if (!waitForLine(QStringLiteral("Already running"), QStringLiteral("Restored: ")))
                return false;
            if (!log.contains(QStringLiteral("Already running")))
                return true;
            program.waitForFinished(5000);
            QThread::msleep(50);
        }
        return false;
    }

    // Waits for a line with `text`, or with `orText` when given.
    bool waitForLine(const QString& text, const QString& orText = {})
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            log += QString::fromUtf8(program.readAllStandardError());
            if (log.contains(text) || (!orText.isEmpty() && log.contains(orText)))
                return true;
            if (timer.elapsed() > 15000 || program.state() == QProcess::NotRunning)
                return false;
            program.waitForReadyRead(50);
        }
    }

    // A focus of round 1 in the timer's file, ending at `endsAt`.
    void writeRunningFocus(double endsAt) const
    {
        QJsonObject state {
            {QStringLiteral("version"), 1},
            {QStringLiteral("savedAt"), nowSinceReference()},
            {QStringLiteral("phase"), QStringLiteral("focus")},
            {QStringLiteral("round"), 1},
            {QStringLiteral("status"), QStringLiteral("running")},
            {QStringLiteral("length"), kFocusSeconds},
            {QStringLiteral("endsAt"), endsAt},
            {QStringLiteral("focusStartedAt"), endsAt - kFocusSeconds},
            {QStringLiteral("focusGoal"), kFocusSeconds},
            {QStringLiteral("lastMinuteSent"), true},
            // No screen effect before the end: only the two writes matter here.
            {QStringLiteral("effectLeadSent"), true},
        };
        QFile file(data(QStringLiteral("timer-state.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(state).toJson());
    }

    // One number from the stats file: the first column of `sql`'s first row,
    // with `values` bound in order; -1 when the file cannot be read.
    std::int64_t ask(const char* sql, std::initializer_list<double> values = {}) const
    {
        sqlite3* db = nullptr;
        const QByteArray path = data(QStringLiteral("Stats.store")).toLocal8Bit();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return -1;
        }
        sqlite3_stmt* query = nullptr;
        std::int64_t found = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
            int index = 0;
            for (double value : values)
                sqlite3_bind_double(query, ++index, value);
            if (sqlite3_step(query) == SQLITE_ROW)
                found = sqlite3_column_int64(query, 0);
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        return found;
    }
    std::int64_t rows() const { return ask("SELECT count(*) FROM StatsRound"); }
    // 0 before the program made the file.
    std::int64_t lastRowId() const
    {
        if (!QFile::exists(data(QStringLiteral("Stats.store"))))
            return 0;
        return ask("SELECT coalesce(max(id), 0) FROM StatsRound");
    }
    // Rows stored after `afterId`: all of them, or those that started within
    // 10 ms of `startedAt`. Start times alone cannot tell the iterations'
    // rounds apart, as they come from the wall clock: a live round (ending
    // 1.5 s after its program starts) and the next one (ended 1 s before its
    // program starts) start at the same time when an iteration takes 2.5 s.
    std::int64_t rowsAfter(std::int64_t afterId) const
    {
        return ask("SELECT count(*) FROM StatsRound WHERE id > ?1", {double(afterId)});
    }
    std::int64_t rowsAfter(std::int64_t afterId, double startedAt) const
    {
        return ask("SELECT count(*) FROM StatsRound WHERE id > ?1 AND abs(startedAt - ?2) < 0.01",
            {double(afterId), startedAt});
    }

    PrivateDisplay display {QStringLiteral("1280x800x24")};
    PrivateBus bus {true};
    QString home;
    QProcess program;
    QString log;
};

TEST_F(RoundKillTest, EveryStartAfterAKillAtTheRoundsEndFindsItStoredExactlyOnce)
{
    constexpr int kIterations = 14;
    // Whatever the machine, the loop stops here; the rounds done must hold.
    constexpr qint64 kBudgetMs = 45000;
    // How long after the start the live focus ends: past the launch, before
    // anything else happens.
    constexpr double kLiveLead = 1.5;
    QElapsedTimer budget;
    budget.start();
    int done = 0;
    int replayed = 0;
    int foundStored = 0;
    for (int i = 0; i < kIterations && budget.elapsed() < kBudgetMs; ++i) {
        const bool live = i % 2 == 0;
        const double endsAt = nowSinceReference() + (live ? kLiveLead : -1.0);
        const double startedAt = endsAt - kFocusSeconds;
        const std::int64_t before = lastRowId();
        ASSERT_GE(before, 0);
        writeRunningFocus(endsAt);

        ASSERT_TRUE(start()) << log.toStdString();
        ASSERT_TRUE(waitForLine(QStringLiteral("Storing round 1 (completed, 5 min)"))) << log.toStdString();
        // Kills land from at once to 150 ms after the line: before the
        // snapshot that leaves the focus, between it and the row, between
        // the row and the snapshot that lets the round go, and after both.
        constexpr int kDelaysUs[] = {0, 200, 400, 800, 1600, 3000, 6000, 12000, 25000, 150000};
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kDelaysUs[i % 10]);
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(pid_t(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(5000));
        ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);
        const QString killedLog = log;

        // The next start finishes whatever the killed run left and quits in order.
        ASSERT_TRUE(start()) << log.toStdString();
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        log += QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        if (log.contains(QStringLiteral("Round 1 is stored already")))
            ++foundStored;
        else if (log.contains(QStringLiteral("Storing round 1")))
            ++replayed;

        EXPECT_EQ(rowsAfter(before), 1) << "iteration " << i << (live ? " (live)" : " (at launch)")
                                        << "\n--- killed run:\n" << killedLog.toStdString()
                                        << "\n--- next run:\n" << log.toStdString();
        EXPECT_EQ(rowsAfter(before, startedAt), 1) << "iteration " << i << ": not the round that was ending";
        ++done;
    }
    EXPECT_GE(done, 6) << "too few rounds in the time given";
    EXPECT_EQ(rows(), std::int64_t(done));
    std::printf("%d kills: the next start stored the round %d times, found it stored %d times, had nothing to do %d "
                "times\n",
        done, replayed, foundStored, done - replayed - foundStored);
}

} // namespace
} // namespace quillet
