/*
 * Runs BreakModes against an INI settings file, a KeychainModeMemory on top of a fake secret
 * store, and a host that records what it is asked. The fixture gives each test a folder of its
 * own; a test seeds the file or the store, builds the modes with make(), and, where start-up
 * matters, starts them and calls settle() so that memory work and its replies are done before
 * anything is checked. Results are read back through a second QSettings and from the fake store,
 * not just from the object. The tests go from reading and clamping through the intro and the kept
 * mode to keyring failures and the setters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/break_modes.h"
#include "app/intro_controller.h"
#include "app/mode_memory.h"
#include "platform/fake/fake_secret_store.h"
#include "platform/fake/log_capture.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;

constexpr const char* kService = "com.quillet.app.mode";
constexpr const char* kAccount = "timer-mode";

// The composition root as the modes see it: records what it is asked, in order.
class RecordingHost final : public ModeHost {
public:
    // Borrowed from the fixture. Assigning a new RecordingHost clears it, so make() has to run
    // again before the host is used: switchMode and makeIntro both dereference it.
    BreakModes* modes = nullptr;
    std::vector<std::string> calls;
    // Sampled before the change runs, because the order of calls alone would not show whether the
    // intro was already due.
    bool introPendingAtSwitch = false;
    // Points into the controller that makeIntro handed over, so it dangles once the modes free
    // that controller. Null means no intro was asked for.
    IntroStandIn* intro = nullptr;

    void startReminder() override { calls.push_back("startReminder"); }

    // The change runs between the two entries, so "mode ..." names the mode the change has set.
    // The mode must hold a value by then, since it is dereferenced.
    void switchMode(const std::function<void()>& change) override
    {
        calls.push_back("switchMode");
        introPendingAtSwitch = modes->introPending();
        change();
        calls.push_back(std::string("mode ") + std::string(toString(*modes->mode())));
    }

    std::unique_ptr<IntroController> makeIntro(
        std::optional<IntroReturn> returning, std::function<void()> onClose) override
    {
        calls.push_back("makeIntro");
        // A waiting return opens the effects page even when it carries no effect: has_value() asks
        // about the return itself, not about the effect inside it.
        const bool onEffects = modes->intro() == BreakModes::Intro::atEffects || returning.has_value();
        auto made = std::make_unique<IntroStandIn>(onEffects, returning, std::move(onClose));
        intro = made.get();
        return made;
    }
};

class BreakModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = testing::throwawayHome() / "modes" / name;
        // Emptied first, so a mode file or settings left by an earlier run can't pass for a kept
        // mode.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        settingsFile_ = folder_ / "Quillet.conf";
        memory_ = std::make_unique<KeychainModeMemory>(store_, kService, kAccount, folder_ / "timer-mode");
    }

    // The settings file as Qt writes it: every value is text. A fresh file
    // each time: Qt caches a file it has open by name, size and time.
    void writeSettings(const std::string& general)
    {
        // The modes go first because they hold a plain pointer to the settings. Destroying the
        // QSettings then flushes it to the old file before the path changes.
        modes_.reset();
        settings_.reset();
        settingsFile_ = folder_ / ("Quillet-" + std::to_string(++files_) + ".conf");
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before make() opens it.
        std::ofstream(settingsFile_) << "[General]\n" << general;
    }

    // The mode argument is a fallback: a valid breakMode in the file wins over it. Assigning
    // settings_ frees the previous QSettings, so a test that calls this twice resets modes_ in
    // between.
    BreakModes& make(std::optional<BreakMode> mode = std::nullopt)
    {
        settings_ = std::make_unique<QSettings>(QString::fromStdString(settingsFile_.string()), QSettings::IniFormat);
        modes_ = std::make_unique<BreakModes>(settings_.get(), *memory_, mode);
        host_.modes = modes_.get();
        return *modes_;
    }

    // Runs the memory calls and the replies they post to the main thread.
    void settle()
    {
        modes_->waitForMemory();
        QCoreApplication::processEvents();
        // A reply handled by processEvents() can ask for more memory work, such as keeping the
        // mode that was just settled. The second wait lets that finish too.
        modes_->waitForMemory();
    }

    // Needs make(), or modes_ set by hand, beforehand.
    void startAndSettle()
    {
        modes_->start(host_);
        settle();
    }

    // What is on disk, read back as a fresh store would.
    QVariant stored(const char* key) const
    {
        QSettings disk(QString::fromStdString(settingsFile_.string()), QSettings::IniFormat);
        // An absent key gives an invalid QVariant, which is how tests tell "not written" from a
        // written "false".
        return disk.value(QLatin1String(key));
    }
    QStringList storedKeys() const
    {
        QSettings disk(QString::fromStdString(settingsFile_.string()), QSettings::IniFormat);
        return disk.allKeys();
    }

    // Looks in store_ only; tests that bring their own store ask that one directly.
    std::optional<std::string> kept() const { return store_.secret(kService, kAccount); }

    // The order of these members matters. They are destroyed from the bottom up, so the modes go
    // while the host, settings, memory and store they work with still exist.
    FakeSecretStore store_;
    std::filesystem::path folder_;
    std::filesystem::path settingsFile_;
    int files_ = 0;
    std::unique_ptr<KeychainModeMemory> memory_;
    std::unique_ptr<QSettings> settings_;
    RecordingHost host_;
    std::unique_ptr<BreakModes> modes_;
};

TEST_F(BreakModesTest, CreationReadsQtsTextFormsClampsAndWritesNothing)
{
    struct Case {
        const char* name;
        std::string general;
        std::optional<BreakMode> argument;
        std::optional<BreakMode> mode;
        std::optional<BreakModes::Intro> intro;
        int work;
        int rest;
        bool quote;
    };
    using I = BreakModes::Intro;
    // Work minutes are held to 5 to 120 and break minutes to 1 to 30: 2 becomes 5, 0 becomes 1,
    // 400 becomes 120 and 45 becomes 30. A number too large for an int is still clamped, to 120.
    // Text that is no number, or no known name, counts as absent and gives the defaults 25, 5 and
    // true, not the lower bounds. Names are case-sensitive, so "Pomodoro" leaves the mode to the
    // argument.
    const Case cases[] = {
        {"empty store", "", std::nullopt, std::nullopt, std::nullopt, 25, 5, true},
        {"empty store, given mode", "", BreakMode::pomodoro, BreakMode::pomodoro, std::nullopt, 25, 5, true},
        {"all keys",
            "breakMode=breakReminder\nintroState=atEffects\nreminderWorkMinutes=50\nreminderBreakMinutes=10\n"
            "breakQuote=false\n",
            BreakMode::pomodoro, BreakMode::breakReminder, I::atEffects, 50, 10, false},
        {"below bounds", "reminderWorkMinutes=2\nreminderBreakMinutes=0\n", std::nullopt, std::nullopt,
            std::nullopt, 5, 1, true},
        {"above bounds", "reminderWorkMinutes=400\nreminderBreakMinutes=45\n", std::nullopt, std::nullopt,
            std::nullopt, 120, 30, true},
        {"huge number", "reminderWorkMinutes=99999999999\n", std::nullopt, std::nullopt, std::nullopt, 120, 5, true},
        {"names no case", "breakMode=Pomodoro\nintroState=finished\n", BreakMode::breakReminder,
            BreakMode::breakReminder, std::nullopt, 25, 5, true},
        {"not numbers", "reminderWorkMinutes=thirty\nreminderBreakMinutes=true\nbreakQuote=yes\n", std::nullopt,
            std::nullopt, std::nullopt, 25, 5, true},
        {"done", "breakMode=pomodoro\nintroState=done\n", std::nullopt, BreakMode::pomodoro, I::done, 25, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.general);
        const auto before = storedKeys();
        auto& modes = make(c.argument);
        EXPECT_EQ(modes.mode(), c.mode);
        EXPECT_EQ(modes.intro(), c.intro);
        EXPECT_EQ(modes.workMinutes(), c.work);
        EXPECT_EQ(modes.breakMinutes(), c.rest);
        EXPECT_EQ(modes.showsQuote(), c.quote);
        // Pushes out a write that creation might have queued, so that it would show up among the
        // keys.
        settings_->sync();
        EXPECT_EQ(storedKeys(), before);
    }
}

TEST_F(BreakModesTest, ANewUserGetsTheBreakReminderAndTheIntro)
{
    struct Case {
        const char* name;
        const char* general;
        bool introForUpdate;
    };
    // Neither row names a mode in the settings or the keyring, which is what makes the user new.
    // welcomeSeen changes nothing but introForUpdate.
    const Case cases[] = {
        {"first install", "", false},
        {"earlier version, welcome seen", "welcomeSeen=true\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A store per row: the first row keeps "breakReminder", and with a shared store the second
        // would restore that mode and show no intro.
        FakeSecretStore fresh;
        memory_ = std::make_unique<KeychainModeMemory>(fresh, kService, kAccount, folder_ / "timer-mode");
        host_ = RecordingHost {};
        writeSettings(c.general);
        LogCapture log;
        auto& modes = make();
        startAndSettle();

        EXPECT_TRUE(log.contains("app", "Mode: breakReminder, saved true, intro true"));
        EXPECT_TRUE(log.contains("app", "Intro shown at welcome"));
        // For a new user the key is written in both cases, "false" included; a restored mode
        // leaves it absent.
        EXPECT_EQ(stored("introForUpdate").toString(), c.introForUpdate ? "true" : "false");
        EXPECT_EQ(modes.introForUpdate(), c.introForUpdate);
        EXPECT_EQ(stored("introState").toString(), "pending");
        EXPECT_EQ(stored("breakMode").toString(), "breakReminder");
        EXPECT_EQ(fresh.secret(kService, kAccount), "breakReminder");
        EXPECT_EQ(fresh.label(kService, kAccount), "Quillet timer mode");
        EXPECT_EQ(modes.mode(), BreakMode::breakReminder);

        // The intro is due before the mode switch starts the reminder, which
        // then waits for the intro; the reminder is asked once more at the end.
        EXPECT_TRUE(host_.introPendingAtSwitch);
        EXPECT_THAT(host_.calls, ElementsAre("switchMode", "mode breakReminder", "makeIntro", "startReminder"));
        ASSERT_NE(host_.intro, nullptr);
        EXPECT_EQ(host_.intro->starts(), 1);
        EXPECT_EQ(host_.intro->returning(), std::nullopt);
        EXPECT_EQ(modes.introController(), host_.intro);
        // The modes must be gone before this row's store goes out of scope and before the next row
        // replaces the memory and the host.
        modes_.reset();
    }
}

TEST_F(BreakModesTest, AKeptModeIsRestoredWithoutTheIntro)
{
    struct Case {
        const char* name;
        const char* general;
        const char* keyring;
        BreakMode mode;
        std::vector<std::string> calls;
    };
    // Restoring the break reminder goes through switchMode, while restoring pomodoro does not;
    // both end with startReminder. In the second row the kept mode outranks the pending intro.
    const Case cases[] = {
        {"reinstall, pomodoro kept", "", "pomodoro", BreakMode::pomodoro, {"startReminder"}},
        {"intro pending, break reminder kept", "introState=pending\n", "breakReminder", BreakMode::breakReminder,
            {"switchMode", "mode breakReminder", "startReminder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretStore keyring;
        // Seeding with put() does not count as a store, so stores() below counts just what the
        // modes wrote.
        keyring.put(kService, kAccount, c.keyring);
        memory_ = std::make_unique<KeychainModeMemory>(keyring, kService, kAccount, folder_ / "timer-mode");
        host_ = RecordingHost {};
        writeSettings(c.general);
        LogCapture log;
        auto& modes = make();
        startAndSettle();

        EXPECT_EQ(modes.mode(), c.mode);
        EXPECT_EQ(stored("breakMode").toString().toStdString(), toString(c.mode));
        EXPECT_EQ(host_.calls, c.calls);
        EXPECT_EQ(host_.intro, nullptr);
        EXPECT_FALSE(stored("introForUpdate").isValid());
        EXPECT_TRUE(log.contains("app",
            QStringLiteral("Mode: %1, saved true, intro false").arg(QString::fromUtf8(toString(c.mode).data()))));
        // Settling keeps the mode once more; the item already holds it.
        EXPECT_EQ(keyring.stores(), 0);
        modes_.reset();
    }
    // The path still names the last row's file, which began with introState=pending, so "done" was
    // written by the restore.
    EXPECT_EQ(stored("introState").toString(), "done") << "a kept mode means the intro was seen";
}

TEST_F(BreakModesTest, AModeInTheSettingsIsKeptAgainOnlyWhenTheItemDiffers)
{
    // The settings name a mode but the keyring is empty, so there is no intro and no switch, just
    // one write to bring the item into line.
    writeSettings("breakMode=pomodoro\n");
    auto& modes = make();
    startAndSettle();
    EXPECT_EQ(modes.mode(), BreakMode::pomodoro);
    EXPECT_THAT(host_.calls, ElementsAre("startReminder"));
    EXPECT_EQ(kept(), "pomodoro") << "the item follows the settings store";
    EXPECT_EQ(store_.stores(), 1);

    // Next launch: the item already holds the mode, so it is not written again.
    modes_.reset();
    // A new host drops the calls of the first launch. store_ and the settings file stay, as they
    // would between launches, so a second write would make the count 2.
    host_ = RecordingHost {};
    make();
    startAndSettle();
    EXPECT_EQ(store_.stores(), 1);
    EXPECT_EQ(stored("breakMode").toString(), "pomodoro");
}

TEST_F(BreakModesTest, AWaitingIntroReturnOpensTheIntroOnItsEffect)
{
    struct Case {
        const char* text;
        std::optional<ScreenEffect> effect;
    };
    // A stored return opens the intro although introState is done. An unknown effect name still
    // counts as a return: the result is an IntroReturn without an effect, not a missing
    // IntroReturn.
    const Case cases[] = {{"snowfall", ScreenEffect::snowfall}, {"somethingElse", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host_ = RecordingHost {};
        writeSettings(std::string("breakMode=pomodoro\nintroState=done\nintroReturn=") + c.text + "\n");
        LogCapture log;
        make();
        startAndSettle();
        EXPECT_FALSE(stored("introReturn").isValid()) << "taken once";
        ASSERT_NE(host_.intro, nullptr);
        EXPECT_EQ(host_.intro->returning(), IntroReturn {c.effect});
        EXPECT_TRUE(log.contains("app", "Intro shown at effects"));
        modes_.reset();
    }
}

TEST_F(BreakModesTest, WithoutAKeyringTheModeComesBackFromItsFile)
{
    // With the keyring unavailable, both reading and keeping the mode fall back to the plain file
    // in the folder. The line break after the name does not stop it from being recognised.
    store_.failWith(FakeSecretStore::unavailableError());
    {
        std::ofstream(folder_ / "timer-mode") << "pomodoro\n";
    }
    auto& modes = make();
    startAndSettle();
    EXPECT_EQ(modes.mode(), BreakMode::pomodoro);
    EXPECT_EQ(host_.intro, nullptr);

    modes.saveMode(BreakMode::breakReminder);
    settle();
    std::ifstream in(folder_ / "timer-mode");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "breakReminder");
}

TEST_F(BreakModesTest, ALockedKeyringCountsAsNothingKeptAndIsNotOverwritten)
{
    store_.put(kService, kAccount, "pomodoro");
    // Unlike an unavailable keyring, a locked one is treated as holding nothing, so start-up takes
    // the new user's path. Reading and keeping each fail and log a line of their own.
    store_.failWith(FakeSecretStore::lockedError());
    LogCapture log;
    auto& modes = make();
    startAndSettle();

    EXPECT_TRUE(log.contains("persistence", "The kept mode could not be read: item is locked"));
    EXPECT_TRUE(log.contains("persistence", "The mode could not be kept in the Keychain: item is locked"));
    EXPECT_EQ(modes.mode(), BreakMode::breakReminder);
    EXPECT_NE(host_.intro, nullptr);
    // The failure is lifted so the item can be looked at. It still holds "pomodoro", and the
    // failed attempt was not counted as a store.
    store_.failWith(std::nullopt);
    EXPECT_EQ(kept(), "pomodoro");
    EXPECT_EQ(store_.stores(), 0);
}

TEST_F(BreakModesTest, TheLastOfTwoQuickSwitchesIsKept)
{
    auto& modes = make(BreakMode::pomodoro);
    // Holding the stores lets both switches pile up before either reaches the keyring. The
    // settings don't wait for it, and after the release both secrets are written in the order of
    // the calls, so the later one stays.
    store_.holdStores();
    modes.saveMode(BreakMode::breakReminder);
    modes.saveMode(BreakMode::pomodoro);
    EXPECT_EQ(stored("breakMode").toString(), "pomodoro") << "the settings store is written at once";
    store_.releaseStores();
    settle();
    EXPECT_THAT(store_.storedSecrets(), ElementsAre("breakReminder", "pomodoro"));
    EXPECT_EQ(kept(), "pomodoro");
}

TEST_F(BreakModesTest, ReminderWordsAndMinutesOnlyInTheBreakReminder)
{
    writeSettings("reminderWorkMinutes=40\nreminderBreakMinutes=7\n");
    // No mode has been chosen yet, and that gives neither words nor minutes, just as pomodoro
    // does.
    auto& modes = make();
    EXPECT_FALSE(modes.reminderWords());
    EXPECT_FALSE(modes.reminderMinutes());
    modes.setMode(BreakMode::pomodoro);
    EXPECT_FALSE(modes.reminderWords());
    EXPECT_FALSE(modes.reminderMinutes());
    modes.setMode(BreakMode::breakReminder);
    ASSERT_TRUE(modes.reminderWords());
    EXPECT_EQ(modes.reminderMinutes(), (ReminderMinutes {40, 7}));

    modes.setShowsQuote(false);
    // The two footers are compared with each other, not with fixed wording, so the text may change
    // as long as the quote setting alters it.
    const auto withoutQuote = modes.reminderWords()->screenEffectsFooter;
    modes.setShowsQuote(true);
    EXPECT_NE(modes.reminderWords()->screenEffectsFooter, withoutQuote);
}

TEST_F(BreakModesTest, AssignmentsClampAndAlwaysWrite)
{
    auto& modes = make(BreakMode::breakReminder);
    int changes = 0;
    QObject::connect(&modes, &BreakModes::changed, [&changes] { ++changes; });

    // Out-of-range values are clamped before they are stored: 0 is written as 5, and 45 break
    // minutes as 30.
    modes.setWorkMinutes(0);
    EXPECT_EQ(modes.workMinutes(), 5);
    EXPECT_EQ(stored("reminderWorkMinutes").toInt(), 5);
    modes.setBreakMinutes(45);
    EXPECT_EQ(stored("reminderBreakMinutes").toInt(), 30);
    EXPECT_EQ(changes, 2);

    // The same value is written again but is no change.
    QSettings(QString::fromStdString(settingsFile_.string()), QSettings::IniFormat).remove("breakQuote");
    settings_->sync();
    modes.setShowsQuote(true);
    EXPECT_EQ(stored("breakQuote").toString(), "true");
    EXPECT_EQ(changes, 2);

    // Brings back the minutes and the quote and writes the defaults to the settings; the mode is
    // left as it was.
    modes.reset();
    EXPECT_EQ(modes.workMinutes(), 25);
    EXPECT_EQ(modes.breakMinutes(), 5);
    EXPECT_TRUE(modes.showsQuote());
    EXPECT_EQ(modes.mode(), BreakMode::breakReminder);
    EXPECT_EQ(stored("reminderWorkMinutes").toInt(), 25);
    EXPECT_EQ(stored("reminderBreakMinutes").toInt(), 5);
}

TEST_F(BreakModesTest, TheIntroLetsGoOfItsControllerWhenItEnds)
{
    auto& modes = make();
    startAndSettle();
    ASSERT_NE(host_.intro, nullptr);
    // The controller reports its end from within its own call, so the modes drop their pointer at
    // once but free the object later, from the event loop. host_.intro must not be used after
    // that.
    host_.intro->finish();
    EXPECT_EQ(modes.introController(), nullptr);
    QCoreApplication::processEvents(); // frees it after it has returned
    EXPECT_EQ(modes.introController(), nullptr);
}

TEST_F(BreakModesTest, WithoutSettingsNothingIsWritten)
{
    // Built by hand, because make() would create a QSettings. SetUp names the settings file
    // without creating it, so its existence would mean something was written; the keyring still
    // gets the mode.
    modes_ = std::make_unique<BreakModes>(nullptr, *memory_, BreakMode::pomodoro);
    host_.modes = modes_.get();
    startAndSettle();
    EXPECT_EQ(modes_->mode(), BreakMode::pomodoro);
    EXPECT_FALSE(std::filesystem::exists(settingsFile_));
    EXPECT_EQ(kept(), "pomodoro");
}

} // namespace
} // namespace quillet
