/*
 * Checks the complete rain picture, from building the layers through start and advance to the
 * pixels and the rectangles reported as repainted. Expected values are worked out apart from the
 * painting: boxes and slices come from the layers' own geometry, and alphas from stacking the dim,
 * the fog, the mist and the films. Several tests share one moving scene and bring it to ten
 * seconds before they read its picture; those that depend on which frames came before build their
 * own. A still scene, odd sizes and a build told to give up are covered at the end.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <memory>

#include "effects/rain/rain_on_glass_layers.h"
#include "effects/rain/rain_on_glass_paint.h"
#include "effects/rain/rain_tiled_mist.h"
#include "effects/rain/rain_wipe_mist.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using L = RainOnGlassLayers;

// The size and the seed are fixed because later counts, such as 72 drops, depend on them. At scale
// 1 a point is a pixel, which lets tests compare model coordinates with picture coordinates
// directly.
L::Setup setup(bool still, double scale = 1)
{
    L::Setup s;
    s.width = 1512;
    s.height = 982;
    s.scale = scale;
    s.seed = 7;
    s.still = still;
    return s;
}

// Building can yield null, for instance for a size without pixels, and the null is handed on for
// the caller to check.
std::unique_ptr<L> started(const L::Setup& s)
{
    auto layers = L::build(s);
    if (layers)
        layers->start();
    return layers;
}

// The picture over a mid grey, for a person to look at.
void saveOnGround(const QImage& picture, const QString& name)
{
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(120, 132, 140));
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    painter.end();
    testing::saveRender(out, name);
}

// Where anything other than plain mist and ground may show at one moment, in picture pixels. Films
// and paths are held as their whole boxes, larger than the slices on show, so a patch that touches
// none of them is sure to be plain.
struct Coverage {
    std::vector<QRect> drops;
    std::vector<QRect> films;
    std::vector<QRect> paths;

    bool touches(const QRect& r) const
    {
        for (const auto* list : {&drops, &films, &paths})
            for (const QRect& q : *list)
                if (q.intersects(r))
                    return true;
        return false;
    }
    // Takes the films' current slices instead of their whole boxes; with the whole boxes, wiped
    // pixels that no film covers at the moment would be passed over as well.
    bool inDropOrFilm(QPoint p, const std::vector<QRect>& slices) const
    {
        for (const QRect& q : drops)
            if (q.contains(p))
                return true;
        for (const QRect& q : slices)
            if (q.contains(p))
                return true;
        return false;
    }
};

Coverage coverageAt(const L& layers, double t)
{
    Coverage c;
    for (const auto& d : layers.drops())
        c.drops.push_back(layers.boxOf(d, layers.poseOf(d, t)));
    for (const auto& f : layers.films())
        c.films.push_back(f.pixels);
    // The cast gives null for a mist that is not wiped, and the list of paths then stays empty.
    if (const auto* wipe = dynamic_cast<const RainWipeMist*>(&layers.mist()))
        for (std::size_t i = 0; i < wipe->pathCount(); ++i)
            c.paths.push_back(wipe->pictureOf(i));
    return c;
}

// Holds one moving scene for the whole suite. Its picture keeps whatever time the last test
// advanced it to, so a test must call advance before reading pixels and must not count on being
// the first to use it.
class RainLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { moving_ = started(setup(false)).release(); }
    static void TearDownTestSuite()
    {
        delete moving_;
        moving_ = nullptr;
    }
    static L* moving_;
};
L* RainLayers::moving_ = nullptr;

TEST_F(RainLayers, AreBuiltFromTheModelWithATrailForEverySlidingDrop)
{
    ASSERT_TRUE(moving_);
    const L& layers = *moving_;
    EXPECT_EQ(layers.pixels(), QSize(1512, 982));
    EXPECT_EQ(layers.modelDrops(), 72u);
    EXPECT_EQ(layers.drops().size(), 72u);
    std::size_t sliding = 0;
    for (const auto& d : layers.drops()) {
        ASSERT_TRUE(d.cycle);
        // moves() counts as 0 or 1, so this adds up the drops that slide; each of them should have
        // one film and one wiped path.
        sliding += d.cycle->trail.moves();
    }
    EXPECT_GT(sliding, 20u);
    EXPECT_EQ(layers.films().size(), sliding);
    const auto* wipe = dynamic_cast<const RainWipeMist*>(&layers.mist());
    ASSERT_TRUE(wipe);
    EXPECT_EQ(wipe->pathCount(), sliding);
}

TEST_F(RainLayers, AtTheStartNothingShowsYet)
{
    auto layers = started(setup(false));
    ASSERT_TRUE(layers);
    // A first advance has no earlier frame to build on, so it reports the whole screen as one
    // rectangle.
    EXPECT_EQ(layers->advance(0), std::vector<QRect> {QRect(QPoint(0, 0), layers->pixels())});
    const QImage& picture = layers->picture();
    double sum = 0;
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            sum += qAlpha(picture.pixel(x, y));
            strongest = std::max(strongest, qAlpha(picture.pixel(x, y)));
        }
    // The mean alpha over 1512 x 982 pixels; 0.05 allows a total of about 74,000, which a few
    // faint films stay under but a visible ground would not.
    EXPECT_LT(sum / (picture.width() * picture.height()), 0.05);
    // No drop has fallen on yet: only the faint films under their resting places.
    EXPECT_LE(strongest, 32);
}

TEST_F(RainLayers, AfterTheFadeInTheGroundIsTheDimTheFogAndTheMist)
{
    L& layers = *moving_;
    layers.advance(10);
    const QImage& picture = layers.picture();
    saveOnGround(picture, QStringLiteral("rain_frame_10s"));
    // The fog lies over what the dim leaves: 0.12 + 0.2 * 0.88 = 0.296, an alpha of about 75.
    const double ground = 0.12 + 0.2 * (1 - 0.12);
    EXPECT_NEAR(layers.ground(1).alphaF(), ground, 1e-3);
    EXPECT_EQ(layers.ground(0).alpha(), 0);

    const Coverage c = coverageAt(layers, 10);
    const QImage tile = *RainOnGlassPaint::sharedMistTile(1);
    int patches = 0;
    for (int y = 0; y + 48 <= picture.height() && patches < 6; y += 48)
        for (int x = 0; x + 48 <= picture.width() && patches < 6; x += 48) {
            const QRect patch(x, y, 48, 48);
            // Two pixels more on each side keep soft edges of neighbouring pictures out of the
            // patch.
            if (c.touches(patch.adjusted(-2, -2, 2, 2)))
                continue;
            ++patches;
            for (int py = patch.top(); py <= patch.bottom(); ++py)
                for (int px = patch.left(); px <= patch.right(); ++px) {
                    const double mist = 0.6 * qAlpha(tile.pixel(px % 256, py % 256)) / 255.0;
                    // The mist covers the ground, which shows through the rest. Under a fully
                    // opaque speck that is 0.6 + 0.296 * 0.4 = 0.718, an alpha of about 183;
                    // between specks it is the ground's 75.
                    const double expected = 255 * (mist + ground * (1 - mist));
                    ASSERT_NEAR(qAlpha(picture.pixel(px, py)), expected, 3) << px << "," << py;
                }
        }
    // The search stops at six patches; finding fewer would mean that too little was compared.
    EXPECT_EQ(patches, 6);
}

TEST_F(RainLayers, DropsShowTheirHighlightsWhereTheModelPutsThem)
{
    L& layers = *moving_;
    layers.advance(10);
    const QImage& picture = layers.picture();
    int shown = 0, lit = 0;
    for (const auto& d : layers.drops()) {
        const RainOnGlass::Pose pose = layers.poseOf(d, 10);
        const QRect box = layers.boxOf(d, pose);
        // Whole drops on the screen, not ones running off its bottom.
        if (d.drop.frame.width < 8 || pose.opacity < 0.9 || box.height() < 12 || box.width() < 12)
            continue;
        ++shown;
        int bright = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                bright += qRed(picture.pixel(x, y)) > 95;
        lit += bright > 0;
    }
    EXPECT_GE(shown, 8);
    // Integer division rounds down: with 8 drops shown, 7 must be lit.
    EXPECT_GE(lit, shown * 9 / 10);
}

TEST_F(RainLayers, APathIsWipedOutOfTheMistAloneAndAFilmLiesInIt)
{
    L& layers = *moving_;
    const double t = 10;
    layers.advance(t);
    const QImage& picture = layers.picture();
    const auto* wipe = dynamic_cast<const RainWipeMist*>(&layers.mist());
    ASSERT_TRUE(wipe);
    const Coverage c = coverageAt(layers, t);
    // Kept in the order of films(), because the second half of the test looks a film's slice up by
    // its index.
    std::vector<QRect> slices;
    for (const auto& f : layers.films())
        slices.push_back(layers.sliceOf(f, t));
    const int ground = layers.ground(1).alpha();

    int wipedPixels = 0, paths = 0;
    for (std::size_t i = 0; i < wipe->pathCount(); ++i) {
        // Clipped to the screen, since a path can run past its edge and the loops below read
        // pixels.
        const QRect cut = wipe->cutAt(i, t) & QRect(QPoint(), picture.size());
        if (cut.height() < 20)
            continue;
        ++paths;
        const QImage& mask = wipe->path(i).picture.image;
        const QPoint origin = wipe->pictureOf(i).topLeft();
        for (int y = cut.top(); y <= cut.bottom(); ++y)
            for (int x = cut.left(); x <= cut.right(); ++x) {
                // The mask's soft fringe leaves some mist behind, and drops and films add their
                // own alpha. What remains is fully wiped and should show the bare ground.
                if (qAlpha(mask.pixel(x - origin.x(), y - origin.y())) < 255 || c.inDropOrFilm({x, y}, slices))
                    continue;
                ++wipedPixels;
                // The dim and the fog are still there.
                ASSERT_NEAR(qAlpha(picture.pixel(x, y)), ground, 2) << i << " at " << x << "," << y;
            }
    }
    EXPECT_GE(paths, 3);
    EXPECT_GT(wipedPixels, 500);

    // Inside a film's slice, away from drops, the film adds to the ground.
    int films = 0;
    for (std::size_t i = 0; i < layers.films().size(); ++i) {
        const auto& f = layers.films()[i];
        const QRect slice = slices[i] & QRect(QPoint(), picture.size());
        if (slice.height() < 20)
            continue;
        double added = 0;
        int count = 0;
        for (int y = slice.top(); y <= slice.bottom(); ++y)
            for (int x = slice.left(); x <= slice.right(); ++x) {
                // Skips the film's clear margin and thin edges, which would pull the mean down.
                if (qAlpha(f.picture.pixel(x - f.pixels.left(), y - f.pixels.top())) < 12)
                    continue;
                bool underDrop = false;
                for (const QRect& d : c.drops)
                    underDrop = underDrop || d.contains(x, y);
                if (underDrop)
                    continue;
                added += qAlpha(picture.pixel(x, y)) - ground;
                ++count;
            }
        if (count > 50) {
            ++films;
            // A film pixel of alpha 12 over a ground of 0.296 adds about 12 * 0.704 = 8.4, so a
            // mean of 5 leaves room for rounding.
            EXPECT_GT(added / count, 5) << i;
        }
    }
    EXPECT_GE(films, 3);
}

TEST_F(RainLayers, RepaintOnlyWhatMovedAndComeOutAsAFullRepaintWould)
{
    // One scene goes through every frame and repaints in parts, the other jumps straight to the
    // end and so paints everything. A pixel left stale by a partial repaint shows up as a
    // difference.
    auto stepped = started(setup(false));
    auto direct = started(setup(false));
    ASSERT_TRUE(stepped && direct);
    stepped->advance(8);
    double area = 0;
    int frames = 0;
    for (double t = 8 + 1.0 / 30; t < 14; t += 1.0 / 30, ++frames)
        for (const QRect& r : stepped->advance(t))
            area += double(r.width()) * r.height();
    const double screen = 1512.0 * 982;
    EXPECT_LT(area / frames / screen, 0.08);
    EXPECT_GT(area, 0);

    // Adding 1/30 again and again gathers rounding errors, so the end is worked out from the
    // number of frames that were really run, and both scenes are brought to exactly that time.
    const double end = 8 + frames / 30.0;
    direct->advance(end);
    stepped->advance(end);
    const QImage& a = stepped->picture();
    const QImage& b = direct->picture();
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Two levels of difference are let through for rounding; only alpha and red are
            // compared.
            differ += std::abs(qAlpha(p) - qAlpha(q)) > 2 || std::abs(qRed(p) - qRed(q)) > 2;
        }
    EXPECT_EQ(differ, 0);
}

TEST_F(RainLayers, DuringTheFadeInEveryFrameRepaintsTheWholeScreen)
{
    auto layers = started(setup(false));
    layers->advance(0);
    const std::vector<QRect> all {QRect(QPoint(), layers->pixels())};
    EXPECT_EQ(layers->advance(1), all);
    EXPECT_EQ(layers->advance(2.9), all);
    // The fade is complete at 3 seconds, but this frame still takes the picture up from its
    // strength at 2.9, so all of it changes.
    EXPECT_EQ(layers->advance(3), all);
    // From 3 to 3.1 the fade stands still, and repainting goes back to the parts that move.
    EXPECT_NE(layers->advance(3.1), all);
    // The fade lasts 3 seconds, so 1.5 is halfway. The moving scene eases out; the still one is
    // expected to give a plain 0.5 at the same time.
    EXPECT_NEAR(layers->fadeIn(1.5), RainOnGlass::easeValue(RainOnGlass::Ease::easeOut, 0.5), 1e-12);
}

TEST(RainLayersStill, KeepsItsDropsInPlaceWithNoTrailsAndAWholeMist)
{
    auto layers = started(setup(true));
    ASSERT_TRUE(layers);
    EXPECT_TRUE(layers->films().empty());
    EXPECT_TRUE(dynamic_cast<const RainTiledMist*>(&layers->mist()));
    EXPECT_NEAR(layers->fadeIn(1.5), 0.5, 1e-12);
    layers->advance(10);
    saveOnGround(layers->picture(), QStringLiteral("rain_still_10s"));
    int visible = 0;
    for (const auto& d : layers->drops()) {
        // A still drop has a fade in place of a cycle, so its pose may change in opacity but not
        // in offset or width.
        ASSERT_FALSE(d.cycle);
        ASSERT_TRUE(d.fade);
        const RainOnGlass::Pose pose = layers->poseOf(d, 10);
        EXPECT_EQ(pose.offset, 0);
        EXPECT_EQ(pose.scaleX, 1);
        if (pose.opacity < 1)
            continue;
        ++visible;
        const QRect box = layers->boxOf(d, pose);
        const QPointF centre(d.drop.frame.midX(), d.drop.frame.minY + d.drop.frame.height / 2);
        // Box edges are whole pixels and QRect::center() rounds as well, so the centres can differ
        // by about a pixel.
        EXPECT_LE(std::abs(box.center().x() - centre.x()), 1.5);
        EXPECT_LE(std::abs(box.center().y() - centre.y()), 1.5);
    }
    EXPECT_GT(visible, 5);
    // Later frames repaint only around the drops that fade.
    const double next = 10 + 1.0 / 15;
    QRegion fading;
    for (const auto& d : layers->drops())
        if (layers->poseOf(d, 10) != layers->poseOf(d, next))
            fading += layers->boxOf(d, layers->poseOf(d, 10)) | layers->boxOf(d, layers->poseOf(d, next));
    const std::vector<QRect> repainted = layers->advance(next);
    ASSERT_FALSE(repainted.empty());
    double area = 0;
    for (const QRect& r : repainted) {
        // Checks one direction, that no repainted rectangle lies away from a fading drop; the
        // subtraction at the end checks the other, that no part of a fading drop was missed.
        EXPECT_TRUE(fading.intersects(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        area += double(r.width()) * r.height();
    }
    EXPECT_LT(area, 1512.0 * 982 / 20);
    QRegion covered;
    for (const QRect& r : repainted)
        covered += r;
    EXPECT_TRUE((fading - covered).isEmpty());
}

TEST(RainLayersScreens, OddSizesAndScalesStillMakeTheirPictures)
{
    struct Row {
        double w, h, scale;
        bool made;
    };
    // A size must round to at least one pixel each way: a height of 0.2 at scale 1 rounds to none.
    // Zero scale, a width of 20000 and a size that is not a number are turned down as well.
    const Row rows[] = {
        {1512, 982, 1.5, true}, {333, 77, 1, true}, {1, 1, 1, true}, {0, 900, 1, false}, {900, 0.2, 1, false},
        {900, 900, 0, false}, {20000, 900, 1, false}, {std::nan(""), 900, 1, false},
    };
    for (const Row& row : rows) {
        L::Setup s = setup(false, row.scale);
        s.width = row.w;
        s.height = row.h;
        auto layers = L::build(s);
        EXPECT_EQ(bool(layers), row.made) << row.w << " x " << row.h << " @" << row.scale;
        if (!layers)
            continue;
        layers->start();
        EXPECT_FALSE(layers->advance(12).empty());
        // At scale 1.5 the first row gives 2268 x 1473 pixels.
        EXPECT_EQ(layers->pixels(), QSize(int(std::lround(row.w * row.scale)), int(std::lround(row.h * row.scale))));
    }
}

TEST(RainLayersBuild, GivesUpWhenAskedTo)
{
    // Set before the build begins, so the build has to look at the flag and come back with null.
    std::atomic<bool> giveUp {true};
    EXPECT_FALSE(L::build(setup(false), &giveUp));
}

} // namespace
} // namespace quillet
