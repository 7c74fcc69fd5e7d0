// The chime pictures: bar geometry, the live playhead's progress and a
// drawn track checked by its columns.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

#include "core/chime_sound.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/fake_window_visibility.h"
#include "platform/fake/manual_schedule.h"
#include "settings/chime_player.h"
#include "settings/chime_round_button.h"
#include "settings/chime_track.h"
#include "settings/live_chime_track.h"
#include "previews/preview_ticker.h"
#include "signals/chime.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using Size = ChimeTrack::Size;

TEST(ChimeTrack, BarCountsAndLengths)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Size size;
        double width;
        int bars;
    };
    // A row gets one bar per 6 points, so 300 gives 50. Zero, negative, infinite and NaN widths
    // fall back to 4 bars, a huge finite width stops at 100000, and a thumbnail has 12 at either
    // width tried.
    const Case cases[] = {
        {Size::player, 20, 4}, {Size::row, 300, 50}, {Size::row, 0, 4}, {Size::player, -10, 4},
        {Size::row, std::nan(""), 4}, {Size::row, 1e300, 100000}, {Size::row, inf, 4},
        {Size::thumbnail, 20, 12}, {Size::thumbnail, 900, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChimeTrack::barCount(c.size, c.width), c.bars) << int(c.size) << " " << c.width;

    // A value of 0 still draws 2.5/24 of the height, here 48 * 2.5 / 24 = 5, and a value of 1
    // leaves that same 5 free: 48 - 5 = 43. The third argument is the line width.
    EXPECT_DOUBLE_EQ(ChimeTrack::barLength(48, 0, 1.5), 5);
    EXPECT_DOUBLE_EQ(ChimeTrack::barLength(48, 1, 1.5), 43);
    // Never below the line width, also for no area at all.
    EXPECT_DOUBLE_EQ(ChimeTrack::barLength(10, 0, 2), 2);
    EXPECT_DOUBLE_EQ(ChimeTrack::barLength(-30, 1, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(ChimeTrack::barLength(std::nan(""), 1, 1.2), 1.2);
}

TEST(LiveChimeTrack, ProgressRunsFromTheStartToTheEndThenGoes)
{
    // Elapsed time over length, 0.4 / 1.6. A time before the start counts as 0, and reaching the
    // end gives no value at all, which is how the playhead goes. A length of zero or less gives 1
    // instead of dividing by it.
    EXPECT_EQ(LiveChimeTrack::progress(0.4, 1.6), 0.25);
    EXPECT_EQ(LiveChimeTrack::progress(-3, 1.6), 0.0);
    EXPECT_EQ(LiveChimeTrack::progress(1.6, 1.6), std::nullopt);
    EXPECT_EQ(LiveChimeTrack::progress(9, 1.6), std::nullopt);
    EXPECT_EQ(LiveChimeTrack::progress(0.5, 0), 1.0);
    EXPECT_EQ(LiveChimeTrack::progress(0.5, -1), 1.0);
}

// A chime on a fake player and a hand-driven clock, with a window and its ticker for the tracks.
// The chime is built from the player and the schedule, so those two must stay declared above it.
// Members are destroyed in reverse order, so the window goes while the chime and the visibility
// are still there.
struct ChimeRig {
    ChimeRig()
    {
        // The fake player is given a file for every catalogue id, under the same names the build
        // ships.
        for (const auto& id : ChimeSound::allIDs())
            player.files.insert("QuilletChime-" + id + ".wav");
        window.resize(400, 200);
        ticker = new PreviewTicker(&window, visibility);
    }
    const ChimeSound& sound(std::size_t i) const { return ChimeSound::catalog()[i]; }

    FakeSoundPlayer player;
    ManualSchedule schedule;
    Chime chime {player, schedule.clock(), schedule.schedule()};
    FakeWindowVisibility visibility;
    QWidget window;
    PreviewTicker* ticker = nullptr;
};

TEST(LiveChimeTrack, FollowsItsOwnSoundOnTheMonotonicClockAndDropsThePlayheadForAnother)
{
    ChimeRig rig;
    auto* track = new LiveChimeTrack(rig.chime, rig.schedule.clock(), rig.sound(0), Size::row, &rig.window);
    track->setGeometry(0, 0, 300, 40);
    rig.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
    EXPECT_FALSE(rig.ticker->isRunning());

    // Playing is what subscribes the track to the ticker; until then the ticker has no reason to
    // run.
    rig.chime.play(rig.sound(0).id);
    EXPECT_EQ(track->progress(), 0.0);
    EXPECT_TRUE(rig.ticker->isSubscribed(track));
    EXPECT_TRUE(rig.ticker->isRunning());
    rig.schedule.advance(Duration::milliseconds(250));
    // A quarter after 250 ms: the test counts on the first catalogue chime's play lasting one
    // second.
    EXPECT_DOUBLE_EQ(*track->progress(), 0.25);
    // A wall clock set back changes nothing.
    rig.schedule.clock()->shiftDate(-3600);
    EXPECT_DOUBLE_EQ(*track->progress(), 0.25);

    // Only one chime plays at a time, so starting another ends this track's progress and its
    // subscription, and the ticker stops with nobody left to serve.
    rig.chime.play(rig.sound(1).id);
    EXPECT_EQ(track->progress(), std::nullopt);
    EXPECT_FALSE(rig.ticker->isSubscribed(track));
    EXPECT_FALSE(rig.ticker->isRunning());
}

TEST(LiveChimeTrack, ATrackMadeMidwayStartsFromWhereThePlayHasGot)
{
    ChimeRig rig;
    rig.chime.play(rig.sound(0).id);
    rig.schedule.advance(Duration::milliseconds(500));
    // Made 500 ms into the play, the track must take the start time from the chime rather than
    // count from its own making, which would give 0 here. It also has no window, so progress can't
    // depend on a ticker.
    LiveChimeTrack track(rig.chime, rig.schedule.clock(), rig.sound(0), Size::row);
    EXPECT_DOUBLE_EQ(*track.progress(), 0.5);
    rig.schedule.advance(Duration::milliseconds(500));
    EXPECT_EQ(track.progress(), std::nullopt);
}

TEST(ChimeTrackDrawing, HalfPlayedShowsTheRedHeadMidwayAndBrightBarsOnlyLeftOfIt)
{
    ChimeSound loud = ChimeSound::catalog().front();
    // Every bar at full height, so any difference in brightness between the halves comes from the
    // progress alone.
    loud.shape.assign(kChimeShapeBins, 1.0);
    ChimeTrack track;
    // The track only points at the sound, so the sound must outlive the painting.
    track.sound = &loud;
    track.size = Size::row;
    track.progress = 0.5;
    track.primary = Qt::white;
    track.dark = true;
    QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        track.paint(painter, QRectF(0, 0, 300, 40));
    }
    testing::saveRender(image, QStringLiteral("chime_track_half"));
    // The reddest column.
    int reddest = -1;
    double most = 0;
    for (int x = 0; x < 300; ++x) {
        const QColor c = image.pixelColor(x, 20);
        // Red less the mean of green and blue: white, grey and black score 0 and pure red scores
        // 1, so bright bars can't be taken for the head.
        const double red = c.redF() - (c.greenF() + c.blueF()) / 2;
        if (red > most) {
            most = red;
            reddest = x;
        }
    }
    EXPECT_NEAR(reddest, 150, 1);
    // Bars at 0.95 left, 0.38 right: compare the brightest pixel of each half
    // along the bars' middle, away from the head and its trail.
    const auto brightest = [&](int from, int to) {
        int best = 0;
        for (int x = from; x < to; ++x)
            best = std::max(best, qGray(image.pixel(x, 28)));
        return best;
    };
    // On black, 0.95 white is about 242 of 255 and 0.38 about 97. The limits of 180, 120 and 60
    // tell the two apart and also prove that the bars on the right are drawn at all.
    EXPECT_GT(brightest(10, 120), 180);
    EXPECT_LT(brightest(160, 290), 120);
    EXPECT_GT(brightest(160, 290), 60);
}

TEST(ChimeTrackDrawing, TheRandomTrackIsFlatWithTheShuffleSignAndZeroSizesDrawNothing)
{
    // No sound is set, which is what makes this the random picture.
    ChimeTrack track;
    track.size = Size::player;
    track.primary = Qt::white;
    QImage image(240, 56, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        track.paint(painter, QRectF(0, 0, 240, 56));
        // These are painted over the finished picture, so a stray mark from an empty or tiny area
        // could show up in the counts below.
        for (const QRectF r : {QRectF(0, 0, 0, 56), QRectF(0, 0, 240, 0), QRectF(0, 0, 0.5, 0.5)})
            track.paint(painter, r.translated(0, 0));
    }
    testing::saveRender(image, QStringLiteral("chime_track_random"));
    // Flat bars: every bar column is as short as a value of 0 gives,
    // (56 - 9 - 15) * 2.5 / 24 = 3.3 points.
    int tall = 0;
    // The bars' area runs from y = 9 to 41, so its middle is 25, and a bar 3.3 points high reaches
    // less than 2 from it. Bright pixels more than 3 rows away would belong to a taller bar.
    // Columns below 80 stay clear of the shuffle sign.
    for (int x = 0; x < 80; ++x)
        for (int y = 9; y < 41; ++y)
            tall += qGray(image.pixel(x, y)) > 60 && std::abs(y - 25) > 3;
    EXPECT_EQ(tall, 0);
    // The shuffle sign in the middle.
    int bright = 0;
    // A square of 16 by 16 around the centre of the picture, (120, 28).
    for (int y = 20; y < 36; ++y)
        for (int x = 112; x < 128; ++x)
            bright += qGray(image.pixel(x, y)) > 90;
    EXPECT_GT(bright, 8);
}

TEST(ChimePlayer, TheButtonStopsItsPlayingChimeAndOtherwisePlays)
{
    ChimeRig rig;
    const ChimeSound sound = rig.sound(0);
    int plays = 0;
    std::vector<AppCommand::Kind> sent;
    // The player neither plays nor stops anything itself: it calls the first function to play and
    // sends stopChime to the second. Both act on the rig's chime here, and the button then changes
    // because the chime did.
    ChimePlayer player(&rig.chime, rig.schedule.clock(), sound, [&] { ++plays; rig.chime.play(sound.id); },
        [&](const AppCommand& c) {
            sent.push_back(c.kind);
            if (c.kind == AppCommand::Kind::stopChime)
                rig.chime.stop();
        });
    ChimeRoundButton& button = *player.button();
    EXPECT_EQ(button.toolTip(), QStringLiteral("Play ") + QString::fromStdString(sound.name));
    EXPECT_EQ(button.sizeHint(), QSize(44, 44));
    button.click();
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(button.isPlaying());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Stop"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Stop"));
    // The same button now stops: the play count stays at 1 and one command goes out.
    button.click();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(sent, std::vector {AppCommand::Kind::stopChime});
    EXPECT_FALSE(rig.chime.playing().has_value());
    EXPECT_FALSE(button.isPlaying());
    ASSERT_NE(qobject_cast<LiveChimeTrack*>(player.track()), nullptr);
    EXPECT_EQ(player.track()->height(), ChimePlayer::kTrackHeight);

    player.resize(360, 56);
    button.click();
    rig.schedule.advance(Duration::milliseconds(300));
    testing::saveRender(testing::renderWidget(player, QColor(40, 40, 44)), QStringLiteral("chime_player_playing"));

    // The random play's button never turns into Stop, even while a sound it
    // started plays.
    ChimePlayer random(&rig.chime, rig.schedule.clock(), std::nullopt, [&] { rig.chime.play(sound.id); }, {});
    EXPECT_EQ(random.button()->accessibleName(), QStringLiteral("Play one at random"));
    EXPECT_EQ(qobject_cast<LiveChimeTrack*>(random.track()), nullptr);
    random.button()->click();
    EXPECT_TRUE(rig.chime.playing().has_value());
    EXPECT_FALSE(random.button()->isPlaying());
    EXPECT_EQ(random.button()->toolTip(), QStringLiteral("Play one at random"));
}

TEST(ChimeRoundButton, SizesAndOnlyTheCircleTakesTheClick)
{
    ChimeRoundButton player(ChimeRoundButton::Size::player);
    ChimeRoundButton row(ChimeRoundButton::Size::row);
    EXPECT_EQ(player.size(), QSize(44, 44));
    EXPECT_EQ(row.size(), QSize(28, 28));
    int clicks = 0;
    QObject::connect(&row, &QAbstractButton::clicked, [&] { ++clicks; });
    row.show();
    // The circle has its centre at (14, 14) and a radius of 14. The corner (1, 1) is about 18
    // away, inside the widget but outside the circle. Real mouse events are needed, because
    // click() would skip the hit test.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace quillet
