/*
 * Checks the geometry and light of two opposite lighthouse beams that turn around a lamp. An angle
 * gives each beam a direction, length, gain and a measure of how far it points at the viewer, and
 * the glare is drawn from that measure. Time sets the angle and the fade, and everything is
 * finally packed with the lamp position into one block of floats. Angles are in radians and
 * lengths in points until that last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/lighthouse.h"

namespace quillet {
namespace {

using Beam = Lighthouse::Beam;
constexpr double pi = std::numbers::pi;

void expectBeam(const Beam& seen, const Beam& expected)
{
    EXPECT_NEAR(seen.x, expected.x, 1e-9);
    EXPECT_NEAR(seen.y, expected.y, 1e-9);
    // Lengths run to hundreds of points, so they get a wider tolerance than the unit directions.
    EXPECT_NEAR(seen.length, expected.length, 1e-6);
    EXPECT_NEAR(seen.gain, expected.gain, 1e-9);
    EXPECT_NEAR(seen.toward, expected.toward, 1e-9);
}

TEST(Lighthouse, BeamsAtAnAngle)
{
    // Sideways, at 0, a beam is 0.62 of the screen width long. At pi / 4 it turns towards the
    // viewer by sin(pi / 4) = 0.7071 and its drawn length shrinks to about 470. The opposite beam
    // has the same length but a toward of 0, not a negative one. Gain runs from 0.28 facing away
    // to 1 facing the viewer.
    struct Case {
        double angle;
        Beam first;
        Beam second;
    };
    // A screen 1000 points wide.
    const Case cases[] = {
        {0, {0.998134798421867, 0.06104853953485688, 620, 0.5345584412271571, 0},
            {-0.998134798421867, 0.06104853953485688, 620, 0.5345584412271572, 0}},
        {pi / 4, {0.9962799949912395, 0.0861752376280773, 469.87213561822347, 0.847777965381811, 0.7071067811865475},
            {-0.9962799949912395, 0.08617523762807729, 469.8721356182235, 0.3203507376251169, 0}},
        // Straight at the viewer: no length, full gain and glare; the other away.
        {pi / 2, {0, 1, 0, 1, 1}, {0, 1, 0, 0.28, 0}},
        {pi, {-0.998134798421867, 0.06104853953485688, 620, 0.5345584412271572, 0},
            {0.998134798421867, 0.06104853953485688, 620, 0.534558441227157, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Lighthouse::Beams beams = Lighthouse::beamsAt(c.angle, 1000);
        expectBeam(beams[0], c.first);
        expectBeam(beams[1], c.second);
        // The direction has to stay a unit vector even at pi / 2, where the sideways part is gone
        // and only the tilt is left to scale up.
        EXPECT_NEAR(std::hypot(beams[0].x, beams[0].y), 1, 1e-12) << "a unit vector";
    }
}

TEST(Lighthouse, TurnsOnceInNineSecondsFromAnEighthOfATurn)
{
    const auto atStart = Lighthouse::beams(false, 0, 1512);
    const auto expected = Lighthouse::beamsAt(pi / 4, 1512);
    // 9 and 90 seconds are 1 and 10 whole turns, so they have to match the start.
    for (double t : {0.0, 9.0, 90.0}) {
        SCOPED_TRACE(t);
        const auto beams = Lighthouse::beams(false, t, 1512);
        expectBeam(beams[0], expected[0]);
        expectBeam(beams[1], expected[1]);
    }
    // A quarter turn on, the bright beam points the other way.
    const auto quarter = Lighthouse::beams(false, 2.25, 1512);
    EXPECT_LT(quarter[0].x, 0);
    EXPECT_GT(atStart[0].x, 0);
    // A quarter turn leads from pi / 4 to 3 pi / 4, which has the same sine. The gain is therefore
    // equal while x changes its sign.
    EXPECT_NEAR(quarter[0].gain, atStart[0].gain, 1e-9);
}

TEST(Lighthouse, TheStillPictureLiesAlongTheTiltAtFullLength)
{
    for (double t : {0.0, 3.0, 100.0}) {
        // With the still flag set the time is ignored. Both beams get a fixed gain of 0.55 and a
        // toward of 0, which leaves no glare.
        const auto beams = Lighthouse::beams(true, t, 1000);
        expectBeam(beams[0], {Lighthouse::tiltCos, Lighthouse::tiltSin, 620, 0.55, 0});
        expectBeam(beams[1], {-Lighthouse::tiltCos, Lighthouse::tiltSin, 620, 0.55, 0});
        EXPECT_EQ(Lighthouse::glare(beams), 0);
    }
}

TEST(Lighthouse, GlareIsTheMostTowardToTheSixth)
{
    EXPECT_NEAR(Lighthouse::glare(Lighthouse::beamsAt(pi / 2, 800)), 1, 1e-12);
    // 0.7071 to the sixth power is 0.5 cubed, 0.125. An empty list gives 0 instead of reading a
    // first beam.
    EXPECT_NEAR(Lighthouse::glare(Lighthouse::beamsAt(pi / 4, 800)), 0.125, 1e-12);
    EXPECT_NEAR(Lighthouse::glare(Lighthouse::beamsAt(0, 800)), 0, 1e-12);
    EXPECT_EQ(Lighthouse::glare(std::vector<Beam> {}), 0);
}

TEST(Lighthouse, TheLampSitsNearlyHalfWayDownTheNotch)
{
    struct Case {
        double notchBottomY;
        double lampY;
    };
    // The lamp sits at 0.45 of the notch depth less 2, and that depth counts as at least 1: 0.45 *
    // (32 - 2) = 13.5, while 3, 2 and -40 all give 0.45.
    const Case cases[] = {{32, 13.5}, {10, 3.6}, {3.5, 0.675}, {3, 0.45}, {2, 0.45}, {-40, 0.45}};
    for (const Case& c : cases)
        EXPECT_NEAR(Lighthouse::lampY(c.notchBottomY), c.lampY, 1e-12) << c.notchBottomY;
}

TEST(Lighthouse, FadesInOverFourSecondsAndOutWithTheExit)
{
    struct Case {
        double time;
        std::optional<double> leaving;
        double duration;
        double expected;
    };
    // Fade-in and exit are multiplied: 2 of 4 seconds in and 1.5 of 3 seconds out give 0.5 * 0.5 =
    // 0.25. A zero duration needs its own answer, as it cannot be divided by.
    const Case cases[] = {
        {0, std::nullopt, 0, 0},
        {2, std::nullopt, 0, 0.5},
        {4, std::nullopt, 0, 1},
        {60, std::nullopt, 0, 1},
        {60, 0, 3, 1},
        {60, 1.5, 3, 0.5},
        {60, 3, 3, 0},
        {60, 10, 3, 0},
        // Half-way into both.
        {2, 1.5, 3, 0.25},
        // An exit of no length is over at once.
        {60, 0.01, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Lighthouse::intensity(c.time, c.leaving, c.duration), c.expected, 1e-12) << c.time;
}

TEST(Lighthouse, UniformRowsInPixelsOfTheDrawable)
{
    // Half a pixel per point makes the scaling visible: the lamp at 960 and 13.5 points has to
    // arrive at 480 and 6.75 pixels.
    Lighthouse::Frame frame;
    frame.width = 960;
    frame.height = 540;
    frame.headroom = 1;
    frame.pixelsPerPoint = 0.5;
    frame.lampX = 960;
    frame.lampY = 13.5;
    frame.screenWidth = 1920;
    frame.intensity = 0.75;
    frame.beams = Lighthouse::beamsAt(pi / 2, 1920);
    frame.glare = 1;
    const Lighthouse::Uniforms u = Lighthouse::uniforms(frame);
    // The x values come from the frame because the cosine of pi / 2 is a tiny number in doubles,
    // not exactly 0.
    const std::vector<float> expected {
        960, 540, 1, 0, //
        480, 6.75, 0.75, 0, //
        float(frame.beams[0].x), 1, 0, 1, //
        float(frame.beams[1].x), 1, 0, 0.28f, //
        0.0787f, 3, 432, 0.22f, //
        1, 95, 210, 0, //
        1, 0.94f, 0.8f, 1, //
        1, 0.82f, 0.55f, 1,
    };
    // Eight rows of four floats are 32 * 4 = 128 bytes. Size and order both matter, since a block
    // of bare floats carries no names.
    ASSERT_EQ(u.size() * sizeof(float), 128u);
    for (std::size_t i = 0; i < u.size(); ++i)
        EXPECT_NEAR(u[i], expected[i], 1e-5) << "row " << i / 4 << " column " << i % 4;
}

} // namespace
} // namespace quillet
