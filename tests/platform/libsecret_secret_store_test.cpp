// Real keyring: a private session bus and gnome-keyring started by the
// fixture, stopped by process id. No test here touches the user's own bus.
// GLib first: Qt's "signals" macro breaks its headers.
#include <gio/gio.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/mode_memory.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/libsecret_secret_store.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using namespace std::chrono_literals;

// Service and account are the attributes an item is looked up by. The schema name and the label
// are stored with it but do not decide a match.
constexpr const char* kSchema = "com.quillet.app.Mode";
constexpr const char* kService = "com.quillet.app.mode";
constexpr const char* kAccount = "timer-mode";
constexpr const char* kLabel = "Quillet timer mode";

struct CommandResult {
    // The wait status as pclose returns it, not a bare exit code; 0 still means a clean exit. It
    // stays -1 when the shell could not be started.
    int status = -1;
    std::string output;
};

// Runs a shell command in the current environment and takes what it prints.
CommandResult run(const std::string& command)
{
    CommandResult result;
    // The redirection is appended to the text, so in a pipeline it silences only the last command.
    // The status also comes from that last command.
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    // A read of zero bytes ends the loop, at end of file or on an error. Appending by count keeps
    // output that fills the buffer or holds null bytes intact.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    result.status = ::pclose(pipe);
    return result;
}

// A session bus of our own that activates nothing: only what we start runs on it.
struct PrivateBus : testing::PrivateBus {
    // Exported at once, because the keyring daemon, dbus-send and secret-tool are separate
    // processes that find the bus through the environment they inherit.
    PrivateBus() : testing::PrivateBus(true) { exportAsSessionBus(); }
    bool running() const { return isUp(); }
};

// gnome-keyring's secrets component on the private bus, its login keyring
// made and unlocked with the password "pw".
class Keyring {
public:
    // Needs the private bus to be exported already. A failure here throws nothing: ready_ stays
    // false and SetUp reports it.
    Keyring()
    {
        process_.setProgram("gnome-keyring-daemon");
        process_.setArguments({"--foreground", "--unlock", "--components=secrets"});
        // Its warnings about items it registers twice are noise here.
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000))
            return;
        process_.write("pw");
        process_.waitForBytesWritten(5000); // no event loop runs here to flush it
        // The daemon reads the password until end of input, so without the close it would go on
        // waiting and never unlock the login keyring.
        process_.closeWriteChannel();
        // Up once it owns the service name; polled, it takes well under a second.
        for (int i = 0; i < 200 && !ready_; ++i) {
            // Asks the bus itself who owns the name, which needs no answer from the keyring. With
            // 200 rounds and 50 ms of sleep in each, the wait gives up after some 10 s plus the
            // time the commands take.
            ready_ = run("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                         "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets")
                         .output.find("boolean true")
                != std::string::npos;
            if (!ready_)
                std::this_thread::sleep_for(50ms);
        }
    }

    ~Keyring()
    {
        // Asks first and forces only after 3 s. The last wait collects the process after a forced
        // end; if it has already finished, that wait returns at once.
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid_t(process_.processId()), SIGTERM);
            if (!process_.waitForFinished(3000))
                process_.kill();
            process_.waitForFinished(3000);
        }
    }

    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

// Reads the item with a separate program, so a test can tell what is really in the keyring and not
// just what the store says about itself.
std::string secretToolLookup()
{
    return run(std::string("secret-tool lookup service ") + kService + " account " + kAccount).output;
}

// One bus and one daemon serve the whole suite, since starting them is slow. Items therefore
// outlive the test that stored them, and each test stores the values it relies on.
class KeyringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The bus comes first because the daemon connects to it on starting; the teardown goes the
        // other way round, so the daemon never loses its bus while running.
        bus_ = std::make_unique<PrivateBus>();
        keyring_ = std::make_unique<Keyring>();
    }

    static void TearDownTestSuite()
    {
        keyring_.reset();
        bus_.reset();
    }

    void SetUp() override
    {
        // Checked per test because a fatal assertion here keeps the test body from running, so a
        // missing daemon shows as this message and not as a row of odd lookup errors.
        ASSERT_TRUE(bus_->running()) << "dbus-daemon did not start";
        ASSERT_TRUE(keyring_->ready()) << "gnome-keyring-daemon did not take the secrets name";
    }

    static inline std::unique_ptr<PrivateBus> bus_;
    static inline std::unique_ptr<Keyring> keyring_;
};

TEST_F(KeyringTest, StoresOneItemThatSecretToolFinds)
{
    LibsecretSecretStore store(kSchema);
    ASSERT_TRUE(store.store(kService, kAccount, kLabel, "pomodoro"));
    auto found = store.lookup(kService, kAccount);
    ASSERT_TRUE(found) << found.error().describe();
    EXPECT_EQ(*found, std::optional<std::string>("pomodoro"));
    EXPECT_EQ(secretToolLookup(), "pomodoro");

    // Storing again replaces the secret of the same item.
    ASSERT_TRUE(store.store(kService, kAccount, kLabel, "breakReminder"));
    EXPECT_EQ(store.lookup(kService, kAccount).value(), std::optional<std::string>("breakReminder"));
    const auto listed = run(std::string("secret-tool search --all service ") + kService + " account " + kAccount);
    EXPECT_THAT(listed.output, ::testing::HasSubstr(std::string("label = ") + kLabel));
    EXPECT_THAT(listed.output, ::testing::HasSubstr(std::string("schema = ") + kSchema));
    EXPECT_THAT(listed.output, ::testing::HasSubstr("secret = breakReminder"));
    // Each item found prints one label line, so counting them counts the items. A second store
    // that added an item instead of replacing the first would give 2.
    std::size_t items = 0;
    for (std::size_t at = listed.output.find("label = "); at != std::string::npos;
         at = listed.output.find("label = ", at + 1))
        ++items;
    EXPECT_EQ(items, 1u);
}

TEST_F(KeyringTest, FindsWhatSecretToolStoredAndNothingElse)
{
    const auto stored = run(std::string("printf breakReminder | secret-tool store --label=other service ") + kService
        + " account hand-made");
    ASSERT_EQ(stored.status, 0);
    LibsecretSecretStore store(kSchema);
    EXPECT_EQ(store.lookup(kService, "hand-made").value(), std::optional<std::string>("breakReminder"))
        << "matching ignores the schema name";
    // No match is a success that holds no value, not an error; value() would throw if the lookup
    // had failed.
    EXPECT_EQ(store.lookup(kService, "nobody").value(), std::nullopt);
}

TEST_F(KeyringTest, TheModeMemoryKeepsTheModeInTheItem)
{
    LibsecretSecretStore store(kSchema);
    // Each test that uses a fallback file has its own folder in the throwaway home, so a file left
    // by one cannot be read by another.
    const auto file = testing::throwawayHome() / "keyring-memory" / "timer-mode";
    KeychainModeMemory memory(store, kService, kAccount, file);

    ASSERT_TRUE(memory.write(BreakMode::pomodoro));
    EXPECT_EQ(secretToolLookup(), "pomodoro");
    EXPECT_EQ(memory.read().value(), BreakMode::pomodoro);

    ASSERT_TRUE(store.store(kService, kAccount, kLabel, ""));
    auto empty = memory.read();
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().status, ModeMemoryError::kItemWithoutData);
    // Neither the write nor the failed read fell back to the file: while the keyring answers, the
    // item is the only place the mode is kept.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A locked keyring is reported, never unlocked: an unlock would raise a prompt.
TEST_F(KeyringTest, ALockedItemIsReportedWithoutAPrompt)
{
    // The short limit bounds the test should a prompt ever come up, as nobody is there to answer
    // it. The lock below is not undone, so tests that need the keyring open belong above this one.
    LibsecretSecretStore store(kSchema, 3s);
    ASSERT_TRUE(store.store(kService, kAccount, kLabel, "pomodoro"));
    // secret-tool's own lock command waits forever here; the bus call does not.
    ASSERT_EQ(run("dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                  "org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login")
                  .status,
        0);

    auto found = store.lookup(kService, kAccount);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().kind, SecretStoreError::Kind::locked);
    EXPECT_EQ(found.error().describe(), "item is locked");

    KeychainModeMemory memory(store, kService, kAccount, testing::throwawayHome() / "locked" / "timer-mode");
    auto written = memory.write(BreakMode::breakReminder);
    // A locked keyring makes the write fail. It does not send the mode to the file, as a bus
    // without any keyring does in the test further down.
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().describe(), "item is locked");

    // A new item would go into the locked keyring: refused, not prompted for.
    const auto before = std::chrono::steady_clock::now();
    auto added = store.store(kService, "someone-new", kLabel, "pomodoro");
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3s) << "stopped by the time limit: it prompted";
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().kind, SecretStoreError::Kind::locked);
    // Same kind as for the existing item but another text: here there is no item to be locked,
    // only the keyring it would go into.
    EXPECT_EQ(added.error().describe(), "keyring is locked");
}

TEST(NoKeyring, ABareBusFailsAtOnceAndTheModeGoesToTheFile)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    LibsecretSecretStore store(kSchema);

    const auto before = std::chrono::steady_clock::now();
    auto found = store.lookup(kService, kAccount);
    // With no owner for the name and no activation, the bus itself replies with an error, so the
    // lookup need not wait for any time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().kind, SecretStoreError::Kind::unavailable);
    EXPECT_THAT(found.error().describe(), ::testing::StartsWith("g-dbus-error-quark "));

    const auto file = testing::throwawayHome() / "bare" / "timer-mode";
    KeychainModeMemory memory(store, kService, kAccount, file);
    LogCapture log;
    ASSERT_TRUE(memory.write(BreakMode::breakReminder));
    EXPECT_EQ(memory.read().value(), BreakMode::breakReminder);
    // The word struct is needed, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_FALSE(log.messages("persistence").empty());
    EXPECT_THAT(log.messages("persistence").front().toStdString(),
        ::testing::AllOf(::testing::StartsWith("No keyring service answered (g-dbus-error-quark "),
            ::testing::EndsWith("); the mode is kept in the file timer-mode")));
}

TEST(NoKeyring, NoBusAtAllIsNoKeyring)
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (testing::throwawayHome() / "no-bus").string()).c_str(), 1);
    LibsecretSecretStore store(kSchema);
    auto found = store.lookup(kService, kAccount);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Checked only after the variable is unset: a failed assertion returns from the test and would
    // leave the dead address to later tests.
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().kind, SecretStoreError::Kind::unavailable);
}

// A name owner that takes every call and answers none: the store gives up at
// its time limit instead of the bus's 25 s.
TEST(NoKeyring, AServiceThatNeverAnswersEndsAtTheTimeLimit)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    GError* error = nullptr;
    // The message bus flag makes GIO send the Hello call, which a connection has to make before it
    // may own a name.
    GDBusConnection* mute = g_dbus_connection_new_for_address_sync(bus.address().toUtf8().constData(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
            | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_TRUE(mute) << (error ? error->message : "");
    g_dbus_connection_set_exit_on_close(mute, FALSE);
    // Swallows every call addressed to us; the bus's own replies still arrive.
    g_dbus_connection_add_filter(
        mute,
        [](GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) -> GDBusMessage* {
            // The filter owns the message it is given. Returning null drops it, so it has to be
            // released here; any other message is handed back and goes its normal way.
            if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
                g_object_unref(message);
                return nullptr;
            }
            return message;
        },
        nullptr, nullptr);
    // Asked for only once the filter is in place, so no call to the name can arrive while it would
    // still be answered.
    GVariant* owned = g_dbus_connection_call_sync(mute, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    ASSERT_TRUE(owned) << (error ? error->message : "");
    g_variant_unref(owned);

    LibsecretSecretStore store(kSchema, 300ms);
    const auto before = std::chrono::steady_clock::now();
    auto found = store.lookup(kService, kAccount);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().kind, SecretStoreError::Kind::unavailable);
    // 24 is GIO's timed-out code, and the 300 ms in the text is the limit given to the
    // constructor.
    EXPECT_EQ(found.error().describe(), "g-io-error-quark 24: no answer within 300 ms");

    g_dbus_connection_close_sync(mute, nullptr, nullptr);
    g_object_unref(mute);
}

} // namespace
} // namespace quillet
