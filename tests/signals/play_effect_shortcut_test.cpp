/*
 * Runs PlayEffectShortcut on a settings file in a temporary folder, fake hot keys and a clock
 * moved by hand. Tests change the stored shortcut, the recording flag or the fake's failure, then
 * read which combinations are held, how many grabs were made and whether the shortcut counts as
 * refused. Presses travel from the fake through a time filter to onPress, which Rig counts.
 * Nothing is grabbed until a test calls start(), so a failure or stored text can be put in place
 * first.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "preferences/preferences.h"
#include "core/manual_clock.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/log_capture.h"
#include "signals/play_effect_shortcut.h"

namespace quillet {
namespace {

using M = EffectShortcut::Modifiers;

// A store in a throwaway file, the fake hot keys and a clock moved by hand.
struct Rig {
    // A null text means that nothing is stored and the default shortcut applies. The value is
    // written before Preferences is built, so it is there from the first read.
    explicit Rig(const QString& storedText = {})
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
        if (!storedText.isNull())
            settings->setValue(QStringLiteral("playEffectShortcut"), storedText);
        preferences = std::make_unique<Preferences>(*settings);
        shortcut = std::make_unique<PlayEffectShortcut>(*preferences, system, clock);
        shortcut->onPress = [this] { ++presses; };
    }

    // Takes an instant on the clock, not a delay: with the clock at 100,000 ms, pressAt(100200)
    // advances it by 200 ms. Instants must be given in rising order, or the step would be
    // negative.
    void pressAt(std::int64_t ms)
    {
        clock->advance(Duration::milliseconds(ms) - clock->now());
        system.press({14, 11});
    }

    // Declared first so that the folder is removed last, after the settings object that writes
    // into it. The shortcut comes after the store, the keys and the clock it uses, so it is
    // destroyed before them.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Preferences> preferences;
    FakeHotKeys system;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<PlayEffectShortcut> shortcut;
    int presses = 0;
};

TEST(PlayEffectShortcut, NothingIsHeldBeforeStartAndStartRunsOnce)
{
    Rig rig;
    rig.shortcut->setRecording(true);
    // The end of recording normally takes the key, but before start() it must not.
    rig.shortcut->setRecording(false);
    EXPECT_EQ(rig.system.grabs, 0);

    rig.shortcut->start();
    rig.shortcut->start();
    EXPECT_EQ(rig.system.held(), (std::vector<HotKeyCombination> {{14, 11}}));
    EXPECT_EQ(rig.shortcut->hotKey().id(), 3u);
    EXPECT_EQ(rig.shortcut->hotKey().name(), "Play effect");
    // One watcher: a change grabs once.
    rig.preferences->setPlayEffectShortcut(EffectShortcut {40, {11}});
    // One grab from the start and one from the change. A second watcher left by the repeated
    // start() would have added another.
    EXPECT_EQ(rig.system.grabs, 2);
    EXPECT_EQ(rig.system.held(), (std::vector<HotKeyCombination> {{40, 11}}));
}

TEST(PlayEffectShortcut, FollowsTheStoredShortcutAndItsOwnValueChangesNothing)
{
    Rig rig;
    rig.shortcut->start();
    int changed = 0;
    QObject::connect(rig.shortcut.get(), &PlayEffectShortcut::changed, [&] { ++changed; });

    // The default is already in force, so storing it must not release and retake the key or
    // announce a change.
    rig.preferences->setPlayEffectShortcut(EffectShortcut::defaultShortcut());
    EXPECT_EQ(rig.system.grabs, 1);
    EXPECT_EQ(rig.system.releases, 0);
    EXPECT_EQ(changed, 0);

    rig.preferences->setPlayEffectShortcut(std::nullopt);
    EXPECT_TRUE(rig.system.held().empty());
    // Having no shortcut is a choice and not a failure.
    EXPECT_FALSE(rig.shortcut->isRefused());
}

TEST(PlayEffectShortcut, ARefusalShowsUntilTheNextChangeWhichTriesAgain)
{
    Rig rig;
    rig.system.failing = HotKeyError::taken;
    LogCapture log;
    rig.shortcut->start();
    EXPECT_TRUE(rig.shortcut->isRefused());
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        std::vector<QString> {QStringLiteral("Play effect: macOS refused the hot key (10)")});

    // The other program let go; nothing retries until the shortcut changes.
    rig.system.failing.reset();
    EXPECT_TRUE(rig.shortcut->isRefused());
    rig.preferences->setPlayEffectShortcut(EffectShortcut {40, {11}});
    EXPECT_FALSE(rig.shortcut->isRefused());
    EXPECT_EQ(rig.system.held(), (std::vector<HotKeyCombination> {{40, 11}}));

    // No shortcut stored clears a refusal.
    rig.system.failing = HotKeyError::taken;
    rig.preferences->setPlayEffectShortcut(EffectShortcut {41, {11}});
    EXPECT_TRUE(rig.shortcut->isRefused());
    rig.preferences->setPlayEffectShortcut(std::nullopt);
    EXPECT_FALSE(rig.shortcut->isRefused());
}

TEST(PlayEffectShortcut, RecordingGivesTheKeyUpAndItsEndHoldsTheStoredOneAgain)
{
    Rig rig;
    rig.system.failing = HotKeyError::taken;
    rig.shortcut->start();
    ASSERT_TRUE(rig.shortcut->isRefused());
    int changed = 0;
    QObject::connect(rig.shortcut.get(), &PlayEffectShortcut::changed, [&] { ++changed; });

    rig.shortcut->setRecording(true);
    EXPECT_TRUE(rig.shortcut->isRecording());
    EXPECT_FALSE(rig.shortcut->isRefused()); // cleared while recording
    EXPECT_TRUE(rig.system.held().empty());
    rig.system.failing.reset();
    // What the row takes while recording is held only when recording ends.
    rig.preferences->setPlayEffectShortcut(EffectShortcut {40, {11}});
    // The stored value has changed, but grabbing it now would take the keys away from the row that
    // is recording them.
    EXPECT_TRUE(rig.system.held().empty());

    rig.shortcut->setRecording(false);
    EXPECT_EQ(rig.system.held(), (std::vector<HotKeyCombination> {{40, 11}}));
    // A lower bound only, since the start and the end of recording each have something to
    // announce.
    EXPECT_GE(changed, 2);
    const int before = changed;
    rig.shortcut->setRecording(false); // its own value: nothing
    EXPECT_EQ(changed, before);
}

TEST(PlayEffectShortcut, StoredTextsWithoutControlOrCommandAreRefusedNotHeld)
{
    struct Case {
        const char* text;
        bool refused;
        std::optional<HotKeyCombination> held;
    };
    // The text is the key, a colon and the modifier bits. Only the low four bits count: 27 is 16 +
    // 11 and is held as 11, while 16 alone leaves nothing and is refused like 0. Bit 1 is enough
    // by itself; 4, or 4 with 2, is not.
    const Case cases[] = {
        {"14:0", true, std::nullopt},
        {"53:0", true, std::nullopt}, // would take Esc from every program
        {"14:16", true, std::nullopt},
        {"14:4", true, std::nullopt},
        {"14:6", true, std::nullopt},
        {"14:11", false, HotKeyCombination {14, 11}},
        {"14:27", false, HotKeyCombination {14, 11}}, // only the four members register
        {"14:1", false, HotKeyCombination {14, 1}},
        {"none", false, std::nullopt},
        {"junk", false, HotKeyCombination {14, 11}}, // unreadable: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Rig rig(QString::fromLatin1(c.text));
        rig.shortcut->start();
        EXPECT_EQ(rig.shortcut->isRefused(), c.refused);
        if (c.held)
            EXPECT_EQ(rig.system.held(), std::vector<HotKeyCombination> {*c.held});
        else
            EXPECT_TRUE(rig.system.held().empty());
    }
}

TEST(PlayEffectShortcut, PressesWithinAThirdOfASecondOfTheLastAcceptedOneAreDropped)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> at;
        int accepted;
    };
    // A press counts when more than 300 ms have passed since the last accepted one, not the last
    // one seen. At every 250 ms, 250 is dropped, 500 is accepted, 750 is dropped and 1000 is
    // accepted, which with the first makes three. Exactly 300 ms is still too close.
    const Case cases[] = {
        {"0, 0.2, 0.35", {0, 200, 350}, 2},
        {"every 0.25 s", {0, 250, 500, 750, 1000, 1250}, 3},
        {"exactly 0.3 s apart", {0, 300, 600}, 2},
        {"0.301 s apart", {0, 301, 602}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.clock->advance(Duration::seconds(100));
        rig.shortcut->start();
        for (auto ms : c.at)
            rig.pressAt(100'000 + ms);
        EXPECT_EQ(rig.presses, c.accepted);
    }
}

TEST(PlayEffectShortcut, SettingTheWallClockBackDoesNotSilenceTheKey)
{
    Rig rig;
    rig.shortcut->start();
    rig.system.press({14, 11});
    // shiftDate moves only the date, while advance moves the time that the filter measures. The
    // second press is 500 ms after the first and counts; the third follows 100 ms later and does
    // not.
    rig.clock->shiftDate(-3600);
    rig.clock->advance(Duration::milliseconds(500));
    rig.system.press({14, 11});
    rig.clock->shiftDate(-86400);
    rig.clock->advance(Duration::milliseconds(100));
    rig.system.press({14, 11}); // too close, whatever the date says
    EXPECT_EQ(rig.presses, 2);
}

TEST(PlayEffectShortcut, APressWithoutOnPressOnlyLogsItsArrival)
{
    LogCapture log;
    Rig rig;
    // The arrival is logged before and apart from the callback, so a missing callback must be
    // skipped without losing the line.
    rig.shortcut->onPress = nullptr;
    rig.shortcut->start();
    rig.system.press({14, 11});
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        std::vector<QString> {QStringLiteral("Play effect: the key press arrived")});
}

} // namespace
} // namespace quillet
