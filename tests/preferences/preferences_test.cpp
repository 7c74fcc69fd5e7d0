/*
 * Checks how preferences are read, clamped, migrated, written and announced, working on real INI
 * files. A table of probes holds a key, a reader, a default and a change for each setting, and
 * many tests loop over it, so a new row is covered by all of them. The first fixture opens a
 * QSettings and a Preferences over it in a temporary folder, then looks at the outcome through
 * copies of the file, because QSettings objects on one path share their data within a process. The
 * second fixture goes through the standard store and first puts odd or damaged things where its
 * file belongs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "preferences/preference_keys.h"
#include "preferences/preferences.h"
#include "core/focus_plan.h"
#include "platform/fake/log_capture.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

// How a setting reads, as one text: booleans "true"/"false", integers in
// decimal, enumerations by case name, lists joined by ",", none as "<none>".
std::string str(bool b) { return b ? "true" : "false"; }
std::string str(int n) { return std::to_string(n); }
// Serves the items of lists and optionals of texts. A bare string literal would not land here,
// since its built-in conversion to bool beats the one to std::string.
std::string str(const std::string& s) { return s; }
template <NamedEnum E>
std::string str(E e) { return std::string(toString(e)); }
std::string str(const EffectShortcut& s) { return s.text(); }
template <class T>
std::string str(const std::optional<T>& v) { return v ? str(*v) : "<none>"; }
template <class T>
std::string str(const std::vector<T>& list)
{
    std::string out;
    // The comma goes before an item once there is text in front of it. A leading empty item
    // therefore leaves no trace, and {} and {""} both read as "". Tests that must tell these two
    // apart compare the vectors themselves.
    for (const auto& item : list)
        out += (out.empty() ? "" : ",") + str(item);
    return out;
}

// One setting as the tests see it. The changed text has to differ from the fallback, because the
// notification and reset tests count on each change being a real one.
struct Probe {
    Setting setting;
    // Spelled out by hand and not taken from settingInfo, so that a key altered there shows up as
    // a failure. It need not match the setting's name: screenEffectOn is stored as afterFocusOn.
    const char* key;
    std::function<std::string(const Preferences&)> read;
    std::string fallback; // as it reads from an empty store
    std::function<void(Preferences&)> change; // to a value other than the default
    std::string changed; // as it then reads
};

#define READ(getter) [](const Preferences& p) { return str(p.getter()); }
// The preprocessor splits arguments at commas even inside braces. A value with a comma in it, such
// as the two-chime list below, must stand in parentheses; {ScreenEffect::wildfire} has none and
// can go bare.
#define SET(setter, value) [](Preferences& p) { p.setter(value); }

const std::vector<Probe>& probes()
{
    using S = Setting;
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid across tests.
    static const std::vector<Probe> all {
        {S::showInMenuBar, "showInMenuBar", READ(showInMenuBar), "true", SET(setShowInMenuBar, false), "false"},
        {S::hideInFullScreen, "hideInFullScreen", READ(hideInFullScreen), "false", SET(setHideInFullScreen, true), "true"},
        {S::pillHiding, "pillHiding", READ(pillHiding), "hidden", SET(setPillHiding, PillHiding::hint), "hint"},
        {S::hideFromCapture, "hideFromCapture", READ(hideFromCapture), "false", SET(setHideFromCapture, true), "true"},
        {S::focusMinutes, "focusMinutes", READ(focusMinutes), "25", SET(setFocusMinutes, 50), "50"},
        {S::breakMinutes, "breakMinutes", READ(breakMinutes), "5", SET(setBreakMinutes, 10), "10"},
        {S::longBreakMinutes, "longBreakMinutes", READ(longBreakMinutes), "15", SET(setLongBreakMinutes, 20), "20"},
        {S::autoStartNext, "autoStartNext", READ(autoStartNext), "false", SET(setAutoStartNext, true), "true"},
        {S::breadcrumb, "breadcrumb", READ(breadcrumb), "false", SET(setBreadcrumb, true), "true"},
        {S::dailyTarget, "dailyTarget", READ(dailyTarget), "8", SET(setDailyTarget, 12), "12"},
        {S::panelLook, "panelLook", READ(panelLook), "smoked", SET(setPanelLook, PanelLook::liquidGlassClear),
            "liquidGlassClear"},
        {S::focusLine, "focusLine", READ(focusLine), "sapphire", SET(setFocusLine, OutlineLook::wick), "wick"},
        {S::focusLineOn, "focusLineOn", READ(focusLineOn), "false", SET(setFocusLineOn, true), "true"},
        {S::companion, "companion", READ(companion), "quillet", SET(setCompanion, Companion::marbleJar), "marbleJar"},
        {S::companionOn, "companionOn", READ(companionOn), "true", SET(setCompanionOn, false), "false"},
        {S::screenEffectOn, "afterFocusOn", READ(screenEffectOn), "true", SET(setScreenEffectOn, false), "false"},
        {S::screenEffect, "screenEffect", READ(screenEffect), "snowfall", SET(setScreenEffect, ScreenEffect::codeRain),
            "codeRain"},
        {S::screenEffectRandom, "screenEffectRandom", READ(screenEffectRandom), "false",
            SET(setScreenEffectRandom, true), "true"},
        // One element: an INI file gives it back as a lone text.
        {S::randomEffectBag, "randomEffectBag", READ(randomEffectBag), "",
            SET(setRandomEffectBag, {ScreenEffect::wildfire}), "wildfire"},
        {S::lastRandomEffect, "lastRandomEffect", READ(lastRandomEffect), "<none>",
            SET(setLastRandomEffect, ScreenEffect::redAlert), "redAlert"},
        {S::playEffectShortcut, "playEffectShortcut", READ(playEffectShortcut), "14:11",
            SET(setPlayEffectShortcut, std::nullopt), "<none>"},
        {S::soundEnabled, "soundEnabled", READ(soundEnabled), "true", SET(setSoundEnabled, false), "false"},
        {S::chimeSound, "chimeSound", READ(chimeSound), "quillet", SET(setChimeSound, "modem"), "modem"},
        {S::chimeRandom, "chimeRandom", READ(chimeRandom), "false", SET(setChimeRandom, true), "true"},
        {S::chimeBag, "chimeBag", READ(chimeBag), "", SET(setChimeBag, (std::vector<std::string> {"knock", "laser"})),
            "knock,laser"},
        {S::lastChime, "lastChime", READ(lastChime), "<none>", SET(setLastChime, "warp"), "warp"},
        {S::smartPause, "smartPause", READ(smartPause), "true", SET(setSmartPause, false), "false"},
        {S::awayCountsAsBreak, "awayCountsAsBreak", READ(awayCountsAsBreak), "true", SET(setAwayCountsAsBreak, false),
            "false"},
        {S::awayMinutes, "awayMinutes", READ(awayMinutes), "3", SET(setAwayMinutes, 45), "45"},
        {S::lastSettingsPane, "lastSettingsPane", READ(lastSettingsPane), "general", SET(setLastSettingsPane, "sound"),
            "sound"},
        {S::askedForScreenRecording, "askedForScreenRecording", READ(askedForScreenRecording), "false",
            SET(setAskedForScreenRecording, true), "true"},
        {S::welcomeSeen, "welcomeSeen", READ(welcomeSeen), "false", SET(setWelcomeSeen, true), "true"},
    };
    return all;
}

#undef READ
#undef SET

const Probe& probe(Setting s)
{
    for (const auto& p : probes())
        if (p.setting == s)
            return p;
    // Reached when a setting has no row in the table. Throwing ends the test that asked, where a
    // made-up row would let it go on with wrong bounds or keys.
    throw std::logic_error("no probe");
}

// What observers hear, for as long as it lives.
struct Heard {
    explicit Heard(Preferences& p)
    {
        // The lambdas hold this, so a Heard has to stay where it was made; its QObject member
        // already rules out copying and moving. Passing context as the receiver ties the
        // connections to that member's life.
        QObject::connect(&p, &Preferences::changed, &context, [this] { ++changes; });
        QObject::connect(&p, &Preferences::settingChanged, &context, [this](Setting s) { settings.push_back(s); });
    }
    // Forgets what was heard but keeps the connections, so one Heard can serve a whole loop.
    void clear()
    {
        changes = 0;
        settings.clear();
    }
    int changes = 0;
    // In order of arrival, with repeats kept, which lets the reset test compare the sequence and
    // not just the set.
    std::vector<Setting> settings;
    // Declared last and so destroyed first: the connections are cut before the counter and the
    // list go away, and the Preferences may live on and emit without harm.
    QObject context;
};

// Each store is a file of its own, written by hand where a test needs the
// text form an INI file really holds.
class PreferencesTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("Quillet")) const { return dir.filePath(name + ".conf"); }

    // Replaces the whole file. The section header is added here, so callers pass bare key lines,
    // each with its own line end. Tests that need several files in a row give each a name of its
    // own, which keeps QSettings from mixing them up in its per-path cache.
    void writeFile(const std::string& lines, const QString& name = QStringLiteral("Quillet"))
    {
        QFile file(path(name));
        // A failed ASSERT leaves only this helper; the calling test carries on and will then fail
        // on the missing content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[General]\n" + lines).c_str());
    }

    // Opens the store and makes the preferences over it.
    Preferences& open(const QString& name = QStringLiteral("Quillet"))
    {
        store = std::make_unique<QSettings>(path(name), QSettings::IniFormat);
        prefs = std::make_unique<Preferences>(*store);
        // The reference is good until the next open(), which replaces the object behind it.
        return *prefs;
    }

    // A second process's view of what the first one wrote: a copy of the file,
    // read from its text and not from the in-process cache.
    std::unique_ptr<QSettings> onDisk()
    {
        // QFile::copy refuses to overwrite, hence a new number for each copy. The source is the
        // store with the default name, so a test that opened another name cannot use this to look
        // at it.
        const QString copy = path(QStringLiteral("copy%1").arg(++copies));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to give.
        EXPECT_TRUE(QFile::copy(path(), copy));
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

    // Plays a restart: a second Preferences is made over a copy of the default store. Whatever its
    // constructor writes or migrates goes into the copy, and the first pair stays open and
    // untouched.
    Preferences& reopen()
    {
        const QString name = QStringLiteral("reopened%1").arg(++copies);
        EXPECT_TRUE(QFile::copy(path(), path(name)));
        second = std::make_unique<QSettings>(path(name), QSettings::IniFormat);
        secondPrefs = std::make_unique<Preferences>(*second);
        return *secondPrefs;
    }

    // Declared before the stores, so it is destroyed after them and the folder is still there
    // while each QSettings writes out what it has pending.
    QTemporaryDir dir;
    // Shared by the helpers and by tests that make up file names, so no two of them get the same
    // number within one test.
    int copies = 0;
    std::unique_ptr<QSettings> store;
    // Works on the QSettings above and is declared after it, so that at the end of a test it goes
    // first.
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<QSettings> second;
    std::unique_ptr<Preferences> secondPrefs;
};

TEST_F(PreferencesTest, TableNamesEveryKeyAndTakesThePlanDefaults)
{
    // The loop below can only speak for settings that have a row. A setting added without one
    // makes the two counts differ and stops the test here.
    ASSERT_EQ(probes().size(), kSettingCount);
    for (const auto& p : probes())
        EXPECT_EQ(settingInfo(p.setting).key, p.key);
    const auto& plan = FocusPlan::standard();
    EXPECT_EQ(settingInfo(Setting::focusMinutes).number, plan.focusMinutes);
    EXPECT_EQ(settingInfo(Setting::breakMinutes).number, plan.shortBreakMinutes);
    EXPECT_EQ(settingInfo(Setting::longBreakMinutes).number, plan.longBreakMinutes);
    // Booleans keep their default in the same number field as integers, with anything but zero
    // meaning true.
    EXPECT_EQ(settingInfo(Setting::autoStartNext).number != 0, plan.autoStartNext);
}

TEST_F(PreferencesTest, EmptyStoreGetsDefaultsAndOnlyTheFirstRunChoices)
{
    auto& p = open();
    for (const auto& probe : probes())
        EXPECT_EQ(probe.read(p), probe.fallback) << probe.key;

    // There is a file to copy only because making the preferences has already written the
    // first-run choices. The reads in the loop above must not have added keys of their own, and
    // the exact list below would show it.
    const auto disk = onDisk();
    // The other defaults stay out of the file, so those settings go on reading from the table
    // until somebody assigns them.
    EXPECT_THAT(disk->allKeys(), ::testing::UnorderedElementsAre("companion", "companionOn", "screenEffect"));
    EXPECT_EQ(disk->value("companion").toString(), "quillet");
    EXPECT_EQ(disk->value("companionOn").toString(), "true");
    EXPECT_EQ(disk->value("screenEffect").toString(), "snowfall");
}

TEST_F(PreferencesTest, ValuesOfTheWrongKindReadAsTheDefault)
{
    // An INI file holds only texts and lists of texts; these name no value of
    // their setting's kind.
    const std::vector<std::string> garbage {"", "yes", "1", "TRUE", "30.5", "a, b", "@Invalid()", "notACase",
        "99999999999999999999", "none:none", "\"\""};
    // Each text is tried on all the remaining settings at once. The row of twenty nines does not
    // fit in 64 bits and so counts as no number at all, giving the default; a number that fits but
    // is out of range is clamped instead, as a later test shows. For a boolean, "1", "yes" and
    // "TRUE" are all wrong: only the lower-case words count.
    for (const auto& bad : garbage) {
        std::string lines;
        // These four hold free text or lists of it, for which "yes" or "notACase" is not of the
        // wrong kind.
        for (const auto& probe : probes())
            if (probe.setting != Setting::chimeBag && probe.setting != Setting::lastSettingsPane
                && probe.setting != Setting::lastChime && probe.setting != Setting::chimeSound)
                lines += std::string(probe.key) + "=" + bad + "\n";
        const QString name = QStringLiteral("garbage%1").arg(++copies);
        writeFile(lines, name);
        auto& p = open(name);
        for (const auto& probe : probes()) {
            if (probe.setting == Setting::chimeBag || probe.setting == Setting::lastSettingsPane
                || probe.setting == Setting::lastChime || probe.setting == Setting::chimeSound)
                continue;
            // Here "1" is read and then clamped, not refused: breakMinutes gives 1 and
            // focusMinutes is raised to 5, and neither is the default.
            if (bad == "1" && settingInfo(probe.setting).kind == SettingKind::integer)
                continue; // an integer indeed
            std::string expected = probe.fallback;
            if (probe.setting == Setting::playEffectShortcut && bad == "\"\"")
                expected = "14:11"; // an empty text does not parse
            EXPECT_EQ(probe.read(p), expected) << probe.key << " = " << bad;
        }
    }
}

TEST_F(PreferencesTest, UnreadableFileGivesDefaults)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\xff\xfe[[[=\n=\n\x01garbage", 21));
    // Closed by hand so that the buffered bytes have reached the file before QSettings opens it.
    file.close();
    auto& p = open();
    for (const auto& probe : probes())
        EXPECT_EQ(probe.read(p), probe.fallback) << probe.key;
}

TEST_F(PreferencesTest, IntegersAreClampedOnReadAndWrite)
{
    struct Case {
        Setting setting;
        // Takes 64 bits so that a value too wide for int arrives at the setter whole. Cut to 32
        // bits, 1 << 40 would become 0 and end at the lower bound instead of the upper one.
        std::function<void(Preferences&, std::int64_t)> assign;
        int lower, upper;
    };
    const Case cases[] = {
        {Setting::focusMinutes, [](Preferences& p, std::int64_t v) { p.setFocusMinutes(v); }, 5, 120},
        {Setting::breakMinutes, [](Preferences& p, std::int64_t v) { p.setBreakMinutes(v); }, 1, 30},
        {Setting::longBreakMinutes, [](Preferences& p, std::int64_t v) { p.setLongBreakMinutes(v); }, 5, 60},
        {Setting::dailyTarget, [](Preferences& p, std::int64_t v) { p.setDailyTarget(v); }, 1, 16},
        {Setting::awayMinutes, [](Preferences& p, std::int64_t v) { p.setAwayMinutes(v); }, 1, 60},
    };
    // The flag says at which bound the text must end. The last two texts are the limits of a
    // signed 64-bit number, which still parse and so are clamped.
    struct Stored {
        std::string text;
        bool low;
    };
    for (const auto& c : cases) {
        const auto& pr = probe(c.setting);
        // Stored out of range: read as the bound, the store keeps the text.
        for (const auto& [text, low] : {Stored {"0", true}, Stored {"-3", true}, Stored {"500", false},
                 Stored {"9223372036854775807", false}, Stored {"-9223372036854775808", true}}) {
            const QString name = QStringLiteral("clamp%1").arg(++copies);
            writeFile(std::string(pr.key) + "=" + text + "\n", name);
            auto& p = open(name);
            // For focusMinutes, with bounds 5 and 120, "0" and "-3" read as 5 and "500" reads as
            // 120.
            EXPECT_EQ(pr.read(p), str(low ? c.lower : c.upper)) << pr.key << " = " << text;
        }
        // Bounds themselves are kept.
        const QString name = QStringLiteral("bounds%1").arg(++copies);
        writeFile(std::string(pr.key) + "=" + str(c.upper) + "\n", name);
        EXPECT_EQ(pr.read(open(name)), str(c.upper)) << pr.key;

        // Assigned out of range: the bound is what is written.
        for (const std::int64_t v : {std::int64_t(0), std::int64_t(-1000), std::int64_t(1) << 40}) {
            auto& p = open();
            c.assign(p, v);
            // Each assigned value lies outside every range in the table, so being below the lower
            // bound decides it: for dailyTarget, 0 and -1000 give 1, and 1 << 40 gives 16.
            const int bound = v < c.lower ? c.lower : c.upper;
            EXPECT_EQ(pr.read(p), str(bound)) << pr.key << " := " << v;
            // The getter alone could be clamping on the way out. Looking at the file shows that
            // the bound itself was stored.
            EXPECT_EQ(onDisk()->value(pr.key).toString().toStdString(), str(bound)) << pr.key << " := " << v;
        }
    }
}

TEST_F(PreferencesTest, ReadsTheTextFormsOfAnIniFile)
{
    // Written the way another program or a person might leave it: a plus sign before a number, a
    // blank after a list comma, a list of one that looks like a lone text, and two colons in the
    // shortcut.
    writeFile("showInMenuBar=false\n"
              "hideInFullScreen=true\n"
              "focusMinutes=30\n"
              "breakMinutes=+7\n"
              "dailyTarget=16\n"
              "randomEffectBag=snowfall\n"
              "chimeBag=knock, laser\n"
              "lastChime=bubble\n"
              "lastRandomEffect=codeRain\n"
              "playEffectShortcut=49::8\n"
              "lastSettingsPane=true\n");
    auto& p = open();
    EXPECT_FALSE(p.showInMenuBar());
    EXPECT_TRUE(p.hideInFullScreen());
    EXPECT_EQ(p.focusMinutes(), 30);
    EXPECT_EQ(p.breakMinutes(), 7);
    EXPECT_EQ(p.dailyTarget(), 16);
    EXPECT_EQ(p.randomEffectBag(), std::vector<ScreenEffect> {ScreenEffect::snowfall});
    EXPECT_EQ(p.chimeBag(), (std::vector<std::string> {"knock", "laser"}));
    EXPECT_EQ(p.lastChime(), "bubble");
    EXPECT_EQ(p.lastRandomEffect(), ScreenEffect::codeRain);
    // The number before the colons is the key code and the one after them the modifier set, in
    // which 8 is command.
    EXPECT_EQ(p.playEffectShortcut(), (EffectShortcut {49, {EffectShortcut::Modifiers::command}}));
    // A setting that holds text takes "true" as a text; what the value looks like does not decide
    // its kind.
    EXPECT_EQ(p.lastSettingsPane(), "true");
}

TEST_F(PreferencesTest, EmptyListsReadEmpty)
{
    // QSettings writes an empty string list as @Invalid(), so this is what a store holds after an
    // empty bag has been saved.
    writeFile("randomEffectBag=@Invalid()\nchimeBag=@Invalid()\n");
    auto& p = open();
    EXPECT_TRUE(p.randomEffectBag().empty());
    EXPECT_TRUE(p.chimeBag().empty());
}

TEST_F(PreferencesTest, EffectBagDropsTextsThatNameNoEffect)
{
    writeFile("randomEffectBag=snowfall, glitter, wildfire, Snowfall\n");
    // Bad items are dropped one by one and the rest keep their order. Names must match exactly, so
    // "Snowfall" goes the same way as "glitter".
    EXPECT_EQ(open().randomEffectBag(), (std::vector<ScreenEffect> {ScreenEffect::snowfall, ScreenEffect::wildfire}));
}

TEST_F(PreferencesTest, EveryChangeSurvivesAFreshStart)
{
    auto& p = open();
    // All changes are made before the first read, so a setter that disturbs another setting's
    // value is caught as well.
    for (const auto& probe : probes())
        probe.change(p);
    for (const auto& probe : probes())
        EXPECT_EQ(probe.read(p), probe.changed) << probe.key;

    // The constructor's first-run choices and migrations run again here and must leave stored
    // values alone: companion stays marbleJar and companionOn stays false.
    auto& fresh = reopen();
    for (const auto& probe : probes())
        EXPECT_EQ(probe.read(fresh), probe.changed) << probe.key;
}

TEST_F(PreferencesTest, ListsOfEverySizeSurviveAFreshStart)
{
    // The awkward ones are the empty list against a list of one empty text, and texts holding a
    // comma, which must come back as one item and not be split into two.
    const std::vector<std::vector<std::string>> lists {{}, {"knock"}, {""}, {"a, b"}, {"crème, brûlée"}, {"knock", "laser", "warp"}};
    for (const auto& list : lists) {
        auto& p = open();
        p.setChimeBag(list);
        std::vector<ScreenEffect> effects;
        // Takes as many effects from the front of the enumeration as there are chimes, so the
        // effect bag goes through the sizes 0, 1 and 3 too.
        for (std::size_t i = 0; i < list.size(); ++i)
            effects.push_back(allCases<ScreenEffect>()[i]);
        p.setRandomEffectBag(effects);
        auto& fresh = reopen();
        EXPECT_EQ(fresh.chimeBag(), list) << list.size();
        EXPECT_EQ(fresh.randomEffectBag(), effects) << list.size();
    }
}

TEST_F(PreferencesTest, StoredFormsAreCaseNamesAndPlainValues)
{
    auto& p = open();
    p.setPillHiding(PillHiding::show);
    p.setFocusMinutes(45);
    p.setShowInMenuBar(false);
    p.setRandomEffectBag({ScreenEffect::fireflies, ScreenEffect::lighthouse});
    // Key code 0 is a real key, so a zero must be stored like any other number and not be taken
    // for no shortcut.
    p.setPlayEffectShortcut(EffectShortcut {0, {12}});
    // A snapshot: later assignments do not show in it, which is why the checks further down take a
    // new copy each time.
    const auto disk = onDisk();
    EXPECT_EQ(disk->value("pillHiding").toString(), "show");
    EXPECT_EQ(disk->value("focusMinutes").toString(), "45");
    EXPECT_EQ(disk->value("showInMenuBar").toString(), "false");
    EXPECT_EQ(disk->value("randomEffectBag").toStringList(), (QStringList {"fireflies", "lighthouse"}));
    EXPECT_EQ(disk->value("playEffectShortcut").toString(), "0:12");

    // This one optional setting stores its none as a word. Removing the key would not do, since a
    // missing key reads as the default shortcut 14:11.
    p.setPlayEffectShortcut(std::nullopt);
    EXPECT_EQ(onDisk()->value("playEffectShortcut").toString(), "none");
    p.setPlayEffectShortcut(EffectShortcut::defaultShortcut());
    EXPECT_EQ(onDisk()->value("playEffectShortcut").toString(), "14:11");
}

TEST_F(PreferencesTest, NoneRemovesTheOptionalKeys)
{
    auto& p = open();
    p.setLastRandomEffect(ScreenEffect::fireflies);
    p.setLastChime("knock");
    // Seen to be there first, so that the absence checked below is the work of the second
    // assignment.
    EXPECT_TRUE(onDisk()->contains("lastRandomEffect"));
    EXPECT_TRUE(onDisk()->contains("lastChime"));
    p.setLastRandomEffect(std::nullopt);
    p.setLastChime(std::nullopt);
    const auto disk = onDisk();
    EXPECT_FALSE(disk->contains("lastRandomEffect"));
    EXPECT_FALSE(disk->contains("lastChime"));
}

TEST_F(PreferencesTest, AssigningWritesAtOnceAndTellsOnlyOfRealChanges)
{
    auto& p = open();
    Heard heard(p);

    for (const auto& probe : probes()) {
        // Drop the key behind the object's back: assigning the same value must write it again.
        probe.change(p);
        // This takes the key from the store only. The Preferences still has the value in memory,
        // so the next assignment is no change to it and has to write all the same.
        store->remove(probe.key);
        store->sync();
        // Forgets the first assignment, which may have been a real change; only the repeated one
        // is to be silent.
        heard.clear();
        probe.change(p);
        EXPECT_EQ(heard.changes, 0) << probe.key;
        EXPECT_TRUE(heard.settings.empty()) << probe.key;
        // Optional settings set to none lose their key. The shortcut is excepted because its none
        // is stored as a text.
        const bool optionalNone = probe.changed == "<none>" && probe.setting != Setting::playEffectShortcut;
        EXPECT_EQ(onDisk()->contains(probe.key), !optionalNone) << probe.key;
    }

    // An empty store puts the settings back at their defaults, so every change in the loop below
    // is a real one. It also replaces the object p refers to, so p must not be used from here on.
    auto& q = open(QStringLiteral("fresh"));
    Heard heardQ(q);
    for (const auto& probe : probes()) {
        heardQ.clear();
        probe.change(q);
        // One assignment gives exactly one of each signal, and the second names the assigned
        // setting and no other.
        EXPECT_EQ(heardQ.changes, 1) << probe.key;
        EXPECT_EQ(heardQ.settings, std::vector<Setting> {probe.setting}) << probe.key;
    }
}

TEST_F(PreferencesTest, ClampedAssignmentOfTheCurrentBoundIsNoChange)
{
    auto& p = open();
    // Done before anyone listens, so this real change is not counted.
    p.setFocusMinutes(120);
    Heard heard(p);
    // The comparison with the current value comes after clamping: 500 becomes 120, which is
    // already there, so nothing is announced.
    p.setFocusMinutes(500);
    EXPECT_EQ(heard.changes, 0);
    EXPECT_EQ(p.focusMinutes(), 120);
}

TEST_F(PreferencesTest, PillHidingMigration)
{
    struct Case {
        std::string lines;
        PillHiding expected;
        std::optional<std::string> storedAfter; // none: key absent
        bool autoHideLeft;
    };
    // A pillHiding that names a case wins, and autoHide is just dropped. Otherwise a readable
    // autoHide decides, true giving hidden and false giving show, and overwrites even a text like
    // "sometimes". With no autoHide to go by, the unknown text "Hint" is left as it stands. An
    // autoHide that is no boolean moves nothing and stays in the file.
    const Case cases[] = {
        {"autoHide=true\n", PillHiding::hidden, "hidden", false},
        {"autoHide=false\n", PillHiding::show, "show", false},
        {"pillHiding=hint\nautoHide=true\n", PillHiding::hint, "hint", false},
        {"pillHiding=Hint\n", PillHiding::hidden, "Hint", false},
        {"pillHiding=sometimes\nautoHide=false\n", PillHiding::show, "show", false},
        {"autoHide=maybe\n", PillHiding::hidden, std::nullopt, true},
        {"", PillHiding::hidden, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("pill%1").arg(++copies);
        writeFile(c.lines, name);
        EXPECT_EQ(open(name).pillHiding(), c.expected) << c.lines;
        QSettings disk(path(name), QSettings::IniFormat);
        store.reset(); // disk reads through the cache; the values are what was written
        const auto stored = disk.contains("pillHiding") ? std::optional(disk.value("pillHiding").toString().toStdString())
                                                        : std::nullopt;
        EXPECT_EQ(stored, c.storedAfter) << c.lines;
        EXPECT_EQ(disk.contains("autoHide"), c.autoHideLeft) << c.lines;
    }
}

TEST_F(PreferencesTest, FirstRunChoicesFollowTheWelcome)
{
    struct Case {
        std::string lines;
        Companion companion;
        bool companionOn;
        std::string storedCompanion, storedOn;
    };
    // Whether the welcome was seen picks the values for missing keys: quillet and on for a
    // newcomer, noodles and off otherwise. The two keys are filled in separately, so one that is
    // present is kept while the other is added, as with companion=cat, which gets only
    // companionOn=false.
    const Case cases[] = {
        {"", Companion::quillet, true, "quillet", "true"},
        {"welcomeSeen=true\n", Companion::noodles, false, "noodles", "false"},
        {"welcomeSeen=true\ncompanion=cat\n", Companion::cat, false, "cat", "false"},
        {"welcomeSeen=true\ncompanionOn=true\n", Companion::noodles, true, "noodles", "true"},
        {"companion=Cat\n", Companion::quillet, true, "Cat", "true"}, // no case: the mascot, text kept
        {"companionOn=false\n", Companion::quillet, false, "quillet", "false"},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("first%1").arg(++copies);
        writeFile(c.lines, name);
        auto& p = open(name);
        EXPECT_EQ(p.companion(), c.companion) << c.lines;
        EXPECT_EQ(p.companionOn(), c.companionOn) << c.lines;
        EXPECT_EQ(store->value("companion").toString().toStdString(), c.storedCompanion) << c.lines;
        EXPECT_EQ(store->value("companionOn").toString().toStdString(), c.storedOn) << c.lines;
    }
}

TEST_F(PreferencesTest, ScreenEffectIsWrittenOnlyWhenMissing)
{
    writeFile("screenEffect=glitter\n");
    auto& p = open();
    EXPECT_EQ(p.screenEffect(), ScreenEffect::snowfall);
    // An unknown name reads as the default, yet the key is present, so the first-run step does not
    // write over it.
    EXPECT_EQ(store->value("screenEffect").toString(), "glitter");

    writeFile("screenEffect=wildfire\n", "b");
    EXPECT_EQ(open("b").screenEffect(), ScreenEffect::wildfire);
}

TEST_F(PreferencesTest, NotchOnlyStyleTurnsTheScreenEffectOff)
{
    struct Case {
        std::string lines;
        bool on;
        std::optional<std::string> stored;
    };
    // Only the exact text "notch" turns the effect off, and it overrides a stored true. Other
    // styles leave afterFocusOn as it was: stored values are kept, and a missing key stays missing
    // and reads as true. The style key itself is removed in all these cases.
    const Case cases[] = {
        {"afterFocusStyle=notch\nafterFocusOn=true\n", false, "false"},
        {"afterFocusStyle=notch\n", false, "false"},
        {"afterFocusStyle=Notch\nafterFocusOn=true\n", true, "true"},
        {"afterFocusStyle=screen\nafterFocusOn=false\n", false, "false"},
        {"afterFocusStyle=screen\n", true, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("style%1").arg(++copies);
        writeFile(c.lines, name);
        auto& p = open(name);
        EXPECT_EQ(p.screenEffectOn(), c.on) << c.lines;
        const auto stored = store->contains("afterFocusOn")
            ? std::optional(store->value("afterFocusOn").toString().toStdString())
            : std::nullopt;
        EXPECT_EQ(stored, c.stored) << c.lines;
        EXPECT_FALSE(store->contains("afterFocusStyle")) << c.lines;
    }
}

TEST_F(PreferencesTest, KeysOfEarlierVersionsAreDeletedAtEveryStart)
{
    // One key the program knows and one it does not. Both must survive, so the clean-up has to go
    // by its list and not by what it fails to recognise.
    std::string lines = "lastSettingsPane=sound\nsomeoneElsesKey=kept\n";
    for (const auto key : staleKeys())
        lines += std::string(key) + "=1\n";
    writeFile(lines);
    // The result is not needed: making the preferences is what deletes the keys.
    open();
    const auto disk = onDisk();
    // Pins the length of the list, so adding or dropping a stale key means changing this number
    // too.
    EXPECT_EQ(staleKeys().size(), 20u);
    for (const auto key : staleKeys())
        EXPECT_FALSE(disk->contains(QString::fromUtf8(key.data(), qsizetype(key.size())))) << key;
    EXPECT_EQ(disk->value("lastSettingsPane").toString(), "sound");
    EXPECT_EQ(disk->value("someoneElsesKey").toString(), "kept");
}

TEST_F(PreferencesTest, ShortcutTexts)
{
    struct Case {
        const char* text;
        std::optional<EffectShortcut> expected;
    };
    const auto fallback = EffectShortcut::defaultShortcut();
    // A text that does not parse gives the default shortcut, not none; only the exact word "none"
    // switches it off. The two numeric limits are tried one past the end: 65536 is too large for a
    // 16-bit key code and 256 does not fit in eight bits.
    const Case cases[] = {
        {"49:8", EffectShortcut {49, {8}}},
        {"49::8", EffectShortcut {49, {8}}},
        {"none", std::nullopt},
        {"None", fallback},
        {"49", fallback},
        {"1:2:3", fallback},
        {"e:8", fallback},
        {"65536:8", fallback},
        {"49:256", fallback},
        {"", fallback},
        {"\"14::11\"", EffectShortcut {14, {11}}},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("shortcut%1").arg(++copies);
        writeFile(std::string("playEffectShortcut=") + c.text + "\n", name);
        EXPECT_EQ(open(name).playEffectShortcut(), c.expected) << c.text;
    }
}

TEST_F(PreferencesTest, UnknownChimeReadsAsTheDefaultAndStaysStoredUntilAssigned)
{
    writeFile("chimeSound=glass\n");
    auto& p = open();
    EXPECT_EQ(p.chimeSound(), "quillet");
    EXPECT_EQ(store->value("chimeSound").toString(), "glass");
    // To the getter this is the value it already had, but the file still says glass. The
    // assignment must write regardless, or the unknown name would stay there.
    p.setChimeSound("quillet");
    EXPECT_EQ(onDisk()->value("chimeSound").toString(), "quillet");

    writeFile("chimeSound=Knock\n", "b");
    EXPECT_EQ(open("b").chimeSound(), "quillet");
    writeFile("chimeSound=knock\n", "c");
    EXPECT_EQ(open("c").chimeSound(), "knock");
}

TEST_F(PreferencesTest, ChosenChime)
{
    auto& p = open();
    EXPECT_EQ(p.chosenChime(), "quillet");
    p.setChimeSound("piano");
    EXPECT_EQ(p.chosenChime(), "piano");
    p.setChimeSound("no-such-sound"); // assignments are not checked
    EXPECT_EQ(p.chimeSound(), "no-such-sound");
    // chimeSound hands back the text as assigned, while chosenChime falls back to the default when
    // no such sound is known.
    EXPECT_EQ(p.chosenChime(), "quillet");
    p.setChimeRandom(true);
    // With random on there is no fixed chime to name, whatever chimeSound holds.
    EXPECT_EQ(p.chosenChime(), std::nullopt);
}

TEST_F(PreferencesTest, AfterFocusEffect)
{
    using Effect = std::optional<std::optional<ScreenEffect>>;
    // The outer optional says whether an effect plays at all. The inner one names it, and is empty
    // when the effect is to be drawn at random.
    struct Case {
        bool on, random;
        Effect expected;
    };
    // in_place is needed for the third row: a plain Effect(std::nullopt) would empty the outer
    // optional and mean no effect at all.
    const Case cases[] = {
        {false, false, std::nullopt},
        {false, true, std::nullopt},
        {true, true, Effect(std::in_place, std::nullopt)},
        {true, false, Effect(std::in_place, ScreenEffect::lighthouse)},
    };
    auto& p = open();
    p.setScreenEffect(ScreenEffect::lighthouse);
    for (const auto& c : cases) {
        p.setScreenEffectOn(c.on);
        p.setScreenEffectRandom(c.random);
        EXPECT_EQ(p.afterFocusEffect(), c.expected) << c.on << c.random;
    }
}

TEST_F(PreferencesTest, ResetRestoresDefaultsButKeepsThePaneTheAskAndTheWelcome)
{
    auto& p = open();
    for (const auto& probe : probes())
        probe.change(p);
    // Starts listening after the changes above, so what it holds comes from the reset alone.
    Heard heard(p);
    p.reset();

    for (const auto& probe : probes()) {
        const bool kept = !settingInfo(probe.setting).resettable;
        EXPECT_EQ(probe.read(p), kept ? probe.changed : probe.fallback) << probe.key;
    }
    EXPECT_EQ(p.lastSettingsPane(), "sound");
    EXPECT_TRUE(p.askedForScreenRecording());
    EXPECT_TRUE(p.welcomeSeen());

    const auto order = resetOrder();
    // Every resettable setting was moved off its default first, so each is announced once and the
    // sequence must equal the reset order.
    EXPECT_EQ(heard.settings, std::vector<Setting>(order.begin(), order.end()));
    EXPECT_EQ(heard.changes, int(order.size()));

    auto disk = onDisk();
    EXPECT_FALSE(disk->contains("lastRandomEffect"));
    EXPECT_FALSE(disk->contains("lastChime"));
    // Defaults are written out as values and not left to missing keys; only the two optional
    // settings above lose theirs.
    EXPECT_EQ(disk->value("playEffectShortcut").toString(), "14:11");
    EXPECT_EQ(disk->value("focusMinutes").toString(), "25");
    EXPECT_EQ(disk->value("companion").toString(), "quillet");

    // The welcome still counts as seen, so a missing companion would come back as noodles after a
    // restart. It reads quillet here because the reset stored it.
    auto& fresh = reopen();
    for (const auto& probe : probes()) {
        const bool kept = !settingInfo(probe.setting).resettable;
        EXPECT_EQ(probe.read(fresh), kept ? probe.changed : probe.fallback) << probe.key;
    }
}

TEST_F(PreferencesTest, ResetWritesEveryKeyEvenWhenAtItsDefault)
{
    auto& p = open();
    Heard heard(p);
    p.reset();
    // All settings were at their defaults already, so nobody is told, although the keys are
    // written all the same.
    EXPECT_EQ(heard.changes, 0);
    const auto disk = onDisk();
    for (const auto s : resetOrder()) {
        const auto& info = settingInfo(s);
        // For these two kinds the default is none, which is stored as no key at all.
        const bool removes = info.kind == SettingKind::optionalChoice || info.kind == SettingKind::optionalText;
        EXPECT_EQ(disk->contains(QString::fromUtf8(info.key.data(), qsizetype(info.key.size()))), !removes)
            << info.key;
    }
}

TEST_F(PreferencesTest, StandardStoreLivesInTheConfigFolder)
{
    const auto standard = Preferences::openStandardDefaults();
    EXPECT_EQ(standard->fileName().toStdString(),
        (qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quillet/Quillet.conf").toStdString());
    Preferences p(*standard);
    p.setFocusMinutes(40);
    // Read while the QSettings is still alive, so the text is there because the setter wrote it at
    // once and not because the store was closed.
    QFile file(standard->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("[General]")) << text.toStdString();
    // The line ends on both sides make this match a whole line, and not the tail of a longer key
    // or the start of a longer number.
    EXPECT_TRUE(text.contains("\nfocusMinutes=40\n")) << text.toStdString();
}

// The standard store in this binary's throwaway home, with what a damaged or
// hostile environment leaves in its place.
class UnreadableDefaultsTest : public ::testing::Test {
protected:
    // The home is shared by the tests of this binary, so each begins by removing what the last one
    // left, be it a folder or a plain file in its place. Tests that loop over cases call this
    // again for each round.
    void SetUp() override { std::filesystem::remove_all(folder()); }

    static std::filesystem::path folder() { return testing::throwawayHome() / ".config" / "Quillet"; }
    static std::filesystem::path file() { return folder() / "Quillet.conf"; }
    // Where a file that cannot be used is expected to be moved, next to the new one.
    static std::filesystem::path bad() { return folder() / "Quillet.bad.conf"; }

    static std::string bytesOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // A file that cannot be opened gives an empty text, so comparing with known content also
        // proves that the file is there.
        return s.str();
    }
    static void writeBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before the store is opened.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Opens the standard store and the preferences over it, never waiting for good.
    Preferences& start(const std::string& what)
    {
        // Lives until the function returns and so spans both steps below. It matters for the FIFO:
        // opening one for reading normally blocks until a writer turns up.
        testing::Watchdog watchdog("opening the settings over " + what);
        store = Preferences::openStandardDefaults();
        prefs = std::make_unique<Preferences>(*store);
        return *prefs;
    }

    // Returns everything gathered since the log was last cleared. Asking twice and getting the
    // same list therefore means that nothing was logged in between.
    std::vector<std::string> persistence() const
    {
        std::vector<std::string> out;
        for (const auto& m : log.messages("persistence"))
            out.push_back(m.toStdString());
        return out;
    }

    static void expectDefaults(const Preferences& p, const std::string& what)
    {
        for (const auto& probe : probes())
            EXPECT_EQ(probe.read(p), probe.fallback) << what << ": " << probe.key;
    }

    // The keys a file of ours may hold, read afresh from its text.
    static QStringList keysOnDisk()
    {
        const QString copy = QString::fromStdString((folder() / "copy.conf").string());
        // QFile::copy does not overwrite, so the copy of an earlier call has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(file().string()), copy));
        QSettings read(copy, QSettings::IniFormat);
        // Reading a key list is not enough; the text must also have been parsed without an error.
        EXPECT_EQ(read.status(), QSettings::NoError);
        return read.allKeys();
    }

    // Declared first, so it outlives the store and the preferences and is in place before either
    // is made.
    LogCapture log;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<Preferences> prefs;
};

TEST_F(UnreadableDefaultsTest, AOddFileInItsPlaceIsSetAsideAndDefaultsAreUsed)
{
    using testing::OddKind;
    // Looked up with at(), which throws for a kind that has no row, so a new odd kind needs its
    // expected messages added here. An empty file is simply an empty store and gives no message.
    const std::map<OddKind, std::vector<std::string>> logged {
        {OddKind::fifo, {"Settings could not be read (not a regular file); starting from defaults"}},
        {OddKind::folder, {"Settings could not be read (not a regular file); starting from defaults"}},
        {OddKind::danglingLink, {"Settings could not be read (a broken symbolic link); starting from defaults"}},
        {OddKind::emptyFile, {}},
    };
    for (const auto& odd : testing::oddFiles()) {
        SetUp();
        testing::makeOddFile(odd.kind, file());
        log.clear();
        auto& p = start(odd.name);
        EXPECT_EQ(persistence(), logged.at(odd.kind)) << odd.name;
        for (const auto& line : log.lines())
            EXPECT_EQ(line.type, QtWarningMsg) << odd.name;
        expectDefaults(p, odd.name);
        // symlink_status looks at the entry itself. Following it would report a broken link as not
        // existing and miss one that was moved here.
        if (odd.kind == OddKind::emptyFile)
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(bad()))) << odd.name;
        else
            EXPECT_EQ(testing::kindAt(bad()), odd.kind) << odd.name;

        p.setFocusMinutes(40);
        // The save must leave a plain file of its own at this path, not write through something
        // that was there before.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file()))) << odd.name;
        EXPECT_TRUE(keysOnDisk().contains("focusMinutes")) << odd.name;
        EXPECT_EQ(persistence(), logged.at(odd.kind)) << odd.name << ": saved without a word";
        // The preferences go before the store they work on, and both are gone before the next
        // round clears the folder.
        prefs.reset();
        store.reset();
    }
}

TEST_F(UnreadableDefaultsTest, AFileThatDoesNotParseIsSetAsideAndNoneOfItIsWrittenBack)
{
    // The seed is fixed, so each run gets the same bytes and a failure can be repeated.
    std::mt19937 random(16);
    std::string noise(8192, '\0');
    for (auto& byte : noise)
        byte = char(random());
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        // QSettings itself reads these as a dozen odd keys without complaint.
        {"8 KB of random bytes", noise},
        {"a line that is no key", "[General]\nfocusMinutes=40\nnot a key\n"},
    };
    QStringList known;
    for (const auto& info : preferenceKeys())
        known.push_back(QString::fromUtf8(info.key.data(), qsizetype(info.key.size())));

    for (const auto& c : cases) {
        SetUp();
        writeBytes(file(), c.bytes);
        log.clear();
        auto& p = start(c.name);
        EXPECT_EQ(persistence(),
            std::vector<std::string> {"Settings could not be read (the file does not parse); starting from defaults"})
            << c.name;
        EXPECT_EQ(log.lines().at(0).type, QtWarningMsg);
        // Compared inside EXPECT_TRUE so that a failure does not print eight kilobytes of noise.
        EXPECT_TRUE(bytesOf(bad()) == c.bytes) << c.name;
        expectDefaults(p, c.name);

        p.setBreakMinutes(10);
        const QStringList keys = keysOnDisk();
        EXPECT_TRUE(keys.contains("breakMinutes")) << c.name;
        // In the second case this key was well formed and stood before the bad line. It is still
        // not taken over: one bad line discards the whole file.
        EXPECT_FALSE(keys.contains("focusMinutes")) << c.name;
        for (const auto& key : keys)
            EXPECT_TRUE(known.contains(key)) << c.name << ": " << key.toStdString();
        EXPECT_TRUE(bytesOf(file()).starts_with("[General]\n")) << c.name;
        // The noise alone was 8192 bytes, so a file this small cannot be carrying it along.
        EXPECT_LT(bytesOf(file()).size(), 1024u) << c.name;
        prefs.reset();
        store.reset();
    }
}

TEST_F(UnreadableDefaultsTest, AFileOverAMegabyteIsSetAsideUnread)
{
    // Apart from its size this file is in order. The filler alone is as long as the limit, and the
    // other text takes it over.
    const std::string huge
        = "[General]\nfocusMinutes=40\nfiller=" + std::string(Preferences::kMaxDefaultsSize, 'x') + "\n";
    writeBytes(file(), huge);
    auto& p = start("a huge file");
    EXPECT_EQ(persistence(),
        std::vector<std::string> {"Settings could not be read (over 1 MB); starting from defaults"});
    // The file says 40, so the default here shows that its content was not used.
    EXPECT_EQ(p.focusMinutes(), 25);
    EXPECT_EQ(std::filesystem::file_size(bad()), huge.size());
}

TEST_F(UnreadableDefaultsTest, AStoreThatCannotBeWrittenSaysSoOnceAndKeepsTheValues)
{
    // A file where the folder goes stops every write, even root's.
    writeBytes(folder(), "not a folder");
    auto& p = start("a file in place of the folder");
    p.setFocusMinutes(40);
    p.setBreakMinutes(10);
    // The first-run choices and both assignments all fail to be written, yet there is one message,
    // and none about reading.
    EXPECT_EQ(persistence(), std::vector<std::string> {
                                 "Settings could not be saved (the file cannot be written); this run keeps them in memory"});
    EXPECT_EQ(p.focusMinutes(), 40);
    EXPECT_EQ(p.breakMinutes(), 10);
    EXPECT_EQ(store->value("focusMinutes").toInt(), 40) << "the other readers of the store see it too";
    EXPECT_EQ(bytesOf(folder()), "not a folder");
}

TEST_F(UnreadableDefaultsTest, WhatCannotBeSetAsideIsNeverRead)
{
    // A folder with something in it, and an older set-aside folder just as full.
    writeBytes(file() / "inside", "x");
    // A folder cannot be renamed onto another one that has something in it, so the move to the
    // set-aside name must fail.
    writeBytes(bad() / "inside", "y");
    auto& p = start("a folder that cannot be set aside");
    p.setFocusMinutes(40);
    // The messages come in the order of the attempts: reading is refused, setting aside fails, and
    // then the first save fails because the folder is still in the way.
    EXPECT_EQ(persistence(),
        (std::vector<std::string> {"Settings could not be read (not a regular file); starting from defaults",
            "Could not set the settings aside: directory not empty",
            "Settings could not be saved (the file cannot be written); this run keeps them in memory"}));
    EXPECT_EQ(p.focusMinutes(), 40);
    // Neither folder may be emptied to make room; losing the settings of this run is the accepted
    // outcome.
    EXPECT_EQ(bytesOf(file() / "inside"), "x");
    EXPECT_EQ(bytesOf(bad() / "inside"), "y");
}

} // namespace
} // namespace quillet
