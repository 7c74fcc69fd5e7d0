#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notch/island_effect_layer.h"
#include "notch/island_shape.h"
#include "notch/island_state.h"
#include "notch/notch_effect_view.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// A moving line in a look, at a fraction of the focus.
NotchLight lineAt(OutlineLook look, double progress)
{
    NotchLight light;
    light.look = look;
    light.progress = progress;
    light.step = wholePercent(progress);
    light.tone = NotchLight::Tone::focus;
    light.flows = true;
    return light;
}

NotchGeometry notch200x32() { return {NotchGeometry::Kind::notch, {200, 32}, 500, 1080}; }

// Largest alpha in the 5x5 square around a point.
int alphaNear(const QImage& image, QPointF at)
{
    int best = 0;
    const QPoint c = at.toPoint();
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p(c.x() + dx, c.y() + dy);
            if (image.rect().contains(p))
                best = std::max(best, qAlpha(image.pixel(p)));
        }
    return best;
}

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

class IslandEffectLayerTest : public ::testing::Test {
protected:
    IslandEffectLayerTest() : state(notch200x32(), TimerDisplay::Ears::normal)
    {
        IslandEffectLayer::Sources sources;
        sources.light = [this] { return light; };
        sources.displayOptions = [this] { return options; };
        layer = std::make_unique<IslandEffectLayer>(state, std::move(sources));
        layer->resize(1000, 240);
    }

    QImage render() { return testing::renderWidget(*layer, Qt::transparent); }
    // The whole line the light runs along, in the layer's space.
    QPainterPath fullLine() const { return NotchEffectView::line(IslandShape(state), QRectF(0, 0, 1000, 240), 1); }

    testing::ManualAnimations animations;
    IslandState state;
    std::optional<NotchLight> light;
    DisplayOptions options;
    std::unique_ptr<IslandEffectLayer> layer;
};

TEST_F(IslandEffectLayerTest, DrawsNothingWithoutLight)
{
    EXPECT_FALSE(layer->effectView()->drawnLight());
    EXPECT_TRUE(isBlank(render()));
    EXPECT_FALSE(layer->effectView()->drawnLight());

    // A light that comes and goes again leaves nothing behind.
    light = lineAt(OutlineLook::ruby, 0.5);
    layer->refresh();
    EXPECT_FALSE(isBlank(render()));
    EXPECT_EQ(layer->effectView()->drawnLight(), light);
    light.reset();
    layer->refresh();
    EXPECT_TRUE(isBlank(render()));
    EXPECT_FALSE(layer->effectView()->drawnLight());
}

TEST_F(IslandEffectLayerTest, LightCoversItsShareOfTheOutlineFromTheStart)
{
    struct Case {
        double progress;
        double lastLit;   // percents up to this one are drawn
        double firstDark; // percents from this one on are not
    };
    const Case cases[] = {{0.5, 0.45, 0.55}, {0.25, 0.2, 0.3}, {1.0, 1.0, 2.0}, {0.0, -1.0, 0.0}};
    const QPainterPath whole = fullLine();
    ASSERT_GT(whole.length(), 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress));
        light = lineAt(OutlineLook::emerald, c.progress);
        layer->refresh();
        const QImage image = render();
        for (int i = 0; i <= 20; ++i) {
            const double percent = i / 20.0;
            const int alpha = alphaNear(image, whole.pointAtPercent(percent));
            if (percent <= c.lastLit) {
                EXPECT_GT(alpha, 0) << "percent " << percent;
            } else if (percent >= c.firstDark) {
                EXPECT_EQ(alpha, 0) << "percent " << percent;
            }
        }
    }
}

TEST_F(IslandEffectLayerTest, LineStartsAtTheTopLeftCornerAndSkipsTheScreenEdge)
{
    const QPainterPath whole = fullLine();
    const QRectF frame = IslandShape(state).geometry(QRectF(0, 0, 1000, 240)).frame;
    EXPECT_EQ(whole.pointAtPercent(0), frame.topLeft());
    EXPECT_NEAR(whole.pointAtPercent(1).x(), frame.right(), 1e-9);
    EXPECT_NEAR(whole.pointAtPercent(1).y(), frame.top(), 1e-9);

    // Fully lit, the middle of the top edge stays dark.
    light = lineAt(OutlineLook::sapphire, 1);
    layer->refresh();
    EXPECT_EQ(alphaNear(render(), QPointF(500, frame.top() + 1)), 0);
}

TEST_F(IslandEffectLayerTest, EachLookHasItsOwnColour)
{
    std::vector<QRgb> seen;
    for (OutlineLook look : allCases<OutlineLook>()) {
        const QColor color = NotchEffectView::color(look);
        EXPECT_EQ(color.alpha(), 255);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), color.rgb()), 0) << toString(look);
        seen.push_back(color.rgb());
    }

    light = lineAt(OutlineLook::ruby, 1);
    layer->refresh();
    const QImage image = render();
    // Half way down the left side, where the line is straight.
    const QPointF on = fullLine().pointAtPercent(0.2);
    QRgb strongest = 0;
    for (int dx = -2; dx <= 2; ++dx) {
        const QRgb p = image.pixel(on.toPoint() + QPoint(dx, 0));
        if (qAlpha(p) > qAlpha(strongest))
            strongest = p;
    }
    EXPECT_GT(qRed(strongest), qGreen(strongest) + 100);
}

TEST_F(IslandEffectLayerTest, FollowsTheIslandsOpenness)
{
    state.setOpenness(1);
    state.setIsOpen(true);
    EXPECT_TRUE(layer->effectView()->isOpen());
    EXPECT_EQ(layer->effectView()->outline(), IslandShape(state));

    light = lineAt(OutlineLook::citrine, 1);
    layer->refresh();
    const QRectF frame = IslandShape(state).geometry(QRectF(0, 0, 1000, 240)).frame;
    EXPECT_NEAR(frame.height(), state.openSize().height, 1e-9);
    // Down the open island's left side, well below the closed body.
    const QPointF side = fullLine().pointAtPercent(0.15);
    ASSERT_GT(side.y(), 60);
    EXPECT_GT(alphaNear(render(), side), 0);

    state.setIsOpen(false);
    state.setOpenness(0);
    EXPECT_FALSE(layer->effectView()->isOpen());
    EXPECT_EQ(alphaNear(render(), side), 0);
}

TEST_F(IslandEffectLayerTest, SlidesUpWithTheIsland)
{
    light = lineAt(OutlineLook::ruby, 1);
    layer->refresh();
    state.setHiddenAmount(0.5);
    EXPECT_EQ(layer->effectView()->geometry(), QRect(0, -16, 1000, 240));
    EXPECT_DOUBLE_EQ(layer->slideOpacity(), 1);
    state.setHiddenAmount(1);
    EXPECT_EQ(layer->effectView()->y(), -32);
    // A closed island's line sits within the body height: only the outer
    // half of its bottom stroke may still touch the top pixel row.
    const QImage image = render();
    EXPECT_TRUE(isBlank(image.copy(0, 2, image.width(), image.height() - 2)));
    state.setHiddenAmount(0);
    EXPECT_EQ(layer->effectView()->y(), 0);
}

TEST_F(IslandEffectLayerTest, FadesInPlaceWithReduceMotion)
{
    light = lineAt(OutlineLook::ruby, 1);
    options.reduceMotion = true;
    layer->refresh();
    state.setHiddenAmount(1);
    EXPECT_EQ(layer->effectView()->y(), 0);
    EXPECT_DOUBLE_EQ(layer->slideOpacity(), 1); // the fade has only begun
    animations.step(0);
    animations.step(AutoHideSlide::kFadeMilliseconds / 2);
    EXPECT_GT(layer->slideOpacity(), 0);
    EXPECT_LT(layer->slideOpacity(), 1);
    animations.step(AutoHideSlide::kFadeMilliseconds);
    EXPECT_DOUBLE_EQ(layer->slideOpacity(), 0);
    EXPECT_TRUE(isBlank(render()));

    state.setHiddenAmount(0);
    layer->finishAnimations();
    EXPECT_DOUBLE_EQ(layer->slideOpacity(), 1);
    EXPECT_FALSE(isBlank(render()));
}

TEST(AutoHideSlideTest, OffsetsOrFades)
{
    struct Case {
        AutoHideSlide slide;
        double offset;
        double opacity;
    };
    const Case cases[] = {
        {{0, 32, false}, 0, 1},
        {{0.25, 32, false}, 8, 1},
        {{1, 32, false}, 32, 1},
        {{1.5, 32, false}, 32, 1},
        {{-1, 32, false}, 0, 1},
        {{0.25, 32, true}, 0, 0.75},
        {{1, 32, true}, 0, 0},
        {{std::nan(""), 32, true}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slide.amount) + (c.slide.reduceMotion ? " reduced" : ""));
        EXPECT_DOUBLE_EQ(c.slide.offset(), c.offset);
        EXPECT_DOUBLE_EQ(c.slide.opacity(), c.opacity);
    }
}

TEST_F(IslandEffectLayerTest, Render)
{
    light = lineAt(OutlineLook::ruby, 0.5);
    layer->refresh();
    testing::saveRender(testing::renderWidget(*layer, Qt::black), QStringLiteral("effect_layer_closed_half"));
    state.setOpenness(1);
    state.setIsOpen(true);
    light = lineAt(OutlineLook::sapphire, 0.8);
    layer->refresh();
    testing::saveRender(testing::renderWidget(*layer, Qt::black), QStringLiteral("effect_layer_open"));
}

} // namespace
} // namespace quillet
