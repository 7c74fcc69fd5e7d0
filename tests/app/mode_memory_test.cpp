/*
 * Exercises the storage of the chosen timer mode against a fake keyring and real files in a
 * throwaway home. The keyring comes first: a read falls back to the file when the keyring is empty
 * or no service answers, and a write goes to the file when no service answers. A locked or
 * refusing keyring is an error instead. Tests steer the fake's failures, then inspect both the
 * store and the disk, including what happens when something other than a regular file sits at the
 * path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/mode_memory.h"
#include "platform/fake/fake_secret_store.h"
#include "platform/fake/log_capture.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

constexpr const char* kService = "com.quillet.app.mode";
constexpr const char* kAccount = "timer-mode";

// Gives each test its own folder, named after the test, so files from one cannot count as a kept
// mode in another.
class KeychainModeMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = testing::throwawayHome() / "memory" / info->name();
        // Clears what an earlier run left. The folder is not made again, so a write that falls
        // back to the file has to create it.
        std::filesystem::remove_all(folder_);
        file_ = folder_ / "timer-mode";
    }

    std::string fileText() const
    {
        // A missing file reads as an empty string here, so comparing with the expected text also
        // proves that the file exists.
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void putFile(const std::string& text) const
    {
        // An ofstream does not create missing directories, and the setup leaves none.
        std::filesystem::create_directories(folder_);
        std::ofstream(file_) << text;
    }

    FakeSecretStore store_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    // Each call builds a new object over the same store and file, so a mode that one call writes
    // reaches the next only through those.
    KeychainModeMemory memory() { return KeychainModeMemory(store_, kService, kAccount, file_); }
};

TEST(KeychainModeMemoryNames, ProgramItemAndFallbackFile)
{
    // Spelled out as literals, since changing any of these names would leave modes that are
    // already stored under the old one unfound.
    EXPECT_STREQ(KeychainModeMemory::kService, "com.quillet.app.mode");
    EXPECT_STREQ(KeychainModeMemory::kAccount, "timer-mode");
    EXPECT_STREQ(KeychainModeMemory::kLabel, "Quillet timer mode");
    EXPECT_EQ(KeychainModeMemory::defaultFallbackFile(),
        testing::throwawayHome() / ".local/share/Quillet/timer-mode");
}

TEST_F(KeychainModeMemoryTest, ReadMapsWhatTheKeyringHolds)
{
    struct Case {
        const char* name;
        std::optional<std::string> secret; // none: no item
        std::optional<SecretStoreError> failure;
        std::optional<BreakMode> mode;
        std::optional<std::string> error; // the description of a failed read
    };
    // The match is exact: "Pomodoro" with a capital gives no mode, and so do invalid bytes, both
    // without an error. An empty secret is an error. The locked and refused rows hold a valid
    // "pomodoro", which shows that a failure wins over the stored value.
    const Case cases[] = {
        {"no item", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"pomodoro", "pomodoro", std::nullopt, BreakMode::pomodoro, std::nullopt},
        {"break reminder", "breakReminder", std::nullopt, BreakMode::breakReminder, std::nullopt},
        {"names no case", "Pomodoro", std::nullopt, std::nullopt, std::nullopt},
        {"invalid bytes", std::string("pomo\xff\xfe"), std::nullopt, std::nullopt, std::nullopt},
        {"empty secret", "", std::nullopt, std::nullopt, "status -26275"},
        {"locked", "pomodoro", FakeSecretStore::lockedError(), std::nullopt, "item is locked"},
        {"refused", "pomodoro",
            SecretStoreError {SecretStoreError::Kind::failed, "secret-error", 1, "Received invalid data"},
            std::nullopt, "secret-error 1: Received invalid data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretStore store;
        if (c.secret)
            store.put(kService, kAccount, *c.secret);
        store.failWith(c.failure);
        KeychainModeMemory memory(store, kService, kAccount, file_);
        auto read = memory.read();
        // Having no mode and failing to read are different results: a read that finds nothing
        // still has a value, namely an empty optional.
        ASSERT_EQ(read.hasValue(), !c.error);
        if (c.error)
            EXPECT_EQ(read.error().describe(), *c.error);
        else
            EXPECT_EQ(*read, c.mode);
    }
    EXPECT_FALSE(std::filesystem::exists(file_)) << "a keyring that answers never makes the file";
}

TEST_F(KeychainModeMemoryTest, WriteStoresOnlyWhatDiffers)
{
    // The local variable hides the fixture's method of the same name, even in its own initializer,
    // hence the explicit this.
    auto memory = this->memory();
    ASSERT_TRUE(memory.write(BreakMode::breakReminder));
    EXPECT_EQ(store_.secret(kService, kAccount), "breakReminder");
    EXPECT_EQ(store_.label(kService, kAccount), "Quillet timer mode");

    // Every launch keeps the mode again; an item that holds it is left alone,
    // so a locked keyring is never asked to unlock for nothing.
    ASSERT_TRUE(memory.write(BreakMode::breakReminder));
    // Two writes of the same mode leave the count at one; the different mode below raises it to
    // two.
    EXPECT_EQ(store_.stores(), 1);

    ASSERT_TRUE(memory.write(BreakMode::pomodoro));
    EXPECT_EQ(store_.stores(), 2);
    EXPECT_EQ(memory.read().value(), BreakMode::pomodoro);
}

TEST_F(KeychainModeMemoryTest, WriteLeavesALockedItemAlone)
{
    // The item differs from the mode written below, so the write has a reason to store and must
    // still not try.
    store_.put(kService, kAccount, "pomodoro");
    store_.failWith(FakeSecretStore::lockedError());
    auto memory = this->memory();
    auto written = memory.write(BreakMode::breakReminder);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().describe(), "item is locked");
    EXPECT_EQ(store_.stores(), 0);
    // A locked keyring does exist, so unlike a missing service it must not divert the mode to the
    // file.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(KeychainModeMemoryTest, WithoutAKeyringTheModeGoesToItsOwnFile)
{
    store_.failWith(FakeSecretStore::unavailableError());
    LogCapture log;
    auto memory = this->memory();

    EXPECT_EQ(memory.read().value(), std::nullopt) << "no file yet: nothing kept";
    ASSERT_TRUE(memory.write(BreakMode::pomodoro));
    EXPECT_EQ(fileText(), "pomodoro\n");
    // The mask keeps only the permission bits; 0600 lets the owner read and write and shuts
    // everyone else out.
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The temporary used for writing must not remain beside the finished file.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "timer-mode.new"));
    EXPECT_EQ(memory.read().value(), BreakMode::pomodoro);

    const QString said = QStringLiteral("No keyring service answered (%1); the mode is kept in the file timer-mode")
                             .arg(QString::fromStdString(FakeSecretStore::unavailableError().describe()));
    EXPECT_TRUE(log.contains("persistence", said));
}

TEST_F(KeychainModeMemoryTest, AModeKeptInTheFileCountsUntilTheKeyringHoldsOne)
{
    // No failure is set on the store here: the keyring answers but holds nothing, which is what
    // makes the file count.
    putFile("breakReminder\n");
    auto memory = this->memory();
    EXPECT_EQ(memory.read().value(), BreakMode::breakReminder) << "empty keyring, mode from the file";

    ASSERT_TRUE(memory.write(BreakMode::pomodoro));
    EXPECT_EQ(store_.secret(kService, kAccount), "pomodoro");
    EXPECT_FALSE(std::filesystem::exists(file_)) << "a stale copy must not outlive the keyring's";
    EXPECT_EQ(memory.read().value(), BreakMode::pomodoro);
}

TEST_F(KeychainModeMemoryTest, AnUnreadableFileIsNothingKept)
{
    store_.failWith(FakeSecretStore::unavailableError());
    // A regular file whose text names no mode reads as nothing kept, not as an error; the odd
    // files below differ in that.
    putFile("garbage");
    EXPECT_EQ(memory().read().value(), std::nullopt);
}

TEST_F(KeychainModeMemoryTest, AOddFileInPlaceOfTheFileIsSetAsideWithoutBlocking)
{
    using testing::OddKind;
    store_.failWith(FakeSecretStore::unavailableError());
    // There is no entry for the empty file, because at() throws on a missing key; the loop handles
    // that kind before it looks here.
    const std::map<OddKind, std::string> said {
        {OddKind::fifo, "timer-mode could not be read: not a regular file"},
        {OddKind::folder, "timer-mode could not be read: not a regular file"},
        {OddKind::danglingLink, "timer-mode could not be read: a broken symbolic link"},
    };
    const auto aside = folder_ / "timer-mode.bad";
    for (const auto& odd : testing::oddFiles()) {
        // Also removes the file set aside in the previous round, which would otherwise satisfy or
        // spoil this round's checks.
        std::filesystem::remove_all(folder_);
        testing::makeOddFile(odd.kind, file_);
        auto memory = this->memory();
        {
            // Opening a FIFO for reading normally blocks until a writer appears, so the read runs
            // under a watchdog whose scope ends before the write below.
            testing::Watchdog watchdog(std::string("reading the timer mode from ") + odd.name);
            auto read = memory.read();
            if (odd.kind == OddKind::emptyFile) {
                EXPECT_EQ(read.value(), std::nullopt) << odd.name << ": nothing kept";
                // symlink_status does not follow links; a plain exists() would report a dangling
                // link as absent even if it had been set aside.
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(aside))) << odd.name;
            } else {
                // Logged by the modes as the kept mode that could not be read.
                ASSERT_FALSE(read) << odd.name;
                EXPECT_EQ(read.error().describe(), said.at(odd.kind)) << odd.name;
                // The kind must survive, so the odd file itself is moved and not replaced by a
                // copy of its contents.
                EXPECT_EQ(testing::kindAt(aside), odd.kind) << odd.name;
            }
        }
        // After the read the path must be usable again: free where the odd file was set aside, or
        // still holding the empty file, which is overwritten.
        ASSERT_TRUE(memory.write(BreakMode::pomodoro)) << odd.name;
        EXPECT_EQ(fileText(), "pomodoro\n") << odd.name;
        EXPECT_EQ(memory.read().value(), BreakMode::pomodoro) << odd.name;
    }
}

TEST_F(KeychainModeMemoryTest, ALeftoverTemporaryOfAnyKindIsReplacedOnWrite)
{
    store_.failWith(FakeSecretStore::unavailableError());
    for (const auto kind : {testing::OddKind::fifo, testing::OddKind::danglingLink}) {
        std::filesystem::remove_all(folder_);
        // Both kinds punish a plain open for writing: a FIFO can block until a reader appears, and
        // a dangling link can get its target created.
        testing::makeOddFile(kind, folder_ / "timer-mode.new");
        testing::Watchdog watchdog("writing the timer mode past a leftover temporary");
        ASSERT_TRUE(memory().write(BreakMode::breakReminder));
        EXPECT_EQ(fileText(), "breakReminder\n");
        EXPECT_FALSE(std::filesystem::exists(folder_ / "nowhere")) << "written through the link";
    }
}

TEST(InMemoryModeMemory, KeepsTheLastWrite)
{
    InMemoryModeMemory memory;
    EXPECT_EQ(memory.read().value(), std::nullopt);
    ASSERT_TRUE(memory.write(BreakMode::pomodoro));
    // The second write replaces the first; nothing is compared or refused.
    ASSERT_TRUE(memory.write(BreakMode::breakReminder));
    EXPECT_EQ(memory.read().value(), BreakMode::breakReminder);
}

} // namespace
} // namespace quillet
