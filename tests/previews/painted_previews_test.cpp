// The painted effect previews drawn offscreen over a black ground: broken
// sizes, determinism, and where their light lands against their models.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/enum_names.h"
#include "core/fireflies.h"
#include "core/lighthouse_preview_geometry.h"
#include "core/rain_preview_scene.h"
#include "core/screen_effect.h"
#include "previews/effect_preview_picture.h"
#include "previews/fireflies_preview.h"
#include "previews/lighthouse_preview.h"
#include "previews/rain_preview.h"
#include "previews/red_alert_preview.h"
#include "previews/snowfall_preview.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using Moment = PreviewTime::Moment;
using Paint = std::function<void(QPainter&, const QRectF&, const Moment&)>;

// One row for the checks that all previews share. The name goes into failure messages and render
// names, and the function type gives every preview the same signature.
struct Preview {
    const char* name;
    Paint paint;
    Moment moving; // a moment that shows plenty
};

// The rain needs a lambda because its paint takes an extra flag for moving trails and returns
// counts, which are dropped here. Red alert alone sets the third value of its moment, the strength
// of its light.
const Preview kPreviews[] = {
    {"lighthouse", LighthousePreview::paint, {3, false, std::nullopt}},
    {"red_alert", RedAlertPreview::paint, {0.05, false, 0.6}},
    {"rain", [](QPainter& p, const QRectF& r, const Moment& m) { RainPreview::paint(p, r, m, true); },
        {14, false, std::nullopt}},
    {"snowfall", SnowfallPreview::paint, {20, false, std::nullopt}},
    {"fireflies", FirefliesPreview::paint, {52, false, std::nullopt}},
};

// Opaque black makes all brightness in the image the preview's own. Sizes are in points and round
// up to whole device pixels: 160 by 100 at a ratio of 2 gives 320 by 200.
QImage blackCanvas(QSize size, qreal dpr = 1)
{
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    return image;
}

QImage render(const Paint& paint, const Moment& moment, QSize size = {160, 100}, qreal dpr = 1)
{
    QImage image = blackCanvas(size, dpr);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), moment);
    return image;
}

// The weights add up to 1, so the result runs from 0 for black to 255 for white, and thresholds
// such as 8 or 60 are on that scale.
double luminance(QRgb c)
{
    return 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
}

TEST(PaintedPreviews, BrokenAndTinySizesDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Covers zero, a size under one point, negative, NaN and infinite. The painting starts at (2,
    // 2) in an 8 by 8 image, so a stray mark has room to show.
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {0.4, 0.4}, {-20, 50}, {nan, 40}, {40, inf}};
    for (const Preview& p : kPreviews) {
        for (const QSizeF size : sizes) {
            QImage image = blackCanvas({8, 8});
            {
                QPainter painter(&image);
                p.paint(painter, QRectF(QPointF(2, 2), size), p.moving);
                // Repeats each size with a still moment, so a size check missing from just one of
                // the two ways of drawing would be noticed.
                p.paint(painter, QRectF(QPointF(2, 2), size), {40, true, 0.55});
            }
            EXPECT_EQ(image, blackCanvas({8, 8})) << p.name << " " << size.width() << "x" << size.height();
        }
    }
}

TEST(PaintedPreviews, TheSameFrameTwiceIsTheSameBytes)
{
    for (const Preview& p : kPreviews) {
        for (const qreal dpr : {1.0, 2.0}) {
            const QImage first = render(p.paint, p.moving, {160, 100}, dpr);
            const QImage second = render(p.paint, p.moving, {160, 100}, dpr);
            EXPECT_EQ(first, second) << p.name;
            // And it draws something.
            int lit = 0;
            // Two blank frames would also be equal, so the test asks for more than 20 visibly lit
            // pixels as well.
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x)
                    lit += luminance(first.pixel(x, y)) > 8;
            EXPECT_GT(lit, 20) << p.name;
            // Both ratios would save under the same name, so only the normal one is written.
            if (dpr == 1)
                testing::saveRender(first, QString::fromStdString(std::string("painted_") + p.name));
        }
    }
}

TEST(PaintedPreviews, EachEffectPictureDrawsItsPreviewOverTheDesktop)
{
    const ScreenEffect effects[] = {ScreenEffect::lighthouse, ScreenEffect::redAlert, ScreenEffect::rainOnGlass,
        ScreenEffect::snowfall, ScreenEffect::fireflies};
    for (const ScreenEffect effect : effects) {
        // The start is zero, so a reading of 9 seconds means 9 seconds into the effect.
        const EffectPreviewPicture picture(effect, Duration::zero());
        const auto at = [&](Duration now, bool live, bool reduceMotion) {
            QImage image = blackCanvas({320, 200});
            QPainter painter(&image);
            picture.paint(painter, QRectF(0, 0, 320, 200), {now, live, reduceMotion});
            return image;
        };
        const QImage live = at(Duration::seconds(9), true, false);
        const QImage fixed = at(Duration::seconds(9), false, false);
        // Live, but with Reduce Motion on. This frame is saved for viewing, while the comparison
        // below is between the live and the fixed one.
        const QImage still = at(Duration::seconds(9), true, true);
        const QString name = QString::fromLatin1(toString(effect).data());
        testing::saveRender(live, QStringLiteral("effect_%1_live").arg(name));
        testing::saveRender(fixed, QStringLiteral("effect_%1_fixed").arg(name));
        testing::saveRender(still, QStringLiteral("effect_%1_still").arg(name));
        EXPECT_NE(live, fixed) << name.toStdString();
    }
}

TEST(RedAlertPreview, LeansRedAndPulses)
{
    // The time is the same in both frames, so the strength, 1.0 against 0.1, accounts for the
    // whole difference.
    const QImage full = render(RedAlertPreview::paint, {0, false, 1.0});
    const QImage dim = render(RedAlertPreview::paint, {0, false, 0.1});
    double red = 0, green = 0, fullSum = 0, dimSum = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            red += qRed(full.pixel(x, y));
            green += qGreen(full.pixel(x, y));
            fullSum += luminance(full.pixel(x, y));
            dimSum += luminance(dim.pixel(x, y));
        }
    EXPECT_GT(red, 3 * green);
    EXPECT_GT(fullSum, 4 * dimSum);
    // Brightest round the glow's centre, under the notch.
    const RedAlertPreview::Glow g = RedAlertPreview::glow({160, 100});
    EXPECT_NEAR(g.centre.x(), 80, 1e-9);
    // The model is 1512 points wide, so a centre 34 below the top lands at 34 * 160 / 1512, about
    // 3.6. That is why the bright sample below is taken in row 4.
    EXPECT_NEAR(g.centre.y(), 34 * 160 / 1512.0, 1e-9);
    EXPECT_GT(qRed(full.pixel(80, 4)), qRed(full.pixel(80, 90)) + 40);
    testing::saveRender(full, QStringLiteral("painted_red_alert_full"));
}

TEST(LighthousePreview, TheStillBeamsLightBothSidesAlike)
{
    const QSize size(320, 200);
    // A still moment with the beams at rest, which makes the two sides comparable.
    const QImage still = render(LighthousePreview::paint, {0, true, std::nullopt}, size);
    testing::saveRender(still, QStringLiteral("painted_lighthouse_still"));
    const auto lamp = LighthousePreviewGeometry::lamp(size.width());
    const double glare = LighthousePreviewGeometry::glareRadius(size.width(), true, 0);
    // The light's centroid on each side, outside the glare.
    const auto lobe = [&](int sign) {
        // Adds up brightness and brightness times position, so the quotients give the centre of
        // the light. Distance from the lamp is taken without its sign, so left and right give
        // directly comparable numbers.
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const double dx = x + 0.5 - lamp.x;
                // Multiplying by the sign drops the other side and the glare with one comparison.
                // The 2 extra points keep the soft rim of the glare out.
                if (dx * sign < glare + 2)
                    continue;
                const double l = luminance(still.pixel(x, y));
                sum += l;
                sx += l * std::fabs(dx);
                sy += l * (y + 0.5);
            }
        // A side with no light would divide 0 by 0, and the resulting NaN fails the comparisons
        // below.
        return std::array<double, 3> {sum, sx / sum, sy / sum};
    };
    const auto left = lobe(-1);
    const auto right = lobe(+1);
    EXPECT_GT(left[0], 1000);
    // The total may differ by 2 percent, since the lamp need not fall evenly on the pixel grid.
    // The centres may differ by 2 points.
    EXPECT_NEAR(left[0], right[0], 0.02 * left[0]);
    EXPECT_NEAR(left[1], right[1], 2);
    EXPECT_NEAR(left[2], right[2], 2);
    // The beams run below the lamp (the tilt drawn steeper), not above it.
    EXPECT_GT(left[2], lamp.y);
}

TEST(LighthousePreview, TheSweepMovesTheLight)
{
    const QImage a = render(LighthousePreview::paint, {0, false, std::nullopt});
    const QImage b = render(LighthousePreview::paint, {2, false, std::nullopt});
    EXPECT_NE(a, b);
}

TEST(FirefliesPreview, GlowsSitWhereTheModelPutsThem)
{
    const QSize size(320, 200);
    const Moment moment {52, false, std::nullopt};
    const QImage image = render(FirefliesPreview::paint, moment, size);
    testing::saveRender(image, QStringLiteral("painted_fireflies"));
    const auto spots = FirefliesPreview::spots(size.width(), moment);
    ASSERT_FALSE(spots.empty());
    // Scales the model's width of 1512 down to the preview: 320 / 1512 is about 0.21.
    const double k = size.width() / 1512.0;
    int found = 0;
    for (const auto& s : spots) {
        // The model's centre, scaled.
        const QPointF expected = s.centre;
        // The brightest pixel within the glow's radius.
        QPoint best(-1, -1);
        // Starts below any possible brightness, so the first pixel inside the image is taken even
        // if it is black.
        double most = -1;
        const int r = int(std::ceil(s.radius));
        for (int y = int(expected.y()) - r; y <= int(expected.y()) + r; ++y)
            for (int x = int(expected.x()) - r; x <= int(expected.x()) + r; ++x) {
                if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
                    continue;
                const double l = luminance(image.pixel(x, y));
                if (l > most) {
                    most = l;
                    best = {x, y};
                }
            }
        // A glow counts when its peak is brighter than 60 and within 2 pixels of the expected
        // centre. A faint fly, or one beside a brighter neighbour, can miss this, so a single hit
        // is enough.
        if (most > 60 && std::hypot(best.x() + 0.5 - expected.x(), best.y() + 0.5 - expected.y()) <= 2)
            ++found;
    }
    EXPECT_GE(found, 1);
    // The spots are the model's glows scaled by k.
    const auto& flies = Fireflies::flies(7);
    // Asks the model for the same instant as `moment`, 52 seconds. The arguments have to match
    // those the preview uses, or the positions below would not agree.
    const auto glows = Fireflies::glows(flies, false, 52, 1512, 982, 1);
    ASSERT_EQ(glows.size(), spots.size());
    EXPECT_NEAR(spots[0].centre.x(), k * glows[0].position.x, 1e-9);
    // Small glows are held at a minimum: 4 * k * radius counts from 1.4 up, so a spot's radius is
    // at least 3 * 1.4 = 4.2 points. At this width the minimum applies to model radii below about
    // 1.65.
    EXPECT_NEAR(spots[0].radius, 3 * std::max(4 * k * glows[0].radius, 1.4), 1e-9);
}

TEST(SnowfallPreview, StartsEmptyAndThickens)
{
    // Looks at the top half alone, so the bank of snow along the bottom does not count as falling
    // flakes.
    const auto whiteInTopHalf = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height() / 2; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += luminance(image.pixel(x, y)) > 60;
        return n;
    };
    EXPECT_EQ(whiteInTopHalf(render(SnowfallPreview::paint, {0, false, std::nullopt})), 0);
    const QImage later = render(SnowfallPreview::paint, {40, false, std::nullopt});
    EXPECT_GT(whiteInTopHalf(later), 40);
    testing::saveRender(render(SnowfallPreview::paint, {40, true, std::nullopt}), QStringLiteral("painted_snowfall_still"));
    // The bank: white along the bottom edge, deeper at the sides.
    const QImage& bank = later;
    // Columns 2 and 157 lie equally far from the two sides of a 160-pixel image, and row 99 is its
    // last.
    EXPECT_GT(luminance(bank.pixel(2, 99)), 180);
    EXPECT_GT(luminance(bank.pixel(157, 99)), 180);
}

// The mist's mean alpha over the pixels within `radius` sample points of a
// trail line; -1 when the line lies outside the layer.
double alphaAlong(const QImage& layer, const std::vector<RainOnGlass::Point>& line, double scale, double radius)
{
    // Turns the model's points into device pixels: the preview's scale first, then the image's
    // pixel ratio.
    const double k = scale * layer.devicePixelRatio();
    const double r = radius * k;
    // The discs round neighbouring points of the line overlap, so each pixel is marked once used.
    // Without the marks the mean would lean towards places where the points lie close together.
    std::vector<char> seen(std::size_t(layer.width()) * std::size_t(layer.height()), 0);
    double sum = 0;
    int n = 0;
    for (const auto& p : line)
        for (int y = int(std::floor(p.y * k - r)); y <= int(std::ceil(p.y * k + r)); ++y)
            for (int x = int(std::floor(p.x * k - r)); x <= int(std::ceil(p.x * k + r)); ++x) {
                // Tests pixel centres, and skips those beyond the image's edge, so a line partly
                // outside is judged by its visible part.
                if (x < 0 || y < 0 || x >= layer.width() || y >= layer.height()
                    || std::hypot(x + 0.5 - p.x * k, y + 0.5 - p.y * k) > r)
                    continue;
                char& s = seen[std::size_t(y) * std::size_t(layer.width()) + std::size_t(x)];
                if (s)
                    continue;
                s = 1;
                sum += qAlpha(layer.pixel(x, y));
                ++n;
            }
    return n ? sum / n : -1;
}

// The mean over the whole layer, clear places included. The trail test uses it as the measure of
// ordinary mist.
double meanAlpha(const QImage& layer)
{
    double sum = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            sum += qAlpha(layer.pixel(x, y));
    return sum / (layer.width() * layer.height());
}

TEST(RainPreview, TrailsWipeTheMistOnlyWhileMoving)
{
    // Wide enough that the mist has specks under every trail.
    const QSizeF size(968, 605);
    const double scale = RainPreview::scale(size.width());
    RainPreview::Drawn plainDrawn;
    // At time 0 no trail has been drawn yet, as the next check confirms, so this layer is the
    // untouched mist that the others are compared with.
    const QImage plain = RainPreview::mistLayer(size, 1, 0, true, &plainDrawn);
    ASSERT_EQ(plainDrawn.trails, 0);
    ASSERT_GT(plainDrawn.specks, 0);

    // The fixed frame: every kept drop's trail line shows the plain mist.
    RainPreview::Drawn fixedDrawn;
    // The same size at 5.8 seconds with movement off. Drops have poses at that time, but none of
    // them may wipe the mist.
    const QImage fixed = RainPreview::mistLayer(size, 1, 5.8, false, &fixedDrawn);
    EXPECT_EQ(fixedDrawn.trails, 0);
    for (const auto& kept : RainPreviewScene::drops()) {
        const auto pose = RainPreviewScene::trail(kept, 5.8, true);
        if (!pose)
            continue;
        const auto line = RainPreviewScene::trailLine(kept, pose->clearTop, pose->head);
        // 0.4 of the drop's width is less than half of it, so the samples stay within the track
        // and away from its edges.
        const double r = 0.4 * kept.drop.frame.width;
        // Exact equality is right here because the pixels must be untouched. A line outside the
        // picture gives -1 on both sides and passes too.
        EXPECT_EQ(alphaAlong(fixed, line, scale, r), alphaAlong(plain, line, scale, r));
    }

    // Moving: at times the model has a drop slide a long way inside the
    // picture over specks of mist, its path is clear of them.
    const double mist = meanAlpha(plain);
    ASSERT_GT(mist, 0);
    int checked = 0;
    // Steps through 2 to 40 seconds by halves and stops after three checked trails, since building
    // a layer of this size for every step would be wasteful.
    for (double t = 2; t < 40 && checked < 3; t += 0.5) {
        for (const auto& kept : RainPreviewScene::drops()) {
            const auto pose = RainPreviewScene::trail(kept, t, true);
            // A short trail has too little cleared length to judge, so the head must be at least
            // 40 model points past the clear top.
            if (!pose || pose->head - pose->clearTop < 40)
                continue;
            const auto line = RainPreviewScene::trailLine(kept, pose->clearTop, pose->head);
            const double r = 0.4 * kept.drop.frame.width;
            const double before = alphaAlong(plain, line, scale, r);
            // Only a path that had at least average mist can show that it was wiped. This also
            // drops lines outside the layer, whose value is -1.
            if (!(before >= mist))
                continue;
            const QImage moving = RainPreview::mistLayer(size, 1, t, true);
            EXPECT_LT(alphaAlong(moving, line, scale, r), 0.5 * mist) << "t " << t;
            ++checked;
            // Takes one drop per time step, so the three checks come from three different moments.
            break;
        }
    }
    // If no trail met the conditions, the loop would have compared nothing, and this keeps such a
    // run from passing.
    EXPECT_GT(checked, 0);
}

TEST(RainPreview, DrawsOnlyKeptDropsAndNoTrailsWhenFixed)
{
    QImage image = blackCanvas({160, 100});
    QPainter painter(&image);
    const auto fixed = RainPreview::paint(painter, QRectF(0, 0, 160, 100), {5.8, false, std::nullopt}, false);
    EXPECT_EQ(fixed.trails, 0);
    EXPECT_GT(fixed.drops, 0);
    // An upper bound only, because a kept drop need not be visible at this moment.
    EXPECT_LE(fixed.drops, int(RainPreviewScene::drops().size()));
    // Specks under half a point are left out: none at 40 points wide.
    const auto narrow = RainPreview::paint(painter, QRectF(0, 0, 40, 25), {5.8, false, std::nullopt}, false);
    EXPECT_EQ(narrow.specks, 0);
    // The drawn specks must agree with the model's own choice for this scale, so a change to the
    // size limit has to reach both.
    EXPECT_EQ(fixed.specks, int(RainPreviewScene::drawnSpecks(RainPreview::scale(160)).size()));
    // Releases the image before it is saved, after both paintings are done.
    painter.end();
    testing::saveRender(image, QStringLiteral("painted_rain_fixed"));
}

} // namespace
} // namespace quillet
