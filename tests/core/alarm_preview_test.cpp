// The numbers of the lighthouse and red-alert settings pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "core/lighthouse_preview_geometry.h"
#include "core/preview_time.h"
#include "core/red_alert.h"

namespace quillet {
namespace {

using G = LighthousePreviewGeometry;

TEST(RedAlertPreviewBrightness, OnePulseEvery1Point1Seconds)
{
    struct Case {
        double phase;
        double brightness;
    };
    const Case cases[] = {{0, 0.1}, {0.07, 0.55}, {0.14, 1}, {0.57, 0.2125}, {0.999999, 0.1}};
    for (const Case& c : cases) {
        // The same in the third beat as in the first.
        for (const int beat : {0, 2}) {
            const double elapsed = (beat + c.phase) * RedAlert::beatSeconds;
            const auto m = PreviewTime::of(PreviewTime::Kind::redAlert, true, false, elapsed);
            ASSERT_TRUE(m.brightness);
            EXPECT_NEAR(*m.brightness, c.brightness, 1e-5) << c.phase;
        }
    }
    // The rise ends at full brightness and the fall starts there.
    EXPECT_NEAR(RedAlert::pulse(0.14 - 1e-12), 1, 1e-9);
    EXPECT_NEAR(RedAlert::pulse(0.14 + 1e-12), 1, 1e-9);
    // Still under Reduce Motion, full when not live.
    EXPECT_DOUBLE_EQ(*PreviewTime::of(PreviewTime::Kind::redAlert, true, true, 3).brightness, 0.55);
    EXPECT_DOUBLE_EQ(*PreviewTime::of(PreviewTime::Kind::redAlert, false, false, 3).brightness, 1);
}

Lighthouse::Beam beamOf(double length, double gain = 0.55)
{
    return {Lighthouse::tiltCos, Lighthouse::tiltSin, length, gain, 0};
}

TEST(LighthousePreviewGeometry, ShortBeamsAreLeftOutAndNarrowOnesKeepTheirWidth)
{
    const double w = 1512; // scale 1
    EXPECT_TRUE(G::beams(w, {beamOf(1), beamOf(0.5)}).empty());
    EXPECT_EQ(G::beams(w, {beamOf(1.001), beamOf(0)}).size(), 1u);

    struct Case {
        double width;
        double length;
        double halfWidth;
    };
    const Case cases[] = {
        // 0.07869995802227205 × 2.4 × scale × length.
        {1512, 600, 0.07869995802227205 * 2.4 * 600},
        {320, 600, 0.07869995802227205 * 2.4 * 600 * 320 / 1512},
        // A thumbnail: the floor of 2.5 points.
        {48, 300, 2.5},
        {160, 20, 2.5},
    };
    for (const Case& c : cases) {
        const auto beams = G::beams(c.width, {beamOf(c.length), beamOf(0)});
        ASSERT_EQ(beams.size(), 1u);
        const auto& b = beams[0];
        // The corners sit either side of the tip along (−3 dy, dx), s from it in that unit.
        const double spread = std::hypot(3 * Lighthouse::tiltSin, Lighthouse::tiltCos);
        EXPECT_NEAR(std::hypot(b.left.x - b.tip.x, b.left.y - b.tip.y), c.halfWidth * spread, 1e-9) << c.width;
        EXPECT_NEAR(b.left.x + b.right.x, 2 * b.tip.x, 1e-9);
    }
}

TEST(LighthousePreviewGeometry, TheLampAndTheTips)
{
    const auto lamp = G::lamp(320);
    EXPECT_DOUBLE_EQ(lamp.x, 160);
    EXPECT_NEAR(lamp.y, 25.6 * 320 / 1512, 1e-12);
    // The still beams are horizontal on the screen; drawn three times steeper.
    const auto beams = G::beams(320, true, 99);
    ASSERT_EQ(beams.size(), 2u);
    const double scale = 320 / 1512.0;
    const double length = 0.62 * 1512;
    EXPECT_NEAR(beams[0].tip.x, 160 + scale * length * Lighthouse::tiltCos, 1e-9);
    EXPECT_NEAR(beams[0].tip.y, lamp.y + scale * length * 3 * Lighthouse::tiltSin, 1e-9);
    EXPECT_NEAR(beams[1].tip.x, 160 - scale * length * Lighthouse::tiltCos, 1e-9);
    EXPECT_NEAR(beams[0].opacity, 0.825, 1e-12);
    // A beam at gain 0.7 or more starts opaque.
    EXPECT_DOUBLE_EQ(G::beams(1512, {beamOf(100, 0.9), beamOf(0)})[0].opacity, 1);
}

TEST(LighthousePreviewGeometry, GlareRadius)
{
    const double scale = 320 / 1512.0;
    EXPECT_NEAR(G::glareRadius(320, true, 1), 67 * 1.6 * scale, 1e-12);
    EXPECT_NEAR(G::glareRadius(320, false, 1), 190 * 1.6 * scale, 1e-12);
    EXPECT_NEAR(G::glareRadius(320, false, 0), 26 * 1.6 * scale, 1e-12);
    // Tiny pictures keep 3 points.
    EXPECT_DOUBLE_EQ(G::glareRadius(40, true, 0), 3);
    EXPECT_DOUBLE_EQ(G::glareRadius(14, false, 1), 3);
    // The sweep's glare peaks when a beam points at the viewer (a quarter turn after 45°).
    const double t = Lighthouse::turnSeconds / 8;
    EXPECT_NEAR(Lighthouse::glare(Lighthouse::beams(false, t, 1512)), 1, 1e-12);
    EXPECT_NEAR(G::glareRadius(1512, false, Lighthouse::glare(Lighthouse::beams(false, t, 1512))), 304, 1e-9);
    // Both beams then lie along the line of sight: neither is drawn.
    EXPECT_EQ(G::beams(1512, false, t).size(), 0u);
}

} // namespace
} // namespace quillet
