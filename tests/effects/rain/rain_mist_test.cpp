/*
 * Checks the mist over the glass in its two forms: one tile repeated across the screen, and the
 * same mist with moving slices cut out of it. A hand-made path with round numbers gives cuts that
 * can be worked out on paper, and the painting helper takes a moment through prepare and then
 * paint into an image whose alpha is compared with the uncut mist. The last tests cover the choice
 * between cutting and leaving the mist whole, which rests on a probe's answer and a time limit.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <future>

#include "effects/rain/rain_on_glass_paint.h"
#include "effects/rain/rain_tiled_mist.h"
#include "effects/rain/rain_wipe_mist.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

using Answer = RainWipeMist::Answer;

const QString kFailLine = QStringLiteral("Rain on glass: this macOS no longer wipes the mist; showing it whole");

// A mask as wide as the tile, 40 points tall, hanging from 10 points above a
// resting centre at (128, 50); its slice runs down and mists over again.
RainCleanPath tileWidePath()
{
    RainCleanPath path;
    path.picture.image = QImage(256, 40, QImage::Format_Alpha8);
    path.picture.image.fill(255);
    // Relative to the anchor: x runs from 128 - 128 = 0 to 256, y from 50 - 10 = 40 to 80.
    path.picture.box = {-128, -10, 256, 40};
    path.depths = {-10, 30};
    path.anchor = {128, 50};
    // Fractions of the loop, then the slice's top and its bottom at those fractions. At 0.25 the
    // bottom is halfway from 0 to 30, so the slice spans -10 to 15; from 0.5 on the bottom rests
    // at 30 while the top comes down to meet it.
    path.frames = {{0, 0.5, 1}, {-10, -10, 30}, {0, 30, 30}};
    path.loop = 4;
    path.firstSlide = 1;
    return path;
}

QImage painted(RainMist& mist, double t, QColor under = Qt::transparent)
{
    QImage target(256, 200, QImage::Format_ARGB32_Premultiplied);
    target.fill(under);
    mist.prepare({target.rect()}, t);
    QPainter painter(&target);
    mist.paint(painter, target.rect(), 1);
    return target;
}

// Sums alpha over the rectangle, which must lie inside the image. QRect's right and bottom are
// inclusive, hence the <= in both loops.
int inkIn(const QImage& image, const QRect& rect)
{
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += qAlpha(image.pixel(x, y));
    return ink;
}

TEST(RainMist, TheFirstWipeLayerOfTheProcessSaysSoOnce)
{
    LogCapture capture;
    RainWipeMist mist(QSize(256, 200), 1, 1);
    mist.addCleanPath(tileWidePath());
    mist.addCleanPath(tileWidePath());
    RainCleanPath empty = tileWidePath();
    // A path without a mask picture is not taken in, so the count below stays at two.
    empty.picture.image = QImage();
    mist.addCleanPath(empty);
    EXPECT_EQ(mist.pathCount(), 2u);
    EXPECT_EQ(capture.countSinceStart(QStringLiteral("effects"), QStringLiteral("quillet.direct-only:rain-wipe")), 1);
    EXPECT_FALSE(capture.contains(QStringLiteral("effects"), kFailLine));
}

TEST(RainMist, TheTiledMistRepeatsItsTileAtItsOpacity)
{
    RainTiledMist mist(QSize(1000, 600), 1, 0.6);
    const QImage& picture = mist.picture();
    ASSERT_EQ(picture.size(), QSize(1000, 600));
    const QImage tile = *RainOnGlassPaint::sharedMistTile(1);
    int checked = 0;
    // The steps do not divide 256, so the samples fall on different places of each repeated tile.
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 1000; x += 5) {
            const int expected = qAlpha(tile.pixel(x % 256, y % 256));
            ASSERT_NEAR(qAlpha(picture.pixel(x, y)), expected * 0.6, 2) << x << "," << y;
            // Counts samples that hit a speck; without this an empty tile would pass.
            checked += expected > 0;
        }
    EXPECT_GT(checked, 50);
    // A fractional scale still covers the screen with specks.
    RainTiledMist odd(QSize(1300, 650), 1.3, 0.6);
    EXPECT_GT(inkIn(odd.picture(), QRect(0, 0, 1300, 650)), 0);
    // The lower right corner lies beyond the first tile, which is 256 * 1.3 = 332.8 pixels wide,
    // so ink here comes from a repeat.
    EXPECT_GT(inkIn(odd.picture(), QRect(1000, 330, 300, 320)), 0);
    RainTiledMist none(QSize(), 1, 0.6);
    EXPECT_TRUE(none.picture().isNull());
}

TEST(RainMist, AWipeCutsItsSliceOutOfTheMistAloneAndItMistsOverAgain)
{
    RainWipeMist mist(QSize(256, 200), 1, 1);
    mist.addCleanPath(tileWidePath());
    ASSERT_EQ(mist.pathCount(), 1u);
    const QImage whole = mist.tiled().picture();
    const QRect all(0, 0, 256, 200);
    // There must be mist where the mask will pass, or finding no ink in the cut would prove
    // nothing.
    ASSERT_GT(inkIn(whole, QRect(0, 40, 256, 40)), 0);

    // Not started: nothing is cut.
    EXPECT_EQ(painted(mist, 3), whole);
    mist.startWiping(0);

    // Before the first slide the first slice holds: from the mask's top to the centre.
    const struct {
        // The place in the loop is (t - 1) / 4. At t = 2 it is 0.25 and the cut spans 40 to 65; at
        // t = 4 it is 0.75, with the top at 10 and the bottom at 30, so 60 to 80. At t = 5 it
        // wraps to 0, and t = 6 repeats t = 2.
        double t;
        QRect cut;
    } rows[] = {
        {0.5, {0, 40, 256, 10}}, {2, {0, 40, 256, 25}}, {4, {0, 60, 256, 20}}, {5, {0, 40, 256, 10}},
        {6, {0, 40, 256, 25}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(mist.cutAt(0, row.t), row.cut);
        const QImage image = painted(mist, row.t);
        EXPECT_EQ(inkIn(image, row.cut), 0);
        const QRegion untouched = QRegion(all) - row.cut;
        for (const QRect& r : untouched)
            EXPECT_EQ(inkIn(image, r), inkIn(whole, r));
    }

    // What lies under the mist stays under the cut.
    const QImage over = painted(mist, 2, QColor(200, 10, 10));
    for (int y = 40; y < 65; y += 3)
        for (int x = 0; x < 256; x += 9)
            ASSERT_EQ(over.pixel(x, y), QColor(200, 10, 10).rgba()) << x << "," << y;

    // Only the rows the slice's edges moved across change.
    EXPECT_EQ(mist.changes(2, 4), (std::vector<QRect> {QRect(0, 40, 256, 20), QRect(0, 65, 256, 15)}));
    EXPECT_TRUE(mist.changes(4, 4).empty());

    mist.stop();
    EXPECT_EQ(painted(mist, 2), whole);
    EXPECT_TRUE(mist.changes(2, 4).empty());
}

TEST(RainMistFilter, CuttingWorksWithThePainter)
{
    EXPECT_EQ(RainWipeMist::probeCutting(), Answer::works);
    EXPECT_TRUE(RainWipeMist::wipeWorks());
}

TEST(RainMistFilter, AFailingAnswerShowsTheMistWholeAndSaysSo)
{
    LogCapture capture;
    // False means the mist is left whole. A failing answer within the limit leads there, with one
    // warning.
    EXPECT_FALSE(RainWipeMist::decide([] { return Answer::fails; }, std::chrono::seconds(1)));
    EXPECT_EQ(capture.countSinceStart(QStringLiteral("effects"), kFailLine), 1);
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().back().type, QtWarningMsg);
}

TEST(RainMistFilter, AnAnswerThatCannotTellOrComesTooLateWipesAndSaysNothing)
{
    LogCapture capture;
    EXPECT_TRUE(RainWipeMist::decide([] { return Answer::works; }, std::chrono::seconds(1)));
    EXPECT_TRUE(RainWipeMist::decide([] { return Answer::undecided; }, std::chrono::seconds(1)));
    // With no probe to ask, the decision falls to wiping.
    EXPECT_TRUE(RainWipeMist::decide({}, std::chrono::seconds(1)));

    // A probe still at work when the wait ends; it answers afterwards.
    std::promise<void> release;
    // A shared_future can be copied along with the lambda; the promise itself could not.
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> answered;
    auto done = answered.get_future();
    EXPECT_TRUE(RainWipeMist::decide(
        [released, &answered] {
            released.wait();
            answered.set_value();
            return Answer::fails;
        },
        std::chrono::milliseconds(20)));
    // Released once the decision has been made, so the failing answer comes too late to count. The
    // probe holds answered by reference, hence the wait before the locals go.
    release.set_value();
    done.wait();
    EXPECT_FALSE(capture.contains(QStringLiteral("effects"), kFailLine));
}

} // namespace
} // namespace quillet
