// The sound player on a real PulseAudio server of the test's own, with one
// null sink whose monitor records what came out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/chime_sound.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/linux_sound_player.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/main_schedule.h"
#include "signals/chime.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

// Shared by the module that creates the sink, the silence stream and the monitor's name, so the
// three cannot drift apart.
const char* const kSink = "quillet_null";
// Set only for the child process of the last test. It keeps the suite from starting a server and
// selects the part of that test which runs without one.
const char* const kNoServerChild = "QUILLET_SOUND_TEST_WITHOUT_SERVER";

QStringList soundsFolder() { return {QStringLiteral(QUILLET_TEST_SOUNDS_DIR)}; }

// Runs the event loop until `done` holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so it is tried at least once even with no time
    // given. The time is a lower bound for giving up: a slow condition, such as one that starts
    // pactl, can run past it.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Timers and audio callbacks of this thread run only in here; a plain sleep would leave a
        // chime's play head standing still.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void pump(int ms)
{
    // The condition never holds, so the event loop runs for the full time.
    waitFor([] { return false; }, ms);
}

class SoundServer {
public:
    SoundServer()
    {
        // Socket and runtime files go into the throwaway home, which keeps this server apart from
        // one the user may be running.
        folder_ = testing::throwawayHome() / "pulse";
        std::filesystem::create_directories(folder_);
        socket_ = (folder_ / "native").string();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_RUNTIME_PATH", QString::fromStdString(folder_.string()));
        daemon_.setProcessEnvironment(env);
        // No default configuration is read, so the two modules named here are all there is: the
        // sink and the socket. The server also must not leave when idle, as tests have pauses
        // without any stream.
        daemon_.start("pulseaudio",
            {"-n", "--daemonize=no", "--log-level=error", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
                "-L", QStringLiteral("module-null-sink sink_name=%1").arg(kSink), "-L",
                QStringLiteral("module-native-protocol-unix socket=%1").arg(QString::fromStdString(socket_))});
        if (!daemon_.waitForStarted(5000))
            return;
        // The socket file can appear before the server answers, so a real request has to succeed
        // too. The file is tested first, which saves starting pactl in vain.
        waitFor([this] { return std::filesystem::exists(socket_) && pactl({"info"}).has_value(); }, 10000);
    }
    ~SoundServer()
    {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000))
            daemon_.kill();
    }

    QString address() const { return "unix:" + QString::fromStdString(socket_); }
    bool isUp() const { return daemon_.state() == QProcess::Running && std::filesystem::exists(socket_); }

    // Runs pactl against this server whatever the process's own environment says; the constructor
    // needs that, as PULSE_SERVER is set only after it returns. A tool that is missing, takes over
    // 5 s or reports failure gives no value.
    std::optional<QString> pactl(const QStringList& args) const
    {
        QProcess tool;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", address());
        tool.setProcessEnvironment(env);
        tool.start("pactl", args);
        if (!tool.waitForFinished(5000) || tool.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // Streams of this process playing into the server's sinks.
    int ourSinkInputs() const
    {
        const auto out = pactl({"list", "sink-inputs"});
        // -1 is neither of the counts the tests wait for, so a failed query just makes them ask
        // again.
        if (!out)
            return -1;
        // Matching the process id leaves out the silence stream, which belongs to pacat. The
        // quotes are part of the match, so process 42 is not found in 4242.
        const QString mine = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
        return int(out->count(mine));
    }

    // Records the null sink's monitor as 16-bit mono samples at 44.1 kHz. A
    // stream of silence keeps the sink running, so the recorder is known to
    // be live (its file grows) before anything is played: the monitor of an
    // idle null sink delivers nothing for its first second or so.
    class Recording {
    public:
        Recording(const SoundServer& server, std::filesystem::path file) : file_(std::move(file))
        {
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("PULSE_SERVER", server.address());
            const QStringList format {"--raw", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=10"};
            silence_.setProcessEnvironment(env);
            silence_.start("pacat", QStringList {"--playback", "-d", kSink} + format + QStringList {"/dev/zero"});
            recorder_.setProcessEnvironment(env);
            recorder_.setStandardOutputFile(QString::fromStdString(file_.string()));
            recorder_.start("parec", QStringList {"-d", QStringLiteral("%1.monitor").arg(kSink)} + format);
            live_ = silence_.waitForStarted(5000) && recorder_.waitForStarted(5000) && waitFor([&] {
                std::error_code error;
                // 44100 samples of 2 bytes make 88200 bytes a second, so 8820 is 0.1 s. On failure
                // file_size returns the largest value there is, which passes the comparison, so
                // the error has to be tested as well.
                return std::filesystem::file_size(file_, error) > 8820 && !error; // 0.1 s
            }, 10000);
        }
        ~Recording() { end(); }

        bool isLive() const { return live_; }

        // The samples recorded so far, the silence included.
        std::vector<double> stop()
        {
            // The recorder must have ended before the file is read, or its last samples could be
            // missing. The destructor calls end() again, which then finds both processes stopped
            // and does nothing.
            end();
            std::ifstream in(file_, std::ios::binary);
            std::vector<double> out;
            char bytes[2];
            // Low byte first, as s16le says: bytes 00 40 make 0x4000, 16384, which is 0.5. The
            // unsigned casts keep a low byte above 127 from spreading its sign into the high one.
            // An odd byte at the end is dropped.
            while (in.read(bytes, 2))
                out.push_back(double(std::int16_t(std::uint8_t(bytes[0]) | (std::uint8_t(bytes[1]) << 8))) / 32768.0);
            return out;
        }

    private:
        void end()
        {
            // The recorder goes first, so the sink is still kept running by the silence up to the
            // recording's last sample.
            for (QProcess* process : {&recorder_, &silence_})
                if (process->state() != QProcess::NotRunning) {
                    process->terminate();
                    if (!process->waitForFinished(3000))
                        process->kill();
                }
        }

        std::filesystem::path file_;
        QProcess silence_;
        QProcess recorder_;
        bool live_ = false;
    };

private:
    std::filesystem::path folder_;
    std::string socket_;
    QProcess daemon_;
};

// First and last sample louder than -45 dBFS, in seconds; none for silence.
std::optional<std::pair<double, double>> audibleSpan(const std::vector<double>& samples)
{
    // About 0.0056 of full scale, or 184 steps of a 16-bit sample.
    const double threshold = std::pow(10.0, -45.0 / 20);
    std::optional<std::size_t> first, last;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > threshold) {
            if (!first)
                first = i;
            // Moves on with each loud sample, so pauses inside the sound count as part of the
            // span; only the silence before and after is cut off.
            last = i;
        }
    if (!first)
        return std::nullopt;
    return std::pair {double(*first) / 44100, double(*last) / 44100};
}

class LinuxSoundPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaves server null, and with it the PULSE_SERVER that the child was given, which points
        // at no server.
        if (qEnvironmentVariableIsSet(kNoServerChild))
            return;
        server = new SoundServer;
        // Before anything asks Qt for audio devices: the server is read once.
        qputenv("PULSE_SERVER", server->address().toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "run without a sound server";
        ASSERT_TRUE(server->isUp()) << "pulseaudio did not start";
    }

    // Shared by all tests of the suite and null in the child, where SetUp skips them.
    static SoundServer* server;
};

SoundServer* LinuxSoundPlayerTest::server = nullptr;

TEST_F(LinuxSoundPlayerTest, FindsOnlyItsOwnFilesAndReadsTheirLength)
{
    LinuxSoundPlayer player(soundsFolder());
    EXPECT_FALSE(player.locate("QuilletChime-quillet.wav").isEmpty());
    EXPECT_TRUE(player.locate("QuilletChime-glass.wav").isEmpty());
    EXPECT_EQ(player.load("QuilletChime-glass.wav"), nullptr);
    // A name is never a path out of the sounds folder.
    for (const char* name : {"../sounds/QuilletChime-quillet.wav", "/etc/passwd", ".", ""})
        EXPECT_TRUE(player.locate(name).isEmpty()) << name;

    const auto sound = player.load("QuilletChime-quillet.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->duration(), 1.6);

    // A file of that name that is no sound cannot be loaded.
    const auto folder = testing::throwawayHome() / "bad-sounds";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "QuilletChime-knock.wav") << "not a sound at all";
    LinuxSoundPlayer bad({QString::fromStdString(folder.string())});
    // locate goes by the name alone, while load also has to read the file; the pair shows that the
    // null comes from the content and not from a missing file.
    EXPECT_FALSE(bad.locate("QuilletChime-knock.wav").isEmpty());
    EXPECT_EQ(bad.load("QuilletChime-knock.wav"), nullptr);
}

TEST_F(LinuxSoundPlayerTest, LooksBesideTheBinaryThenInTheDataFolders)
{
    const QString binary = QCoreApplication::applicationDirPath();
    const auto data = testing::throwawayHome() / "installed-data";
    std::filesystem::create_directories(data / "quillet" / "sounds");
    std::filesystem::copy_file(std::filesystem::path(QUILLET_TEST_SOUNDS_DIR) / "QuilletChime-knock.wav",
        data / "quillet" / "sounds" / "QuilletChime-knock.wav");
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(data.string()));

    const QStringList folders = LinuxSoundPlayer::defaultFolders();
    // Fatal, because the lines below index the list.
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders[0], binary + "/share/quillet/sounds"); // the build tree
    EXPECT_EQ(folders[1], QDir::cleanPath(binary + "/../share/quillet/sounds")); // an installed prefix
    EXPECT_TRUE(folders.contains(QString::fromStdString((data / "quillet" / "sounds").string())));

    LinuxSoundPlayer player;
    const auto sound = player.load("QuilletChime-knock.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->duration(), 1.0);
    qunsetenv("XDG_DATA_DIRS");
}

TEST_F(LinuxSoundPlayerTest, AChimeComesOutOfTheSinkForItsLength)
{
    LinuxSoundPlayer player(soundsFolder());
    Chime chime(player, std::make_shared<SystemFocusClock>(), mainThreadSchedule());
    const ChimeSound& siren = *ChimeSound::find("siren");

    // Live before the chime starts, so the beginning of the sound cannot be lost. The silence
    // recorded ahead of it does no harm, as only the audible span is measured.
    SoundServer::Recording recording(*server, testing::throwawayHome() / "siren.raw");
    ASSERT_TRUE(recording.isLive());
    chime.play(siren.id);
    ASSERT_TRUE(chime.playing());
    EXPECT_DOUBLE_EQ(chime.playing()->duration, siren.length); // from the file's header
    EXPECT_TRUE(waitFor([&] { return server->ourSinkInputs() == 1; }, 3000));

    // The play head clears itself a little after the sound's end.
    EXPECT_TRUE(waitFor([&] { return !chime.playing(); }, int(siren.length * 1000) + 1500));
    // Lets the end of the sound, still on its way through the server, reach the file before the
    // recorder is stopped.
    pump(400);
    const auto span = audibleSpan(recording.stop());
    ASSERT_TRUE(span) << "nothing came out of the sink";
    const double heard = span->second - span->first;
    // The lower bound leaves room for a start and an end quieter than the threshold. For a sound
    // of 2 s the span has to lie between 1.7 and 2.15 s, so a cut or a repeat would show.
    EXPECT_GT(heard, siren.length - 0.3) << heard << " s heard";
    EXPECT_LT(heard, siren.length + 0.15) << heard << " s heard";

    // At the end the stream goes back to the server.
    EXPECT_TRUE(waitFor([&] { return server->ourSinkInputs() == 0; }, 3000));
}

TEST_F(LinuxSoundPlayerTest, OneStreamAtATimeThroughRestartsAndChanges)
{
    LinuxSoundPlayer player(soundsFolder());
    Chime chime(player, std::make_shared<SystemFocusClock>(), mainThreadSchedule());
    int most = 0;
    // Polls for the whole time and keeps the highest count seen. A failed query gives -1 and
    // cannot raise it.
    const auto watch = [&](int ms) {
        waitFor([&] {
            most = std::max(most, server->ourSinkInputs());
            return false;
        }, ms);
    };

    chime.play("lullaby");
    ASSERT_TRUE(waitFor([&] { return server->ourSinkInputs() == 1; }, 3000));
    chime.play("lullaby"); // from the beginning again
    watch(300);
    chime.play("modem");
    watch(300);
    // Two streams overlapping at a restart or a change would be seen as 2, and 0 would mean that
    // nothing played.
    EXPECT_EQ(most, 1);
    EXPECT_EQ(chime.playing()->id, "modem");

    chime.stop();
    EXPECT_TRUE(waitFor([&] { return server->ourSinkInputs() == 0; }, 3000));
    EXPECT_FALSE(chime.playing());
}

// Root mean square of the last `seconds` of a recording, in dBFS.
double tailLevel(const std::vector<double>& samples, double seconds)
{
    // Half a second is 22050 samples; a shorter recording is used whole, so the start index cannot
    // fall below zero.
    const std::size_t count = std::min(samples.size(), std::size_t(seconds * 44100));
    double sum = 0;
    for (std::size_t i = samples.size() - count; i < samples.size(); ++i)
        sum += samples[i] * samples[i];
    const double rms = count ? std::sqrt(sum / double(count)) : 0;
    // The logarithm of zero is minus infinity, so digital silence and an empty recording get a
    // fixed floor instead. An rms of 0.1 gives -20 dBFS.
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

TEST_F(LinuxSoundPlayerTest, TheSnowFadesInThroughTheSinkAndOutToSilence)
{
    LinuxSoundPlayer player(soundsFolder());
    const auto snow = player.load("IntroSnow.wav");
    ASSERT_NE(snow, nullptr);
    EXPECT_GT(snow->duration(), 20);

    SoundServer::Recording rising(*server, testing::throwawayHome() / "snow-in.raw");
    ASSERT_TRUE(rising.isLive());
    // Silent before play, so that the first samples do not come out at full volume ahead of the
    // ramp.
    snow->fadeTo(0, 0);
    EXPECT_EQ(snow->volume(), 0);
    ASSERT_TRUE(snow->play());
    snow->fadeTo(1, 3);
    EXPECT_TRUE(snow->isPlaying());
    pump(1000);
    // Measures roughly the second half of the first second, well inside the 3 s ramp.
    const double early = tailLevel(rising.stop(), 0.5);
    SoundServer::Recording full(*server, testing::throwawayHome() / "snow-full.raw");
    ASSERT_TRUE(full.isLive());
    pump(2500);
    // At least 1 s and 2.5 s of pumping have passed since the fade began, so the ramp is over and
    // the last half second is at full volume.
    const double late = tailLevel(full.stop(), 0.5);
    EXPECT_GT(late, -50) << late << " dBFS";
    // A ramp, not a step: quieter a second in than at the top.
    EXPECT_LT(early, late - 3) << early << " then " << late << " dBFS";
    EXPECT_GT(snow->position(), 2.5);
    EXPECT_EQ(snow->volume(), 1);

    snow->fadeTo(0, 1.5);
    SoundServer::Recording falling(*server, testing::throwawayHome() / "snow-out.raw");
    ASSERT_TRUE(falling.isLive());
    pump(3500);
    // The fade takes 1.5 s of the 3.5 s waited, so the half second measured lies wholly after it.
    // The sound is stopped only later: this silence comes from the volume.
    const double after = tailLevel(falling.stop(), 0.5);
    EXPECT_LT(after, -80) << after << " dBFS";
    snow->stop();
    EXPECT_FALSE(snow->isPlaying());
    EXPECT_EQ(snow->position(), 0);
}

// Run in a child of this binary: Qt reads the sound server once per process.
TEST(LinuxSoundPlayerWithoutServer, NothingStartsAndTheChimeSaysSo)
{
    if (!qEnvironmentVariableIsSet(kNoServerChild)) {
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        // Without this variable the child would take this branch too and start a child of its own,
        // without end.
        env.insert(kNoServerChild, "1");
        env.insert("PULSE_SERVER", QString::fromStdString((testing::throwawayHome() / "no-server").string()));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=LinuxSoundPlayerWithoutServer.*"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // The exit code alone proves little, as gtest also returns 0 when a filter matches no
        // test; this line shows that the one test did run.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    LogCapture log;
    LinuxSoundPlayer player(soundsFolder());
    const auto sound = player.load("QuilletChime-quillet.wav");
    ASSERT_NE(sound, nullptr); // the file is there; only the server is missing
    EXPECT_FALSE(sound->play());

    Chime chime(player, std::make_shared<SystemFocusClock>(), mainThreadSchedule());
    chime.play("quillet");
    // A sound that does not start leaves no play head behind, and the log is where the reason is
    // told.
    EXPECT_FALSE(chime.playing());
    EXPECT_TRUE(log.contains("sound", "Chime did not start: QuilletChime-quillet.wav"));
}

} // namespace
} // namespace quillet
