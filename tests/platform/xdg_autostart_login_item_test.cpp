/*
 * Tests the login item that is kept as a desktop entry in the XDG autostart folders. Each test
 * works in a throwaway folder tree with its own user and system configuration directories, writes
 * entries there by hand or through registerItem() and unregisterItem(), and compares the files
 * with what look() reports. Where the tools are installed, desktop-file-validate and dex give an
 * outside opinion on the same files. The program to be started is a small script that creates a
 * marker file, so a real start can be observed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/linux/xdg_autostart_login_item.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Status = LoginItem::Status;

// Creates the parent folders and replaces earlier content. The stream is a temporary that closes
// at the end of its statement, so the bytes are on file before the mode is set or anyone reads
// them.
void writeFile(const QString& path, const std::string& bytes, bool executable = false)
{
    fs::create_directories(fs::path(path.toStdString()).parent_path());
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
    if (executable)
        fs::permissions(path.toStdString(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// A file that is absent or cannot be opened reads as an empty string, the same as an empty file.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The paths are built from one another in declaration order, so root has to stay first and program
// and mark after it.
class XdgAutostartLoginItemTest : public ::testing::Test {
protected:
    QString root = QString::fromStdString((testing::throwawayHome() / "autostart-test").string());
    QString home = root + "/config";
    QString system = root + "/xdg";
    // A path that needs quoting, with a program that leaves a mark when run.
    QString program = root + "/My Apps/quillet";
    QString mark = root + "/started";

    void SetUp() override
    {
        // The tests share one root, so whatever an earlier one left there has to go before the
        // script is written anew.
        fs::remove_all(root.toStdString());
        writeFile(program, "#!/bin/sh\ntouch '" + mark.toStdString() + "'\n", true);
    }
    XdgAutostartLoginItem item(const QString& executable) const { return {executable, home, {system}}; }
    XdgAutostartLoginItem item() const { return item(program); }
    QString userFile() const { return home + "/autostart/com.quillet.app.desktop"; }
    QString systemFile() const { return system + "/autostart/com.quillet.app.desktop"; }

    // Points dex at the same two directories that item() is given, so it reads the test's entries
    // in place of the user's real ones.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home);
        env.insert("XDG_CONFIG_DIRS", system);
        return env;
    }
    // dex's output for an autostart run; a dry run starts nothing.
    QString dex(bool dryRun) const
    {
        QProcess dex;
        dex.setProcessEnvironment(environment());
        QStringList args {"-a", "-e", "Openbox"};
        if (dryRun)
            args << "-d";
        dex.start("dex", args);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(dex.waitForFinished(20000));
        return QString::fromUtf8(dex.readAllStandardOutput() + dex.readAllStandardError());
    }
};

TEST_F(XdgAutostartLoginItemTest, RegisteringWritesAValidEntryThatStartsTheProgram)
{
    auto login = item();
    EXPECT_EQ(login.look().status, Status::off);
    ASSERT_TRUE(login.registerItem().hasValue());
    EXPECT_EQ(login.look().status, Status::on);
    EXPECT_TRUE(login.look().problem.isEmpty());

    const QString text = readFile(userFile());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n")) << text.toStdString();
    // The path contains a space, so it must stand in double quotes; unquoted, Exec would name a
    // program ending in "/My" with "Apps/quillet" as its argument.
    EXPECT_TRUE(text.contains("\nExec=\"" + root + "/My Apps/quillet\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nX-GNOME-Autostart-enabled=true\n"));
    struct stat info {};
    ASSERT_EQ(::stat(userFile().toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(home + "/autostart").entryList(QDir::Files).size(), 1);

    // From here on outside tools are needed. The checks above need none, so they come first and
    // count even when the rest is skipped.
    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.start("desktop-file-validate", {userFile()});
    ASSERT_TRUE(validate.waitForFinished(20000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    if (QStandardPaths::findExecutable("dex").isEmpty())
        GTEST_SKIP() << "dex is not installed";
    EXPECT_TRUE(dex(true).contains("Executing command: " + program)) << dex(true).toStdString();
    // The dry run must leave no mark, otherwise the wait below would prove nothing about the real
    // run.
    EXPECT_FALSE(QFileInfo::exists(mark));
    dex(false);
    // dex may return before the script has run, so the mark is waited for.
    EXPECT_TRUE(testing::becomes([&] { return QFileInfo::exists(mark); }, 20000));
}

TEST_F(XdgAutostartLoginItemTest, UnregisteringRemovesTheEntryAndIsFineWhenNoneIsThere)
{
    auto login = item();
    EXPECT_TRUE(login.unregisterItem().hasValue());
    ASSERT_TRUE(login.registerItem().hasValue());
    ASSERT_TRUE(login.unregisterItem().hasValue());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_EQ(login.look().status, Status::off);
    EXPECT_TRUE(login.unregisterItem().hasValue());
}

// The system file is not the user's to delete, so turning off writes a user entry of the same name
// with Hidden=true. The user's folder takes precedence over the system ones, and the entry beneath
// no longer starts anything.
TEST_F(XdgAutostartLoginItemTest, ASystemWideEntryIsHiddenRatherThanLeftToStartUs)
{
    writeFile(systemFile(), "[Desktop Entry]\nType=Application\nName=Quillet\nExec=sh\n");
    auto login = item();
    EXPECT_EQ(login.look().status, Status::on);
    ASSERT_TRUE(login.unregisterItem().hasValue());
    EXPECT_TRUE(readFile(userFile()).contains("\nHidden=true\n"));
    EXPECT_EQ(login.look().status, Status::off);
    EXPECT_TRUE(login.look().problem.isEmpty());
    if (!QStandardPaths::findExecutable("dex").isEmpty()) {
        EXPECT_FALSE(dex(true).contains("Executing command")) << dex(true).toStdString();
    }
}

// An entry that was turned off on purpose is plainly off, with no problem given. One that is meant
// to start but cannot is off with a problem. Any program that can be found counts as on, whether
// by full path or through PATH, even if it is not this one.
TEST_F(XdgAutostartLoginItemTest, OnlyAnEntryWhoseProgramCanStartReadsAsOn)
{
    struct Case {
        const char* name;
        std::string text;
        Status status;
        bool problem;
    };
    // The shared head makes each case differ only in the lines after it. The hidden and
    // switched-off cases use Exec=sh, which can start, so their extra key alone decides.
    const std::string head = "[Desktop Entry]\nType=Application\nName=Quillet\n";
    const Case cases[] = {
        {"garbage", "\x01\x02 not a desktop file", Status::off, true},
        {"hidden", head + "Exec=sh\nHidden=true\n", Status::off, false},
        {"switched off", head + "Exec=sh\nX-GNOME-Autostart-enabled=false\n", Status::off, false},
        {"no exec", head, Status::off, true},
        {"moved binary", head + "Exec=/nowhere/quillet\n", Status::off, true},
        {"unquoted space", head + "Exec=" + program.toStdString() + "\n", Status::off, true},
        {"on the path", head + "Exec=sh -c true\n", Status::on, false},
        {"another binary", head + "Exec=/bin/true\n", Status::on, false},
    };
    for (const Case& c : cases) {
        writeFile(userFile(), c.text);
        const LoginItem::Look look = item().look();
        EXPECT_EQ(look.status, c.status) << c.name;
        EXPECT_EQ(!look.problem.isEmpty(), c.problem) << c.name << ": " << look.problem.toStdString();
        // The unquoted case has root in its Exec line, so this shows that the message does not
        // repeat the path.
        EXPECT_FALSE(look.problem.contains(root)) << c.name;
    }
}

TEST_F(XdgAutostartLoginItemTest, TurningOnRewritesAStaleEntryWithThisProgram)
{
    // The old program does not exist, so the entry reads as off until registering replaces it.
    writeFile(userFile(), "[Desktop Entry]\nType=Application\nName=Quillet\nExec=/old/place/quillet\n");
    auto login = item();
    EXPECT_EQ(login.look().status, Status::off);
    ASSERT_TRUE(login.registerItem().hasValue());
    EXPECT_EQ(login.look().status, Status::on);
    EXPECT_FALSE(readFile(userFile()).contains("/old/place"));
}

TEST_F(XdgAutostartLoginItemTest, AnUnwritableFolderFailsWithAShortReason)
{
    // Mode bits stop nothing for root, so the folder's place is taken by a file.
    writeFile(home + "/autostart", "not a folder");
    auto login = item();
    const auto done = login.registerItem();
    ASSERT_FALSE(done.hasValue());
    // Callers get a fixed opening followed by the reason, without the folder's path.
    EXPECT_TRUE(done.error().startsWith("the autostart entry could not be written: ")) << done.error().toStdString();
    EXPECT_FALSE(done.error().contains(root));
    EXPECT_EQ(login.look().status, Status::off);

    // A path no Exec line can hold is refused before anything is written.
    fs::remove(home.toStdString() + "/autostart");
    // With the blocking file gone the folder could be created, so only the line break in the path
    // can cause this refusal. Written out, it would split Exec into two lines.
    EXPECT_FALSE(item(root + "/two\nlines").registerItem().hasValue());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
}

} // namespace
} // namespace quillet
