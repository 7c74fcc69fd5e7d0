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
        for (const char* sub : {"config", "data/Quillet", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub)));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
        QProcessEnvironment env = display.environment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.quillet.*.info=true"));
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

    // Rows whose start is within `near` seconds of `startedAt`; all rows
    // without one.
    int rows(std::optional<double> startedAt = std::nullopt) const
    {
        sqlite3* db = nullptr;
        const QByteArray path = data(QStringLiteral("Stats.store")).toLocal8Bit();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return -1;
        }
        sqlite3_stmt* count = nullptr;
        const char* sql = startedAt ? "SELECT count(*) FROM StatsRound WHERE abs(startedAt - ?1) < 0.01"
                                    : "SELECT count(*) FROM StatsRound";
        int found = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &count, nullptr) == SQLITE_OK) {
            if (startedAt)
                sqlite3_bind_double(count, 1, *startedAt);
            if (sqlite3_step(count) == SQLITE_ROW)
                found = sqlite3_column_int(count, 0);
        }
        sqlite3_finalize(count);
        sqlite3_close(db);
        return found;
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

        EXPECT_EQ(rows(startedAt), 1) << "iteration " << i << (live ? " (live)" : " (at launch)")
                                      << "\n--- killed run:\n" << killedLog.toStdString()
                                      << "\n--- next run:\n" << log.toStdString();
        ++done;
    }
    EXPECT_GE(done, 6) << "too few rounds in the time given";
    EXPECT_EQ(rows(), done);
    std::printf("%d kills: the next start stored the round %d times, found it stored %d times, had nothing to do %d "
                "times\n",
        done, replayed, foundStored, done - replayed - foundStored);
}

} // namespace
} // namespace quillet
