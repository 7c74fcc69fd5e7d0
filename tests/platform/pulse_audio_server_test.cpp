/*
 * Checks PulseAudioServer, and the MicrophoneSignal built on it, against a real pulseaudio process
 * with real recording and playing clients. The fixture starts the server, waits until `audio` is
 * connected and only then builds `signal`. Tests start clients whose properties make them pass for
 * some application, then wait with becomes until the server's news has come through. The signal's
 * callbacks gather in `told`, its log lines in `logs`.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

#include "platform/fake/log_capture.h"
#include "platform/linux/pulse_audio_server.h"
#include "signals/microphone_signal.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

// A sound server of the test's own: a null sink "t" (its monitor is no
// microphone) and a null source "mic", on a socket in a throwaway folder.
class PulseServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("parecord")).isEmpty())
            GTEST_SKIP() << "pulseaudio or parecord is not installed";
        ASSERT_TRUE(home.isValid());
        socket = QDir(home.path()).filePath(QStringLiteral("native"));
        startServer();
        audio = std::make_shared<PulseAudioServer>(address());
        ASSERT_TRUE(becomes([&] { return audio->isConnected(); }));
        signal = std::make_unique<MicrophoneSignal>(audio);
    }
    void TearDown() override
    {
        // Both go before the server stops, so its end is not taken for a lost connection. The
        // signal goes first because it was built on `audio`.
        signal.reset();
        audio.reset();
        for (auto& client : clients) {
            // Clients that a test has already ended are still in the list; killing a finished
            // process does nothing.
            client->kill();
            client->waitForFinished();
        }
        stopServer();
    }

    QByteArray address() const { return "unix:" + socket.toLocal8Bit(); }
    QProcessEnvironment environment(const QString& properties = {}) const
    {
        // The system's environment is kept so that programs are still found, while home, runtime
        // folder and server address are turned to the throwaway folder and away from the user's
        // own sound server.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), QDir(home.path()).filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(address()));
        // An inherited PULSE_PROP would give its properties to clients that are meant to have
        // none.
        env.remove(QStringLiteral("PULSE_PROP"));
        if (!properties.isEmpty())
            env.insert(QStringLiteral("PULSE_PROP"), properties);
        return env;
    }
    void startServer()
    {
        server = std::make_unique<QProcess>();
        server->setProcessEnvironment(environment());
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -n no default script is loaded, so just the modules named here exist. Without
        // daemonizing, the server stays our child and can be stopped; the idle time of -1 keeps it
        // running while it has no clients.
        server->start(QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--log-level=error"), QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=t"),
                QStringLiteral("-L"), QStringLiteral("module-null-source source_name=mic"), QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix socket=%1").arg(socket)});
        ASSERT_TRUE(server->waitForStarted());
        // A started process is not yet listening; the socket appears once the protocol module has
        // been loaded.
        ASSERT_TRUE(becomes([&] { return QFileInfo::exists(socket); }));
    }
    void stopServer()
    {
        if (!server)
            return;
        server->terminate();
        // The server gets 3 s to end by itself before it is killed.
        if (!server->waitForFinished(3000)) {
            server->kill();
            server->waitForFinished();
        }
        server.reset();
    }
    // A client of the server that runs until killed.
    QProcess* run(const QString& program, const QStringList& args, const QString& properties = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment(properties));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, args);
        // An ASSERT cannot be used in a function that returns a value, so a failed start is noted
        // and the test goes on.
        EXPECT_TRUE(process->waitForStarted());
        clients.push_back(std::move(process));
        // The pointer stays owned by `clients` and remains valid as the list grows, since only the
        // unique_ptrs move.
        return clients.back().get();
    }
    QProcess* record(const QString& properties = {}, const QString& device = QStringLiteral("mic"))
    {
        return run(QStringLiteral("parecord"), {QStringLiteral("-d"), device, QStringLiteral("/dev/null")}, properties);
    }
    void end(QProcess* client)
    {
        client->kill();
        client->waitForFinished();
    }
    void start()
    {
        signal->start([this](bool inUse) { told.push_back(inUse); });
    }
    bool holdersAre(const std::vector<MicrophoneSignal::Holder>& expected) const { return signal->holders() == expected; }

    // Declared first, so it is built before `audio` and `signal` and catches their lines from the
    // beginning.
    LogCapture logs;
    QTemporaryDir home;
    QString socket;
    std::unique_ptr<QProcess> server;
    std::shared_ptr<PulseAudioServer> audio;
    std::unique_ptr<MicrophoneSignal> signal;
    std::vector<std::unique_ptr<QProcess>> clients;
    std::vector<bool> told;
};

TEST_F(PulseServerTest, AMeetingApplicationRecordingIsACallUntilItStops)
{
    start();
    EXPECT_FALSE(signal->isInUse());
    // The program is still parecord; the property replaces the binary name that the server is
    // told.
    QProcess* zoom = record(QStringLiteral("application.process.binary=zoom"));
    ASSERT_TRUE(becomes([&] { return signal->isInUse(); }));
    EXPECT_EQ(signal->holders(), (std::vector<MicrophoneSignal::Holder> {{"zoom", true}}));
    EXPECT_TRUE(logs.contains("smartPause", "Microphone in use by a meeting app"));

    end(zoom);
    ASSERT_TRUE(becomes([&] { return !signal->isInUse(); }));
    EXPECT_TRUE(logs.contains("smartPause", "Microphone free for a call"));
    // Exactly two calls: one when the recording becomes a call and one when it ends, with none for
    // the idle state at the start.
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
}

TEST_F(PulseServerTest, APlainRecorderIsNoCall)
{
    start();
    record();
    // parecord is pacat under another name; the executable is what counts.
    ASSERT_TRUE(becomes([&] { return holdersAre({{"pacat", false}}); }))
        << (signal->holders().empty() ? std::string("no holder") : signal->holders().front().id);
    // The microphone does run, so it is the kind of holder that keeps this from being a call.
    EXPECT_TRUE(audio->state().inputDeviceRuns);
    EXPECT_FALSE(signal->isInUse());
    EXPECT_FALSE(signal->isSpeechOnly());
    EXPECT_TRUE(told.empty());
}

TEST_F(PulseServerTest, ADictationServiceAloneIsSpeechOnly)
{
    start();
    record(QStringLiteral("application.id=net.mkiol.SpeechNote"));
    ASSERT_TRUE(becomes([&] { return signal->isSpeechOnly(); }));
    EXPECT_FALSE(signal->isInUse());
    // The application id is given as the holder's name here, ahead of the executable's "pacat".
    EXPECT_EQ(signal->holders(), (std::vector<MicrophoneSignal::Holder> {{"net.mkiol.SpeechNote", false}}));
    EXPECT_TRUE(logs.contains("smartPause", "Microphone used by speech services only"));
}

TEST_F(PulseServerTest, RecordingWhatPlaysIsNoMicrophone)
{
    start();
    // The client passes for a meeting application, so only the recorded device, the sink's
    // monitor, can keep this from being a call.
    record(QStringLiteral("application.process.binary=zoom"), QStringLiteral("t.monitor"));
    ASSERT_TRUE(becomes([&] { return audio->state().others.size() == 1; }));
    EXPECT_FALSE(audio->state().inputDeviceRuns);
    EXPECT_FALSE(signal->isInUse());
}

TEST_F(PulseServerTest, ARefreshReadsTheServerWithoutTheEventLoop)
{
    start();
    record(QStringLiteral("application.id=us.zoom.xos"));
    // No event is handled here: only the refresh's own bounded read can see it.
    QElapsedTimer waited;
    // Bounds the loop at 5 s. No event loop runs in it, so a change can only come from refresh
    // itself.
    waited.start();
    while (!signal->isInUse() && waited.elapsed() < 5000)
        signal->refresh();
    EXPECT_TRUE(signal->isInUse());
}

TEST_F(PulseServerTest, TheDefaultOutputRunsWhileSomethingPlays)
{
    std::vector<bool> changes;
    audio->setOnOutputChange([&](bool running) { changes.push_back(running); });
    EXPECT_FALSE(audio->defaultOutputIsRunning());
    // Plays silence without end; an open stream is enough for the sink to count as running.
    QProcess* player = run(QStringLiteral("pacat"), {QStringLiteral("-d"), QStringLiteral("t"), QStringLiteral("/dev/zero")});
    ASSERT_TRUE(becomes([&] { return audio->defaultOutputIsRunning(); }));
    end(player);
    ASSERT_TRUE(becomes([&] { return !audio->defaultOutputIsRunning(); }));
    EXPECT_EQ(changes, (std::vector<bool> {true, false}));
}

TEST_F(PulseServerTest, AServerThatGoesAwayLeavesNothingInUseAndIsFoundAgain)
{
    start();
    record(QStringLiteral("application.process.binary=discord"));
    ASSERT_TRUE(becomes([&] { return signal->isInUse(); }));
    stopServer();
    ASSERT_TRUE(becomes([&] { return !signal->isInUse(); }));
    // No server: a refresh answers at once with what is known.
    QElapsedTimer asked;
    asked.start();
    signal->refresh();
    // A refresh that tried to wait for the lost server would go past this limit.
    EXPECT_LT(asked.elapsed(), 150);

    startServer();
    // The same `audio` object has to find the new server at the old address by itself, and gets 10
    // s for it.
    ASSERT_TRUE(becomes([&] { return audio->isConnected(); }, 10000));
    // The earlier recorder lost its server, so the new one needs a client of its own.
    record(QStringLiteral("application.process.binary=discord"));
    EXPECT_TRUE(becomes([&] { return signal->isInUse(); }));
}

} // namespace
} // namespace quillet
