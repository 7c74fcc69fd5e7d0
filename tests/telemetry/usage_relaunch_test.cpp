// A sending program killed in the middle of a batch and started again loses
// no record and has none taken twice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "platform/main_schedule.h"
#include "telemetry/usage_batch_sender.h"
#include "telemetry/usage_telemetry.h"
#include "tests/support/local_https_server.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

// Runs in the child: the telemetry over the given files, flushing until the
// queue is empty.
TEST(UsageRelaunch, Child)
{
    // Without the variable this is an ordinary run of the test binary, with no server or files for
    // the child to work on.
    if (env("QUILLET_USAGE_CHILD").isEmpty())
        GTEST_SKIP() << "run by the relaunch test";
    QSettings settings(env("QUILLET_USAGE_SETTINGS"), QSettings::IniFormat);
    UsageBatchSender::Options options;
    options.endpoint = UsageBatchSender::eventsEndpoint(env("QUILLET_USAGE_ORIGIN"));
    options.key = "phc_test";
    options.agent = "quillet-linux/0";
    options.extraCas = QSslCertificate::fromPath(env("QUILLET_USAGE_CA"));
    UsageTelemetry::Parts parts;
    parts.defaults = &settings;
    parts.file = env("QUILLET_USAGE_FILE").toStdString();
    parts.sender = std::make_unique<UsageBatchSender>(std::move(options));
    parts.key = "phc_test";
    parts.now = [] { return WallDate::fromUnix(1767258000); };
    parts.context = [] { return UsageContext {}; };
    parts.settings = [] { return UsageSettings {}; };
    parts.schedule = mainThreadSchedule();
    UsageTelemetry usage(std::move(parts));
    usage.flush();
    // The event loop has to run here, since the answers arrive through it. A queue that is not
    // empty after 60 seconds fails the test, which gives the child the non-zero exit code its
    // parent looks for.
    ASSERT_TRUE(testing::becomes([&] { return usage.state().queue.empty(); }, 60000));
}

std::vector<std::string> idsIn(const QByteArray& body)
{
    std::vector<std::string> out;
    const auto json = nlohmann::json::parse(body.toStdString());
    for (const auto& entry : json.at("batch"))
        out.push_back(entry.at("uuid").get<std::string>());
    return out;
}

TEST(UsageRelaunch, AKillMidBatchLosesAndDoublesNothing)
{
    // The child has the variable set, so this guard keeps it from ever starting children of its
    // own.
    if (!env("QUILLET_USAGE_CHILD").isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    testing::LocalHttpsServer server;
    ASSERT_TRUE(server.isListening());
    const QString settingsPath = dir.filePath("Quillet.conf");
    {
        // Destroyed at the end of this block, which writes the values to disk before a child opens
        // the same file.
        QSettings settings(settingsPath, QSettings::IniFormat);
        settings.setValue("usageNoticeShown", true);
        settings.setValue("usageInstallID", "8F0C2E1A-3B4D-4C5E-9F60-718293A4B5C6");
    }
    const std::string file = dir.filePath("usage-state.json").toStdString();
    UsageState state;
    std::set<std::string> queued;
    for (int i = 0; i < 250; ++i) {
        std::array<std::uint8_t, 16> random {};
        // The counter goes into the last two bytes so that the random part differs for each
        // record. 0 to 249 fit into byte 15; byte 14 would come into play from 256.
        random[15] = std::uint8_t(i);
        random[14] = std::uint8_t(i >> 8);
        state.queue.push_back(UsageRecord::make(
            UsageEvent::introFinished(UsageMode::pomodoro), WallDate::fromUnix(1767250000 + i), {}, random));
        queued.insert(state.queue.back().uuid);
    }
    // Two equal ids would leave the set smaller than 250, and the comparison at the end could no
    // longer tell a lost record from a doubled one.
    ASSERT_EQ(queued.size(), 250u);
    ASSERT_TRUE(UsageStateFile(file).save(state));

    // Starts this same test binary again, limited to the Child test, and hands it the paths, the
    // origin and the certificate through its environment. Its output goes to the parent's own.
    auto run = [&](QProcess& child) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QUILLET_USAGE_CHILD", "1");
        e.insert("QUILLET_USAGE_SETTINGS", settingsPath);
        e.insert("QUILLET_USAGE_FILE", QString::fromStdString(file));
        e.insert("QUILLET_USAGE_ORIGIN", server.origin());
        e.insert("QUILLET_USAGE_CA", server.certificateFile());
        child.setProcessEnvironment(e);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UsageRelaunch.Child"});
        ASSERT_TRUE(child.waitForStarted());
    };

    // The first batch is taken; the second is never answered, and the
    // program dies while it waits.
    server.script.push_back({});
    server.script.push_back({200, {}, "", 0, true});
    {
        QProcess first;
        run(first);
        // A kill before the second request would miss the case; with two requests at the server,
        // one batch is answered and one is still waiting.
        ASSERT_TRUE(testing::becomes([&] { return server.requests.size() == 2; }, 30000));
        first.kill();
        ASSERT_TRUE(first.waitForFinished());
    }
    // Both scripted answers are used up by now, so this run's requests get the server's unscripted
    // one.
    QProcess second;
    run(second);
    // Polled through the event loop and not with waitForFinished, because the server lives in this
    // process and needs the loop to answer the child.
    ASSERT_TRUE(testing::becomes([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitCode(), 0);

    // Every answered request took its batch.
    std::multiset<std::string> taken;
    // Request 1 is the one left unanswered, so its ids do not count as taken; they have to turn up
    // again in a later request.
    for (std::size_t i = 0; i < server.requests.size(); ++i)
        if (i != 1)
            for (const auto& id : idsIn(server.requests[i].body))
                taken.insert(id);
    // Equal sets mean that no record was lost. The size of the multiset then shows doubles: one id
    // taken twice would make it 251 against 250.
    EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()), queued);
    EXPECT_EQ(taken.size(), queued.size());
    EXPECT_TRUE(UsageStateFile(file).load(DayCalendar {}).queue.empty());
}

} // namespace
} // namespace quillet
