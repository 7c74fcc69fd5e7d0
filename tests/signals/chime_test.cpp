/*
 * Plays chimes through a fake player on a hand-driven clock, then checks how their length is put
 * into words. A play starts a sound, publishes what is playing and schedules a wait that clears it
 * again; replaying, switching, stopping or destroying the chime has to make an earlier wait
 * harmless. Because time moves only through advanceMs(), the tests can stand one millisecond on
 * either side of a deadline. The length tests swap the process-wide default locale, and one also
 * installs a translator, so they put things back at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include "core/chime_sound.h"
#include "core/shuffle_bag.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "signals/chime.h"
#include "signals/chime_draw.h"
#include "signals/chime_length_text.h"

namespace quillet {
namespace {

// Gives the key under which the fake keeps files, durations and sounds: "knock" becomes
// "QuilletChime-knock.wav".
std::string file(const std::string& id) { return "QuilletChime-" + id + ".wav"; }

struct ChimeRig {
    ChimeRig()
    {
        QObject::connect(chime.get(), &Chime::playingChanged, [this] { ++changes; });
        // Makes a file available for the whole catalogue, so a test gets a missing chime by
        // erasing its name.
        for (const auto& id : ChimeSound::allIDs())
            player.files.insert(file(id));
    }

    FakeSoundPlayer player;
    ManualSchedule schedule;
    // Held by pointer so that a test can destroy the chime while the schedule still holds its
    // wait.
    std::unique_ptr<Chime> chime = std::make_unique<Chime>(player, schedule.clock(), schedule.schedule());
    int changes = 0;
    LogCapture log;

    WallDate now() const { return schedule.clock()->date(); }
    void advanceMs(std::int64_t ms) { schedule.advance(Duration::milliseconds(ms)); }
};

TEST(Chime, PublishesWhatPlaysUntilItsLengthAndATenthHavePassed)
{
    ChimeRig rig;
    rig.player.durations[file("knock")] = 1.25;
    // Moves the clock off its starting point, so the expected start is the moment of play() and
    // not the moment the rig was built.
    rig.advanceMs(500);
    const WallDate start = rig.now();
    rig.chime->play("knock");

    EXPECT_EQ(rig.player.played, std::vector<std::string> {file("knock")});
    EXPECT_EQ(rig.chime->playing(), (ChimePlaying {"knock", start, 1.25}));
    EXPECT_EQ(rig.changes, 1);

    // The deadline is 1250 ms plus 100 ms: still playing at 1349 ms, cleared at 1350 ms.
    rig.advanceMs(1349);
    EXPECT_TRUE(rig.chime->playing());
    rig.advanceMs(1);
    EXPECT_EQ(rig.chime->playing(), std::nullopt);
    EXPECT_EQ(rig.changes, 2);
    EXPECT_TRUE(rig.log.messages("sound").empty());
}

TEST(Chime, ASoundWithoutALengthTakesTheCatalogueLength)
{
    ChimeRig rig;
    // A player reporting 0 gives no usable length, so the catalogue's 2.8 s applies and the wait
    // ends at 2900 ms.
    rig.player.durations[file("lullaby")] = 0;
    rig.chime->play("lullaby");
    ASSERT_TRUE(rig.chime->playing());
    EXPECT_EQ(rig.chime->playing()->duration, 2.8);
    rig.advanceMs(2899);
    EXPECT_TRUE(rig.chime->playing());
    rig.advanceMs(1);
    EXPECT_FALSE(rig.chime->playing());
}

TEST(Chime, AnUnknownIdentifierPlaysTheDefaultChime)
{
    ChimeRig rig;
    rig.chime->play("no-such-chime");
    EXPECT_EQ(rig.player.played, std::vector<std::string> {file("quillet")});
    ASSERT_TRUE(rig.chime->playing());
    EXPECT_EQ(rig.chime->playing()->id, "quillet");
}

TEST(Chime, PlayingTheSameChimeAgainRestartsItAndKeepsTheNewPlayHead)
{
    ChimeRig rig;
    rig.chime->play("piano"); // 1 s in the fake
    rig.advanceMs(600);
    const WallDate second = rig.now();
    rig.chime->play("piano");

    const auto sound = rig.player.sounds.at(file("piano"));
    EXPECT_EQ(rig.player.loads.size(), 1u); // loaded once, then cached
    EXPECT_EQ(sound->plays, 2);
    EXPECT_GE(sound->stops, 1); // stopped before it starts over
    EXPECT_TRUE(sound->isPlaying());

    // The first play's wait would have ended at 1.1 s: it was called off.
    rig.advanceMs(600);
    ASSERT_TRUE(rig.chime->playing());
    EXPECT_EQ(rig.chime->playing()->startedAt, second);
    rig.advanceMs(499);
    EXPECT_TRUE(rig.chime->playing());
    rig.advanceMs(1);
    EXPECT_FALSE(rig.chime->playing());
}

TEST(Chime, AnotherChimeStopsTheFirstAtOnce)
{
    ChimeRig rig;
    rig.chime->play("knock");
    rig.chime->play("bubble");
    EXPECT_FALSE(rig.player.sounds.at(file("knock"))->isPlaying());
    EXPECT_EQ(rig.player.playing(), rig.player.sounds.at(file("bubble")));
    EXPECT_EQ(rig.player.playingCount(), 1);
    EXPECT_EQ(rig.chime->playing()->id, "bubble");
}

TEST(Chime, AMissingFileIsLoggedAndWhatPlaysGoesOn)
{
    ChimeRig rig;
    rig.player.files.erase(file("modem"));
    rig.chime->play("knock");
    const auto before = rig.chime->playing();
    rig.chime->play("modem");

    EXPECT_TRUE(rig.log.contains("sound", "Chime file missing from the app: QuilletChime-modem.wav"));
    EXPECT_TRUE(rig.player.sounds.at(file("knock"))->isPlaying());
    // The new file is looked up before the current sound is stopped, so a failed lookup leaves the
    // knock, its start time and its wait as they were.
    EXPECT_EQ(rig.chime->playing(), before);
    EXPECT_EQ(rig.changes, 1);

    // Nothing was cached: once the file is there it plays.
    rig.player.files.insert(file("modem"));
    rig.chime->play("modem");
    EXPECT_EQ(rig.chime->playing()->id, "modem");
}

TEST(Chime, AFileThatCannotBeOpenedCountsAsMissing)
{
    ChimeRig rig;
    // The name is still listed in files here; only opening it fails, and the outcome is the same
    // log line.
    rig.player.broken.insert(file("quillet"));
    rig.chime->play("quillet");
    EXPECT_TRUE(rig.log.contains("sound", "Chime file missing from the app: QuilletChime-quillet.wav"));
    EXPECT_FALSE(rig.chime->playing());
}

TEST(Chime, ASoundThatDoesNotStartIsLoggedAndNothingPlays)
{
    ChimeRig rig;
    rig.chime->play("knock");
    rig.player.starts = false;
    rig.chime->play("piano");

    EXPECT_TRUE(rig.log.contains("sound", "Chime did not start: QuilletChime-piano.wav"));
    EXPECT_FALSE(rig.player.sounds.at(file("knock"))->isPlaying()); // stopped before the try
    EXPECT_EQ(rig.chime->playing(), std::nullopt);
    // One change for the knock starting, one for the clearing after the failed start; the piano
    // itself is never published.
    EXPECT_EQ(rig.changes, 2);

    // The failed sound is not current: stop has nothing to stop, and the
    // knock's wait no longer clears anything.
    const int stopsBefore = rig.player.stops;
    rig.chime->stop();
    EXPECT_EQ(rig.player.stops, stopsBefore);
    rig.advanceMs(5000);
    EXPECT_EQ(rig.changes, 2);
}

TEST(Chime, StopEndsTheSoundAndThePlayHead)
{
    ChimeRig rig;
    rig.chime->play("strum");
    rig.chime->stop();
    EXPECT_FALSE(rig.player.sounds.at(file("strum"))->isPlaying());
    EXPECT_EQ(rig.chime->playing(), std::nullopt);
    EXPECT_EQ(rig.changes, 2);
    EXPECT_EQ(rig.schedule.waiting(), 1u); // called off; it runs as nothing
    rig.advanceMs(5000);
    EXPECT_EQ(rig.changes, 2);

    rig.chime->stop(); // nothing plays: nothing to tell
    EXPECT_EQ(rig.changes, 2);
}

TEST(Chime, SetPlayingTellsOnlyChanges)
{
    ChimeRig rig;
    const ChimePlaying value {"warp", rig.now(), 1.1};
    rig.chime->setPlaying(value);
    rig.chime->setPlaying(value);
    EXPECT_EQ(rig.changes, 1);
    // Same identifier, only the length differs: the whole value is compared, so this counts as a
    // change.
    rig.chime->setPlaying(ChimePlaying {"warp", rig.now(), 1.2});
    EXPECT_EQ(rig.changes, 2);
}

TEST(Chime, AWaitOutlivingThePlayerDoesNothing)
{
    ChimeRig rig;
    rig.chime->play("laser");
    // The wait is still queued at this point, so advancing the schedule runs it without its chime.
    rig.chime.reset();
    rig.advanceMs(5000); // would touch the player that is gone
    SUCCEED();
}

TEST(Chime, ARandomChimeAfterPianoWithAnEmptyBagIsNeverPiano)
{
    for (std::size_t seed = 0; seed < 60; ++seed) {
        // The lambda counts up its own copy of seed, so repeated draws vary while the loop's
        // counter stays untouched. The remainder keeps the index below count.
        const RandomIndex random = [seed](std::size_t count) mutable { return (seed++ * 7919) % count; };
        const auto draw = ShuffleBag::draw<std::string>({}, std::string("piano"), ChimeSound::allIDs(), random);
        ASSERT_TRUE(draw);
        EXPECT_NE(draw->pick, "piano") << seed;
        EXPECT_EQ(draw->remaining.size(), 29u);
        const ChimeDraw pending {draw};
        EXPECT_EQ(pending, ChimeDraw {draw});
        EXPECT_NE(pending, ChimeDraw {});
    }
}

TEST(ChimeLengthText, OneFractionDigitInTheUsersLocale)
{
    // setDefault() affects the whole process, so the earlier locale is kept and restored for the
    // tests that follow.
    const QLocale before;
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        double length;
        const char* text;
    };
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, 2.5, "2.5 s"},
        {QLocale::German, QLocale::Germany, 2.5, "2,5 s"},
        {QLocale::English, QLocale::UnitedStates, 2.0, "2.0 s"},
        {QLocale::French, QLocale::France, 0.6, "0,6 s"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        // A copy of the catalogue entry: setting its length leaves the catalogue unchanged.
        ChimeSound sound = *ChimeSound::find("quillet");
        sound.length = c.length;
        EXPECT_EQ(lengthText(sound), QString::fromLatin1(c.text));
    }
    QLocale::setDefault(before);
}

// Answers only the default table's key for a sound's length.
class LengthTranslator final : public QTranslator {
public:
    // A QTranslator with no file loaded reports itself empty, and installTranslator() returns
    // false for an empty one, which would end the test at its ASSERT.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // The null string means "no translation here", so Qt goes on to other translators and
        // finally the source text. A lookup in another context would thus show "s" instead of
        // "Sek.".
        return qstrcmp(context, "Localizable") == 0 && qstrcmp(sourceText, "%1 s") == 0 ? QStringLiteral("%1 Sek.")
                                                                                          : QString();
    }
};

TEST(ChimeLengthText, IsLookedUpInTheDefaultTable)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LengthTranslator translator;
    // Qt does not take ownership of the translator, which lives on this stack frame and is removed
    // before the test ends.
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    ChimeSound sound = *ChimeSound::find("quillet");
    sound.length = 1.8;
    // Two sources meet here: the comma comes from the German locale, the unit from the translated
    // pattern.
    EXPECT_EQ(lengthText(sound), QStringLiteral("1,8 Sek."));
    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(before);
}

} // namespace
} // namespace quillet
