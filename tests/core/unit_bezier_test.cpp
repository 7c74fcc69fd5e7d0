/*
 * Checks that UnitBezier gives the right y for an x on a curve running from (0, 0) to (1, 1). A
 * table compares chosen points with known results, and a second test follows a curve that is hard
 * to solve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/unit_bezier.h"

namespace quillet {
namespace {

TEST(UnitBezier, ValuesOfTheCurvesTheEffectsUse)
{
    struct Case {
        UnitBezier curve;
        double x;
        double expected;
        // Applies to rows with many digits. Rows quoted to four decimals pass 1e-4 themselves.
        double tolerance = 1e-7;
    };
    const UnitBezier grow {0.22, 0.6, 0.35, 1};
    // With x control points at 1/3 and 2/3, x equals the curve parameter, so 0.45 must give 0.45 *
    // 0.45 = 0.2025. NaN yields 0.
    const Case cases[] = {
        {UnitBezier::ease(), 0.25, 0.4085, 1e-4},
        {UnitBezier::ease(), 0.5, 0.8024, 1e-4},
        {UnitBezier::ease(), 0.75, 0.9605, 1e-4},
        {UnitBezier::easeOut(), 0.25, 0.3781381308251099},
        {UnitBezier::easeOut(), 0.5, 0.6846431874274606},
        {UnitBezier::easeInEaseOut(), 0.25, 0.1291619310473198},
        {UnitBezier::easeInEaseOut(), 0.5, 0.5},
        {UnitBezier::easeInEaseOut(), 0.75, 0.8708, 1e-4},
        {UnitBezier::easeOut(), 0.75, 0.9065, 1e-4},
        {grow, 0.08, 0.2166269492812825},
        {grow, 0.2, 0.5008579691849352},
        {grow, 0.5, 0.873585440697572},
        // Control points on the diagonal draw the diagonal.
        {{0.25, 0.25, 0.75, 0.75}, 0.3, 0.3},
        // (1/3, 0) (2/3, 1/3) is exactly the free fall, y = x * x.
        {{1.0 / 3, 0, 2.0 / 3, 1.0 / 3}, 0.1, 0.01, 1e-10},
        {{1.0 / 3, 0, 2.0 / 3, 1.0 / 3}, 0.45, 0.2025, 1e-10},
        {{1.0 / 3, 0, 2.0 / 3, 1.0 / 3}, 0.8, 0.64, 1e-10},
        // The ends are exact, and x outside 0...1 is clamped.
        {grow, 0, 0},
        {grow, 1, 1},
        {grow, -0.5, 0},
        {grow, 7, 1},
        {grow, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.value(c.x), c.expected, c.tolerance) << c.x;
}

TEST(UnitBezier, AFlatStartStillFindsItsValue)
{
    // x'(0) = 0: Newton's first step has nothing to go on.
    const UnitBezier steep {0, 0.9, 1, 0.1};
    double last = 0;
    for (double x = 0.05; x < 1; x += 0.05) {
        const double y = steep.value(x);
        EXPECT_TRUE(std::isfinite(y));
        // The small slack allows for solver error between neighbouring steps, but not for a real
        // drop.
        EXPECT_GE(y, last - 1e-9) << "rises with x at " << x;
        last = y;
    }
}

} // namespace
} // namespace quillet
