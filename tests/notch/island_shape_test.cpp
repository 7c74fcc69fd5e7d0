#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <map>

#include "notch/island_animation.h"
#include "notch/island_shape.h"
#include "notch/island_state.h"

namespace quillet {
namespace {

using Kind = IslandShape::Op::Kind;

NotchGeometry notch200x32() { return {NotchGeometry::Kind::notch, {200, 32}, 500, 0}; }
NotchGeometry pill() { return {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 500, 0}; }

// A rectangle whose midX is 500 and minY 0.
const QRectF kRect(0, 0, 1000, 300);

IslandShape notchShape(double openness, double closedWidth = 301.6)
{
    return IslandShape(openness, closedWidth, {440, 160}, notch200x32());
}

struct GeometryCase {
    const char* name;
    IslandShape shape;
    QRectF frame;
    double top;
    double bottom;
};

TEST(IslandShapeTest, GeometryFollowsOpenness)
{
    const GeometryCase cases[] = {
        {"closed", notchShape(0), {349.2, 0, 301.6, 32}, 4.8, 10.88},
        {"open", notchShape(1), {280, 0, 440, 160}, 14.4, 21.76},
        {"half", notchShape(0.5), {500 - 370.8 / 2, 0, 370.8, 96}, 9.6, 16.32},
        {"above one is open", notchShape(1.3), {280, 0, 440, 160}, 14.4, 21.76},
        {"below zero is closed", notchShape(-0.2), {349.2, 0, 301.6, 32}, 4.8, 10.88},
        // Narrower than body + both closed flares: the smallest closed width.
        {"closed width 0", notchShape(0, 0), {500 - 104.8, 0, 209.6, 32}, 4.8, 10.88},
        {"pill", IslandShape(0, 159, {440, 160}, pill()), {500 - 79.5, 0, 159, 30}, 4.5, 10.2},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IslandShape::Geometry g = c.shape.geometry(kRect);
        EXPECT_NEAR(g.frame.x(), c.frame.x(), 1e-9);
        EXPECT_NEAR(g.frame.y(), c.frame.y(), 1e-9);
        EXPECT_NEAR(g.frame.width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(g.frame.height(), c.frame.height(), 1e-9);
        EXPECT_NEAR(g.topRadius, c.top, 1e-9);
        EXPECT_NEAR(g.bottomRadius, c.bottom, 1e-9);
    }
}

TEST(IslandShapeTest, RadiiAreCappedBySmallFrames)
{
    // An open size smaller than the notch: the frame shrinks as it opens
    // and the radii must still fit inside it.
    const IslandShape shape(1, 0, {20, 10}, notch200x32());
    const IslandShape::Geometry g = shape.geometry(kRect);
    EXPECT_DOUBLE_EQ(g.frame.width(), 20);
    EXPECT_DOUBLE_EQ(g.topRadius, 5); // width / 4 before height / 2
    EXPECT_DOUBLE_EQ(g.bottomRadius, 5);
    EXPECT_LE(2 * g.topRadius + 2 * g.bottomRadius, g.frame.width() + 1e-9);
}

TEST(IslandShapeTest, OpListHasTheSameElementsAtEveryOpenness)
{
    for (double t : {-1.0, 0.0, 0.25, 0.5, 1.0, 2.0}) {
        SCOPED_TRACE(t);
        const auto ops = notchShape(t).ops(kRect);
        std::map<Kind, int> counts;
        for (const auto& op : ops)
            ++counts[op.kind];
        ASSERT_EQ(ops.size(), 1u + 16 + 16 + 2 + 1 + 1);
        EXPECT_EQ(counts[Kind::move], 1);
        EXPECT_EQ(counts[Kind::line], 16 + 16 + 1);
        EXPECT_EQ(counts[Kind::tangentArc], 2);
        EXPECT_EQ(counts[Kind::close], 1);
        EXPECT_EQ(ops.front().kind, Kind::move);
        EXPECT_EQ(ops[17].kind, Kind::tangentArc);
        EXPECT_EQ(ops[18].kind, Kind::tangentArc);
        EXPECT_EQ(ops.back().kind, Kind::close);
    }
}

TEST(IslandShapeTest, OutlinePointsLieOnTheFlaresAndCorners)
{
    const auto ops = notchShape(0).ops(kRect);
    const IslandShape::Geometry g = notchShape(0).geometry(kRect);
    const QRectF& f = g.frame;
    const double r = g.topRadius;
    EXPECT_EQ(ops[0].to, f.topLeft());
    // Every left flare point is r from the flare's centre.
    for (int i = 1; i <= 16; ++i)
        EXPECT_NEAR(std::hypot(ops[i].to.x() - f.left(), ops[i].to.y() - (f.top() + r)), r, 1e-9);
    EXPECT_NEAR(ops[16].to.x(), f.left() + r, 1e-9);
    EXPECT_NEAR(ops[16].to.y(), f.top() + r, 1e-9);
    EXPECT_NEAR(ops[19].to.x(), f.right() - r, 1e-9);
    EXPECT_NEAR(ops[19].to.y(), f.top() + r, 1e-9);
    EXPECT_NEAR(ops[35].to.x(), f.right(), 1e-9);
    EXPECT_NEAR(ops[35].to.y(), f.top(), 1e-9);
}

TEST(IslandShapeTest, TangentArcMeetsBothLines)
{
    // A right-angle corner: down the left side, then along the bottom.
    const auto arc = IslandShape::tangentArc({10, 0}, {10, 100}, {30, 100}, 8);
    ASSERT_FALSE(arc.degenerate);
    EXPECT_NEAR(arc.start.x(), 10, 1e-9);
    EXPECT_NEAR(arc.start.y(), 92, 1e-9);
    EXPECT_NEAR(arc.end.x(), 18, 1e-9);
    EXPECT_NEAR(arc.end.y(), 100, 1e-9);
    EXPECT_NEAR(arc.centre.x(), 18, 1e-9);
    EXPECT_NEAR(arc.centre.y(), 92, 1e-9);
    EXPECT_NEAR(std::abs(arc.startDegrees), 180, 1e-9); // due left
    EXPECT_NEAR(arc.sweepDegrees, 90, 1e-9); // counter-clockwise on screen

    // An obtuse corner of 120 degrees: the tangent points sit r / tan(60) away.
    const auto wide = IslandShape::tangentArc({0, 0}, {100, 0}, {100 + 50, 50 * std::sqrt(3.0)}, 10);
    EXPECT_NEAR(wide.start.x(), 100 - 10 / std::tan(M_PI / 3), 1e-9);
    EXPECT_NEAR(std::hypot(wide.end.x() - wide.centre.x(), wide.end.y() - wide.centre.y()), 10, 1e-9);

    EXPECT_TRUE(IslandShape::tangentArc({0, 0}, {10, 0}, {20, 0}, 5).degenerate);
    EXPECT_TRUE(IslandShape::tangentArc({0, 0}, {10, 0}, {10, 10}, 0).degenerate);
}

TEST(IslandShapeTest, PathFillsTheBodyAndLeavesTheCornersClear)
{
    const IslandShape shape = notchShape(1);
    const QPainterPath path = shape.path(kRect);
    const QRectF f = shape.geometry(kRect).frame; // (280, 0, 440, 160), r 14.4, b 21.76
    EXPECT_NEAR(path.boundingRect().left(), f.left(), 1e-6);
    EXPECT_NEAR(path.boundingRect().right(), f.right(), 1e-6);
    EXPECT_NEAR(path.boundingRect().bottom(), f.bottom(), 1e-6);
    EXPECT_TRUE(path.contains(QPointF(500, 80)));
    // The flare is hollow towards the corner: at y = 1 the edge is near x 285.3.
    EXPECT_TRUE(path.contains(QPointF(288, 1)));
    EXPECT_FALSE(path.contains(QPointF(282, 1)));
    EXPECT_FALSE(path.contains(QPointF(290, 30))); // beside the body, below the flare
    EXPECT_FALSE(path.contains(QPointF(296, 158))); // the rounded bottom-left corner
    EXPECT_TRUE(path.contains(QPointF(320, 158)));  // past the corner, inside the bottom
}

TEST(IslandShapeTest, RenderedOutlineIsBlackInsideAndClearOutside)
{
    QImage image(1000, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(notchShape(0).path(QRectF(0, 0, 1000, 200)), Qt::black);
    }
    EXPECT_EQ(image.pixel(500, 16), qRgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(352, 20), qRgba(0, 0, 0, 0)); // outside the body, below the flare
    EXPECT_EQ(image.pixel(500, 40), qRgba(0, 0, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(353, 0)), 255); // the flare reaches out along the top edge
    EXPECT_EQ(qAlpha(image.pixel(349, 3)), 0);
}

TEST(IslandShapeTest, AnimatableDataIsTheFourNumbersInOrder)
{
    IslandShape shape = notchShape(0.25);
    EXPECT_EQ(shape.animatableData(), (std::array<double, 4> {0.25, 301.6, 440, 160}));
    shape.setAnimatableData({1, 200, 500, 236});
    EXPECT_EQ(shape.openness(), 1);
    EXPECT_EQ(shape.closedWidth(), 200);
    EXPECT_EQ(shape.openSize(), (NotchGeometry::Size {500, 236}));
    EXPECT_EQ(shape.geometry(), notch200x32());
}

TEST(IslandAnimationTest, CurveAndTimings)
{
    EXPECT_EQ(IslandAnimation::milliseconds(true, false), 320);
    EXPECT_EQ(IslandAnimation::milliseconds(false, false), 280);
    EXPECT_EQ(IslandAnimation::milliseconds(true, true), 0);
    EXPECT_DOUBLE_EQ(IslandAnimation::progress(0), 0);
    EXPECT_NEAR(IslandAnimation::progress(1), 1, 1e-6);
    // The curve rushes out: well past half way at a quarter of the time,
    // and never falls back.
    EXPECT_GT(IslandAnimation::progress(0.25), 0.7);
    double last = 0;
    for (int i = 0; i <= 20; ++i) {
        const double p = IslandAnimation::progress(i / 20.0);
        EXPECT_GE(p, last - 1e-9);
        last = p;
    }

    double seen = -1;
    EXPECT_EQ(IslandAnimation::run(nullptr, 0, 1, true, [&](double v) { seen = v; }), nullptr);
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace quillet
