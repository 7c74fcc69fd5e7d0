/*
 * Runs the update engine end to end against a local HTTPS server, with feeds signed by a key pair
 * made for the test. A test queues responses in the order they will be asked for, the feed first
 * and the archive second, then builds an engine, starts a check and waits until the delegate
 * records the end of a cycle. The delegate and presenter answer from plain fields, which have to
 * be set before the check. Results are read from the temporary folder, the server's request list
 * and the captured log. The second fixture uses a fake wake timer and a wall clock moved by hand,
 * so days pass at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/fake/fake_wake_timer.h"
#include "platform/fake/log_capture.h"
#include "tests/support/local_https_server.h"
#include "tests/support/wait_for.h"
#include "updates/engine_update_framework.h"
#include "updates/update_engine.h"
#include "updates/update_feed.h"
#include "updates/update_schedule.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpsServer;

std::string sha256Hex(const QByteArray& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    // Two hex digits per byte plus the terminator that sodium_bin2hex writes: a 32-byte digest
    // needs 65 characters. The returned string ends at that terminator and holds 64.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an error of its own.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Plays the program's side of the engine: it answers from fields and records what it is told.
// Nothing links `holding` to `postpone`, so a test sets the one it needs.
struct RecordingDelegate : UpdateEngine::Delegate {
    std::optional<std::string> feed;
    bool holding = false;
    bool holdsRelaunch() const override { return holding; }
    bool postpone = false;
    // The install step the engine handed over. It stays empty until a relaunch is postponed, and
    // calling it while empty would throw.
    std::function<void()> held;
    // One entry per finished cycle, with nullopt for a cycle that ended without an error.
    // `runCheck` watches the size to learn that a check is over.
    std::vector<std::optional<UpdateError>> cycles;
    std::vector<std::pair<std::string, bool>> shown;

    std::optional<std::string> feedUrlString() override { return feed; }
    bool shouldPostponeRelaunch(const UpdateItem&, std::function<void()> install) override
    {
        // The function is kept only when postponing. Otherwise it is dropped, and returning false
        // leaves the install to the engine.
        if (postpone)
            held = std::move(install);
        return postpone;
    }
    void didFinishUpdateCycle(const std::optional<UpdateError>& error) override { cycles.push_back(error); }
    bool supportsGentleScheduledUpdateReminders() override { return true; }
    // The feeds served here say `critical` is false, so this returns false for them and a
    // scheduled find is left to the program.
    bool shouldShowScheduledUpdateItself(const UpdateItem& item) override { return item.critical; }
    void willShowUpdate(const UpdateItem& item, bool byEngine) override { shown.emplace_back(item.version, byEngine); }
    void didReceiveUserAttention() override {}
    void willFinishUpdateSession() override {}
};

// Stands in for the user. It calls `choose` before `showFound` returns, so the engine has to cope
// with an answer that arrives inside its own call.
struct ChoosingPresenter : UpdateEngine::Presenter {
    Choice choice = Choice::install;
    int upToDate = 0;
    // Counts failed checks and failed installs together, so the number alone does not tell which
    // of the two happened.
    int failed = 0;
    std::vector<fs::path> downloaded;
    void showFound(const UpdateItem&, const std::string&, bool, std::function<void(Choice)> choose) override
    {
        choose(choice);
    }
    void showUpToDate(const std::string&) override { ++upToDate; }
    void showCheckFailed() override { ++failed; }
    void showProgress(std::uint64_t, std::uint64_t, std::function<void()>) override {}
    void showDownloaded(const fs::path& file) override { downloaded.push_back(file); }
    void showInstallFailed() override { ++failed; }
};

// Holds what an engine points at. The engine gets raw pointers to the settings and the presenter
// and a reference to the delegate, so it must be destroyed before the fixture. Tests ensure this
// by keeping it in a local variable.
class UpdateEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server or a key.
        ASSERT_TRUE(server.isListening());
        // sodium_init returns 0 the first time and 1 when the library is already set up, as it is
        // for later tests in the same process. Only a negative value is a failure.
        ASSERT_GE(sodium_init(), 0);
        // Writes straight into the string's buffer, so `secretKey` must already have its full
        // length, which its initializer gives it.
        crypto_sign_keypair(publicKey.data(), reinterpret_cast<unsigned char*>(secretKey.data()));
        appImage = fs::path(dir.path().toStdString()) / "apps" / "Quillet.AppImage";
        fs::create_directories(appImage.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the old content
        // is on disk before the mode is changed.
        std::ofstream(appImage) << "#!/bin/sh\necho old\n";
        fs::permissions(appImage, fs::perms(0755));
        delegate.feed = (server.origin() + "/feed.json?channel=stable&token=s3cret").toStdString();
    }

    // A feed offering `version` whose archive is `archive`, described with
    // `declaredLength` and `sha` (the archive's own when empty).
    void serveFeed(const std::string& version, const QByteArray& archive, qint64 declaredLength = -1,
        std::string sha = {}, const std::string& kind = "appimage")
    {
        // The JSON is joined as plain text without escaping, so `version`, `kind` and `sha` must
        // not contain quotes or backslashes. A negative `declaredLength` means the true size: a
        // 19-byte archive is declared as 19 unless the caller says otherwise.
        const std::string payload = R"({"feedFormat":1,"product":"com.quillet.app","items":[{"version":")" + version
            + R"(","build":"1","critical":false,"notes":"Better.","downloads":[{"kind":")" + kind
            + R"(","arch":"x86_64","url":")" + (server.origin() + "/q.AppImage").toStdString() + R"(","length":)"
            + std::to_string(declaredLength < 0 ? archive.size() : declaredLength) + R"(,"sha256":")"
            + (sha.empty() ? sha256Hex(archive) : sha) + R"("}]}]})";
        // Only the feed is queued here. A test that expects a download pushes the archive's
        // response itself, after this call.
        server.script.push_back({200, {}, QByteArray::fromStdString(*UpdateFeed::seal(payload, secretKey))});
    }

    // An empty path stands for a program that does not run from an AppImage. Version 1.4.0, build
    // 1 and x86_64 are what the feed's items are compared with.
    std::unique_ptr<UpdateEngine> engine(fs::path runningAppImage)
    {
        UpdateEngine::Setup setup;
        setup.key = publicKey;
        setup.runningVersion = "1.4.0";
        setup.runningBuild = "1";
        setup.arch = "x86_64";
        // The local server's certificate is given as an extra authority, because the system has no
        // reason to accept it.
        setup.extraCas = {server.certificate()};
        setup.appImage = std::move(runningAppImage);
        setup.downloadFolder = fs::path(dir.path().toStdString()) / "Downloads";
        setup.settings = &settings;
        setup.presenter = &presenter;
        setup.relaunch = [this] { ++relaunches; };
        return std::make_unique<UpdateEngine>(std::move(setup), delegate);
    }

    // Starts a check and waits for one more finished cycle. The count is taken before the call
    // because a check may end at once, and because earlier cycles must not pass for this one.
    // False means that no end came within the limit. With `user` false it acts as a scheduled
    // check.
    bool runCheck(UpdateEngine& e, bool user = true)
    {
        const std::size_t before = delegate.cycles.size();
        e.checkForUpdates(user);
        return testing::becomes([&] { return delegate.cycles.size() > before; }, 10000);
    }

    int archiveRequests() const
    {
        return int(std::count_if(server.requests.begin(), server.requests.end(),
            [](const auto& r) { return r.path == "/q.AppImage"; }));
    }

    // Directory order is unspecified, so compare the result only with a list of one name. A
    // temporary file left beside the AppImage shows up as a second name.
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(appImage.parent_path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    LocalHttpsServer server;
    QTemporaryDir dir;
    QSettings settings {QTemporaryDir().path() + "/s.ini", QSettings::IniFormat};
    UpdateRules::PublicKey publicKey {};
    std::string secretKey = std::string(crypto_sign_SECRETKEYBYTES, '\0');
    fs::path appImage;
    RecordingDelegate delegate;
    ChoosingPresenter presenter;
    int relaunches = 0;
    LogCapture log;
};

TEST_F(UpdateEngineTest, AGoodFeedReplacesTheAppImageAndRelaunches)
{
    const QByteArray archive = "#!/bin/sh\necho new\n";
    serveFeed("1.5.0", archive);
    server.script.push_back({200, {}, archive});
    // A download killed earlier left its temporary behind.
    std::ofstream(appImage.parent_path() / ".Quillet.AppImage.update-Ab12Cd") << "half";
    auto e = engine(appImage);
    // The leftover is gone before a check has begun, so building the engine is what clears it
    // away.
    EXPECT_EQ(folderNames(), std::vector<std::string> {"Quillet.AppImage"});

    ASSERT_TRUE(runCheck(*e));
    EXPECT_EQ(delegate.cycles.back(), std::nullopt);
    EXPECT_EQ(readAll(appImage), archive.toStdString());
    // The response carries no file mode, so the new file must be given the executable mode the old
    // one had.
    EXPECT_EQ(fs::status(appImage).permissions(), fs::perms(0755));
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(folderNames(), std::vector<std::string> {"Quillet.AppImage"});
    EXPECT_TRUE(e->lastCheck().has_value());
    // The address's query may carry a token: it never reaches the log.
    for (const auto& line : log.lines())
        EXPECT_FALSE(line.message.contains("s3cret")) << line.message.toStdString();
}

TEST_F(UpdateEngineTest, AHeldRelaunchInstallsOnlyWhenLetGo)
{
    const QByteArray archive = "#!/bin/sh\necho new\n";
    serveFeed("1.5.0", archive);
    server.script.push_back({200, {}, archive});
    delegate.postpone = true;
    auto e = engine(appImage);
    // The cycle ends here without an error although nothing is installed yet: postponing counts as
    // a finished cycle.
    ASSERT_TRUE(runCheck(*e));
    ASSERT_TRUE(delegate.held);
    EXPECT_EQ(readAll(appImage), "#!/bin/sh\necho old\n");
    EXPECT_EQ(relaunches, 0);
    // Replaces the file and relaunches before it returns, which is why the results can be checked
    // without waiting.
    delegate.held();
    EXPECT_EQ(readAll(appImage), archive.toStdString());
    EXPECT_EQ(relaunches, 1);
}

TEST_F(UpdateEngineTest, RefusesWhatTheSignedFeedDoesNotVouchFor)
{
    const QByteArray archive = "#!/bin/sh\necho new\n";
    // Each row queues its own responses and names the log line and the number of archive requests
    // expected. A bad signature must stop the check before the archive is asked for, hence 0 there
    // and 1 in the other rows.
    const struct {
        const char* what;
        std::function<void()> serve;
        const char* logged;
        int archiveGets;
    } cases[] = {
        {"flipped payload byte",
            [&] {
                serveFeed("1.5.0", archive);
                auto envelope = nlohmann::json::parse(server.script.back().body.toStdString());
                std::string p = envelope["payload"];
                // Puts another Base64 letter in place, so the text still decodes and the signature
                // is what fails, not the decoding. The conditional makes sure the character really
                // changes: an 'A' becomes 'B', and anything else becomes 'A'.
                p[10] = p[10] == 'A' ? 'B' : 'A';
                envelope["payload"] = p;
                server.script.back().body = QByteArray::fromStdString(envelope.dump());
            },
            "Update check failed: the feed's signature does not match", 0},
        {"wrong SHA-256",
            [&] {
                // A well-formed digest of 64 digits with the right length beside it, so the
                // mismatch can only be found once the whole archive has been hashed.
                serveFeed("1.5.0", archive, -1, std::string(64, 'e'));
                server.script.push_back({200, {}, archive});
            },
            "Update check failed: the download does not match the feed", 1},
        {"longer than declared",
            [&] {
                // The archive has 19 bytes and the feed says 8. The digest is the archive's own,
                // so only the length gives it away, and this case has its own message.
                serveFeed("1.5.0", archive, 8);
                server.script.push_back({200, {}, archive});
            },
            "Update check failed: the download is longer than the feed says", 1},
        {"shorter than declared",
            [&] {
                // The feed says 24 bytes and 19 arrive, with the correct digest. Too few bytes are
                // reported in the same words as a wrong digest.
                serveFeed("1.5.0", archive, archive.size() + 5);
                server.script.push_back({200, {}, archive});
            },
            "Update check failed: the download does not match the feed", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests and queued responses are cleared for each row, so the request count belongs to
        // this row and no unused response is served to the next.
        server.requests.clear();
        server.script.clear();
        c.serve();
        auto e = engine(appImage);
        ASSERT_TRUE(runCheck(*e));
        ASSERT_TRUE(delegate.cycles.back().has_value());
        EXPECT_EQ(delegate.cycles.back()->kind, UpdateError::Kind::failed);
        EXPECT_TRUE(log.contains("updates", c.logged));
        EXPECT_EQ(archiveRequests(), c.archiveGets);
        EXPECT_EQ(readAll(appImage), "#!/bin/sh\necho old\n");
        EXPECT_EQ(folderNames(), std::vector<std::string> {"Quillet.AppImage"});
        EXPECT_EQ(relaunches, 0);
    }
    // The presenter is shared by the four rows, so this means that the user was told of a failure
    // once per row.
    EXPECT_EQ(presenter.failed, 4);
}

TEST_F(UpdateEngineTest, AHugeArchiveIsCutOffAtItsSignedLength)
{
    // The digest is not meant to match. The length limit has to end the download first, as the log
    // line below shows.
    serveFeed("1.5.0", QByteArray(1000, 'x'), 1000, std::string(64, '0'));
    // The last value asks for a body of 64 MiB against the 1000 bytes declared, far more than
    // should be taken in before the cut.
    server.script.push_back({200, {}, {}, 64 * 1024 * 1024});
    auto e = engine(appImage);
    ASSERT_TRUE(runCheck(*e));
    EXPECT_TRUE(log.contains("updates", "Update check failed: the download is longer than the feed says"));
    EXPECT_EQ(folderNames(), std::vector<std::string> {"Quillet.AppImage"});
}

TEST_F(UpdateEngineTest, NoNewerVersionIsTheNoUpdateError)
{
    // The same version with the same build, and an older one. Neither may be offered, and to the
    // user both mean being up to date.
    for (const char* version : {"1.4.0", "1.3.9"}) {
        serveFeed(version, "x");
        auto e = engine(appImage);
        ASSERT_TRUE(runCheck(*e));
        ASSERT_TRUE(delegate.cycles.back().has_value());
        EXPECT_EQ(delegate.cycles.back()->kind, UpdateError::Kind::noUpdate) << version;
    }
    EXPECT_EQ(presenter.upToDate, 2);
    EXPECT_EQ(archiveRequests(), 0);
}

TEST_F(UpdateEngineTest, APlainHttpFeedIsRefusedWithoutARequest)
{
    delegate.feed = "http://127.0.0.1:" + std::to_string(server.port()) + "/feed.json";
    auto e = engine(appImage);
    // A refused address must still end the cycle with an error, or whoever waits for the end would
    // wait for good.
    ASSERT_TRUE(runCheck(*e));
    ASSERT_TRUE(delegate.cycles.back().has_value());
    EXPECT_EQ(delegate.cycles.back()->kind, UpdateError::Kind::failed);
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(UpdateEngineTest, OutsideAWritableAppImageTheUpdateIsOnlyDownloaded)
{
    const QByteArray archive = "tarball bytes";
    // The item is a tarball because that is the kind wanted when there is no AppImage to replace.
    serveFeed("1.5.0", archive, -1, {}, "tarball");
    server.script.push_back({200, {}, archive});
    auto e = engine({}); // not an AppImage: a build tree or an unpacked tarball
    ASSERT_TRUE(runCheck(*e));
    EXPECT_EQ(delegate.cycles.back(), std::nullopt);
    // Fatal on purpose, because the lines below read element 0.
    ASSERT_EQ(presenter.downloaded.size(), 1u);
    EXPECT_EQ(presenter.downloaded[0].filename(), "Quillet-1.5.0-x86_64.tar.gz");
    EXPECT_EQ(readAll(presenter.downloaded[0]), archive.toStdString());
    EXPECT_EQ(fs::status(presenter.downloaded[0]).permissions(), fs::perms(0644));
    EXPECT_EQ(readAll(appImage), "#!/bin/sh\necho old\n");
    EXPECT_EQ(relaunches, 0);
}

TEST_F(UpdateEngineTest, AnAppImageInAFolderWeCannotWriteIsNotReplaced)
{
    EXPECT_TRUE(UpdateEngine::canReplaceInPlace(appImage));
    EXPECT_FALSE(UpdateEngine::canReplaceInPlace("relative/Quillet.AppImage"));
    EXPECT_FALSE(UpdateEngine::canReplaceInPlace(appImage.parent_path() / "missing.AppImage"));
    // The superuser is not bound by the folder's permission bits, so the check below would see a
    // writable folder.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    // Takes write permission from the folder and leaves the file alone. Replacing a file means
    // adding and renaming entries in its folder, so the folder's mode decides.
    fs::permissions(appImage.parent_path(), fs::perms(0555));
    EXPECT_FALSE(UpdateEngine::canReplaceInPlace(appImage));
    // Without write permission back, the temporary folder could not be emptied and removed. The
    // check above does not abort the test, so this line is reached even when it fails.
    fs::permissions(appImage.parent_path(), fs::perms(0755));
}

TEST_F(UpdateEngineTest, AScheduledCheckPassesOverASkippedVersionAndLeavesAnnouncingToTheProgram)
{
    serveFeed("1.5.0", "x");
    presenter.choice = UpdateEngine::Presenter::Choice::skip;
    auto e = engine(appImage);
    ASSERT_TRUE(runCheck(*e));
    EXPECT_EQ(e->skippedVersion(), "1.5.0");

    serveFeed("1.5.0", "x");
    // The same version on a scheduled check is passed over and reported as no update, although the
    // feed still offers it.
    ASSERT_TRUE(runCheck(*e, false));
    EXPECT_EQ(delegate.cycles.back()->kind, UpdateError::Kind::noUpdate);

    serveFeed("1.6.0", "x");
    ASSERT_TRUE(runCheck(*e, false));
    // 1.6.0 is newer than the skipped 1.5.0, so the skip does not cover it. The false says that
    // the engine does not show the update itself.
    EXPECT_EQ(delegate.shown.back(), (std::pair<std::string, bool> {"1.6.0", false}));
    EXPECT_EQ(archiveRequests(), 0);
}

// Tests the schedule together with the real engine and server. Only the wake timer and the wall
// clock are replaced.
class EngineScheduleTest : public UpdateEngineTest {
protected:
    std::unique_ptr<EngineUpdateFramework> framework()
    {
        AppInfo info;
        info.shortVersion = "1.4.0";
        info.extraCaFile = server.certificateFile().toStdString();
        EngineUpdateFramework::Options options;
        options.settings = &settings;
        options.relaunch = [this] { ++relaunches; };
        options.makeWake = [this] {
            auto timer = std::make_unique<FakeWakeTimer>();
            // The framework owns the timer and this is a plain pointer to it, valid only while the
            // framework lives.
            wake = timer.get();
            return timer;
        };
        options.now = [this] { return wall; };
        return std::make_unique<EngineUpdateFramework>(delegate, info, publicKey, options);
    }
    // Matches the start of the path, because the feed's address has a query after it.
    std::size_t feedRequests() const
    {
        return std::size_t(std::count_if(server.requests.begin(), server.requests.end(),
            [](const auto& r) { return r.path.startsWith("/feed.json"); }));
    }
    // Lets the machine run (or sleep) for `d`, then fires a wake that came due.
    bool pass(Duration d)
    {
        // Both clocks move before the wake is fired, since the schedule reads the wall clock to
        // decide whether a check is due. The result says that the wake fired, not that a check
        // began.
        wake->advance(d);
        wall = wall.addMSecs(qint64(d / Duration::milliseconds(1)));
        return wake->fireIfDue();
    }
    // `count` is the total since the test began, unlike in `runCheck`, which waits for one more.
    bool cycleEnds(std::size_t count)
    {
        return testing::becomes([&] { return delegate.cycles.size() >= count; }, 10000);
    }

    FakeWakeTimer* wake = nullptr;
    QDateTime wall = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
};

TEST_F(EngineScheduleTest, ChecksDailyOnTheWakeAndNeverOverAHeldRelaunch)
{
    auto f = framework();
    ASSERT_TRUE(wake);
    EXPECT_FALSE(wake->isArmed()) << "automatic checks are off";
    f->setAutomaticallyChecks(true);
    ASSERT_TRUE(wake->isArmed());

    delegate.holding = true; // a failure now would drop the held relaunch
    EXPECT_TRUE(pass(UpdateSchedule::kFirstDelay));
    // Gives a check started by mistake the chance to send its request, so that the zero below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(feedRequests(), 0u);

    delegate.holding = false;
    serveFeed("1.4.0", "x");
    EXPECT_TRUE(pass(UpdateSchedule::kRetryDelay));
    ASSERT_TRUE(cycleEnds(1));
    EXPECT_EQ(feedRequests(), 1u);
    EXPECT_EQ(f->lastCheck(), wall);
    // Re-armed from the verified feed's date: a day away, asleep or not.
    ASSERT_TRUE(wake->armed());
    // The timer has a clock of its own, so the distance from its present is compared and not a
    // date.
    EXPECT_EQ(wake->armed()->at - wake->now(), UpdateSchedule::kInterval);

    serveFeed("1.4.0", "x");
    EXPECT_TRUE(pass(UpdateSchedule::kInterval));
    ASSERT_TRUE(cycleEnds(2));
    EXPECT_EQ(feedRequests(), 2u);

    f->setAutomaticallyChecks(false);
    EXPECT_FALSE(wake->isArmed());
}

TEST_F(EngineScheduleTest, AWakeDuringTheUsersCheckStartsNoSecond)
{
    // Set before the framework is made, so the wake is armed from the start.
    settings.setValue("updateChecksAutomatically", true);
    auto f = framework();
    server.script.push_back({200, {}, {}, 0, true}); // the feed hangs
    f->checkForUpdates();
    // Waits until the request has reached the server, so the user's check is truly under way when
    // the wake fires.
    ASSERT_TRUE(testing::becomes([&] { return feedRequests() == 1; }, 10000));
    EXPECT_TRUE(pass(UpdateSchedule::kFirstDelay));
    QCoreApplication::processEvents();
    EXPECT_EQ(feedRequests(), 1u);
    EXPECT_TRUE(delegate.cycles.empty());
}

TEST_F(EngineScheduleTest, TheSettingSurvivesARestart)
{
    // As the settings file holds it after a restart: the text "true".
    const QString file = dir.path() + "/defaults.ini";
    std::ofstream(file.toStdString()) << "[General]\nupdateChecksAutomatically=true\n";
    QSettings read(file, QSettings::IniFormat);
    // Makes sure the value really arrives as text. Were it a bool, the test would pass without
    // touching the case it is for.
    ASSERT_EQ(read.value("updateChecksAutomatically").typeId(), QMetaType::QString);
    UpdateEngine::Setup setup;
    setup.settings = &read;
    EXPECT_TRUE(UpdateEngine(setup, delegate).automaticallyChecks());
    // QVariant's own conversion takes nearly any non-empty text for true. The engine must read
    // this one as off.
    read.setValue("updateChecksAutomatically", "yes please");
    EXPECT_FALSE(UpdateEngine(setup, delegate).automaticallyChecks());
}

} // namespace
} // namespace quillet
