/*
 * Runs the whole updater as the program does, from the info file to the visible window, against a
 * local HTTPS server. SetUp writes an info file naming the server, its certificate and a fresh
 * public key, and the environment points the program at it before the updater starts. A test
 * queues its responses, starts a check, waits for the window to show a given text and clicks
 * buttons as a user would. The outcome is read from the download folder, the request list and the
 * log.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sodium.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/fake/log_capture.h"
#include "tests/support/local_https_server.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "updates/engine_update_framework.h"
#include "updates/update_feed.h"
#include "updates/updater.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpsServer;

const QString kTitle = QStringLiteral("Software Update");
const QByteArray kArchive = "#!/bin/sh\necho 1.5.0\n";
// Markup and a file image: shown as the characters they are, never loaded.
const std::string kNotes = "<b>Calmer breaks</b>\n<img src=\"file:///etc/hostname\"> & quieter chimes";

std::string sha256Hex(const QByteArray& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string base64(const unsigned char* bytes, std::size_t size)
{
    // The length includes the terminator, 45 for a 32-byte key, and the resize below cuts it off
    // so that it does not end up in the info file.
    std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);
    return text;
}

// The update window on screen now: the newest visible one.
QDialog* shownWindow()
{
    // Keeps going after a match, so the last visible window with the title wins. Null means that
    // none is on screen.
    QDialog* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == kTitle)
            shown = dialog;
    }
    return shown;
}

// Waits until a label has exactly this text. The window is looked up again on each try, because
// the updater may replace it between two steps and an old pointer would not be good any more.
bool windowSays(const QString& text)
{
    return testing::becomes([&] {
        QDialog* dialog = shownWindow();
        if (!dialog)
            return false;
        for (auto* label : dialog->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }, 10000);
}

QPushButton* buttonNamed(QWidget* window, const QString& text)
{
    for (auto* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The updater as the program makes it, pointed through the info file at a
// local HTTPS server whose feed is signed with a key made here.
class UpdaterLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        ASSERT_GE(sodium_init(), 0);
        // Fills the string's buffer in place, which therefore has its full length from the start.
        crypto_sign_keypair(publicKey, reinterpret_cast<unsigned char*>(secretKey.data()));
        // Not an AppImage: the verified update can only be downloaded.
        qunsetenv("APPIMAGE");
        nlohmann::json info = {
            {"shortVersion", "1.4.0"},
            {"build", "140"},
            // A build script's trailing line break must not spoil the address.
            {"updateFeed", (server.origin() + "/feed.json\n").toStdString()},
            {"updatePublicKey", base64(publicKey, sizeof publicKey)},
            {"extraCaFile", server.certificateFile().toStdString()},
        };
        // The file has to be written and named in the environment before `startUpdater` runs,
        // because the updater reads its settings from there.
        infoFile = dir.path() + "/info.json";
        std::ofstream(infoFile.toStdString()) << info.dump();
        qputenv("QUILLET_INFO_FILE", infoFile.toLocal8Bit());
        downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
        // Clears what an earlier test saved, so that the number of files can be checked exactly.
        // The folder itself goes too, and the download has to create it again.
        fs::remove_all(downloads);
    }
    // Windows left open would be found by `shownWindow` in the next test, and the variable would
    // point to a file that is gone.
    void TearDown() override
    {
        qunsetenv("QUILLET_INFO_FILE");
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
    }

    std::string feedPayload() const
    {
        nlohmann::json download = {
            {"kind", "tarball"},
            {"arch", QSysInfo::currentCpuArchitecture().toStdString()},
            {"url", (server.origin() + "/Quillet-1.5.0.tar.gz").toStdString()},
            {"length", kArchive.size()},
            {"sha256", sha256Hex(kArchive)},
        };
        nlohmann::json item = {{"version", "1.5.0"}, {"build", "150"}, {"critical", false}, {"notes", kNotes},
            {"downloads", nlohmann::json::array({download})}};
        return nlohmann::json({{"feedFormat", 1}, {"product", "com.quillet.app"},
                                  {"items", nlohmann::json::array({item})}})
            .dump();
    }
    QByteArray signedFeed() const { return QByteArray::fromStdString(*UpdateFeed::seal(feedPayload(), secretKey)); }

    // The updater comes back already started. It uses the fixture's settings and relaunch counter,
    // so it must not outlive the fixture.
    std::unique_ptr<Updater> startUpdater()
    {
        EngineUpdateFramework::Options options;
        options.settings = &settings;
        options.relaunch = [this] { ++relaunches; };
        auto updater = std::make_unique<Updater>([] { return false; }, &AppInfo::current,
            EngineUpdateFramework::factory(std::move(options)));
        updater->start();
        return updater;
    }

    int requestsFor(const QByteArray& path) const
    {
        return int(std::count_if(
            server.requests.begin(), server.requests.end(), [&](const auto& r) { return r.path == path; }));
    }

    LocalHttpsServer server;
    QTemporaryDir dir;
    QString infoFile;
    // Members are built in the order they are declared, so `dir` has to stay above this line,
    // which uses its path.
    QSettings settings {dir.path() + "/defaults.ini", QSettings::IniFormat};
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES] {};
    std::string secretKey = std::string(crypto_sign_SECRETKEYBYTES, '\0');
    fs::path downloads;
    int relaunches = 0;
    LogCapture log;
};

TEST_F(UpdaterLiveTest, ANewerVersionIsShownDownloadedVerifiedAndSavedToDownloads)
{
    // The feed comes first and the archive second, in the order the updater asks for them.
    server.script.push_back({200, {}, signedFeed()});
    server.script.push_back({200, {}, kArchive});
    auto updater = startUpdater();
    ASSERT_EQ(updater->state().kind, Updater::State::Kind::idle);
    ASSERT_TRUE(log.contains("updates", "Updater started"));

    ASSERT_TRUE(updater->checkForUpdates());
    // The offer waits for an answer, so the checks that follow look at a state in which nothing
    // has been chosen yet.
    ASSERT_TRUE(windowSays("Quillet 1.5.0 is available. You have 1.4.0."));
    QDialog* found = shownWindow();
    auto* notes = found->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->toPlainText().toStdString(), kNotes);
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_EQ(requestsFor("/feed.json"), 1) << "asked at the trimmed address";
    EXPECT_EQ(requestsFor("/Quillet-1.5.0.tar.gz"), 0) << "nothing is fetched before the user says so";
    QPushButton* install = buttonNamed(found, "Install Update");
    ASSERT_TRUE(install);
    install->click();

    const std::string arch = QSysInfo::currentCpuArchitecture().toStdString();
    const fs::path saved = downloads / ("Quillet-1.5.0-" + arch + ".tar.gz");
    // The path appears once the file is saved, so waiting for it also waits for the download and
    // its verification.
    ASSERT_TRUE(windowSays(QString::fromStdString(saved.string())));
    EXPECT_TRUE(buttonNamed(shownWindow(), "Show in Folder"));
    EXPECT_EQ(requestsFor("/Quillet-1.5.0.tar.gz"), 1);
    std::ifstream in(saved, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kArchive.toStdString());
    EXPECT_EQ(fs::status(saved).permissions(), fs::perms(0644)) << "kept, never made runnable";
    // Only the verified file is left: no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 1);
    EXPECT_EQ(relaunches, 0);
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::idle);
    EXPECT_TRUE(updater->lastCheck().has_value());
}

TEST_F(UpdaterLiveTest, ABadSignatureShowsTheErrorAndInstallsNothing)
{
    auto envelope = nlohmann::json::parse(signedFeed().toStdString());
    std::string payload = envelope["payload"];
    // Swaps one Base64 letter for another, so the envelope still parses and decodes and only the
    // signature is wrong.
    payload[12] = payload[12] == 'A' ? 'B' : 'A';
    envelope["payload"] = payload;
    server.script.push_back({200, {}, QByteArray::fromStdString(envelope.dump())});
    // The archive is ready to be served, so if the updater went on despite the signature, the
    // request count below would show it.
    server.script.push_back({200, {}, kArchive});
    auto updater = startUpdater();

    ASSERT_TRUE(updater->checkForUpdates());
    ASSERT_TRUE(windowSays("Quillet couldn't check for updates. Try again later."));
    EXPECT_TRUE(log.contains("updates", "Update check failed: the feed's signature does not match"));
    EXPECT_EQ(requestsFor("/Quillet-1.5.0.tar.gz"), 0);
    // The folder may be missing or empty, and both mean that nothing was saved.
    EXPECT_FALSE(fs::exists(downloads) && !fs::is_empty(downloads));
    EXPECT_EQ(relaunches, 0);
    EXPECT_EQ(updater->state().kind, Updater::State::Kind::idle);
    EXPECT_FALSE(updater->lastCheck().has_value()) << "only a verified feed counts as a check";
}

} // namespace
} // namespace quillet
