/*
 * Draws the layer that shows a light on the island's outline into images and checks when anything
 * is visible, where it sits and how it goes away. The layer pulls the light and the display
 * options through callbacks that read the fixture's members, so a test sets a member and then
 * calls refresh(). Changes to the island state reach the layer without a refresh. Hiding the
 * island either slides the drawing up or, with reduce motion, fades it in place, and the test
 * drives that fade by hand.
 */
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
#include "tests/notch/notch_light_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::lineAt;

NotchGeometry notch200x32() { return {NotchGeometry::Kind::notch, {200, 32}, 500, 1080}; }

// A single pixel with any alpha at all makes the image not blank, so this is of use only for
// renders on a transparent ground.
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
        layer->show();
    }

    QImage render() { return testing::renderWidget(*layer, Qt::transparent); }
    // A point along the line the light runs on, `share` of its length from the start.
    QPointF along(double share) const
    {
        const auto& line = layer->effectView()->lookView()->line().line();
        // The slice from the start to the wanted length ends at the wanted point, so its last
        // point is the answer; an empty slice gives the origin.
        const auto points = line.slice(0, share * line.length());
        return points.empty() ? QPointF() : QPointF(points.back().x, points.back().y);
    }

    // The order counts: the layer is declared last, so it is destroyed first, while the state and
    // the members its callbacks read still exist.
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

    // A light that goes keeps its line drawn, faded out.
    light = lineAt(OutlineLook::ruby, 0.5);
    layer->refresh();
    EXPECT_FALSE(isBlank(render()));
    EXPECT_EQ(layer->effectView()->drawnLight(), light);
    const auto last = light;
    light.reset();
    layer->refresh();
    EXPECT_TRUE(isBlank(render()));
    EXPECT_EQ(layer->effectView()->drawnLight(), last);
}

TEST_F(IslandEffectLayerTest, RubyDrawsRed)
{
    light = lineAt(OutlineLook::ruby, 1);
    // No pulse: it runs on the wall clock and could pass the point looked at.
    light->flows = false;
    layer->refresh();
    const QImage image = render();
    // Down the left side, where the line is straight.
    const QPointF on = along(0.2);
    QColor strongest(Qt::transparent);
    // The line is thin and the point is rounded to a pixel, so five pixels across it are looked at
    // and the most opaque one is taken as the line's colour.
    for (int dx = -2; dx <= 2; ++dx) {
        const QColor p = image.pixelColor(on.toPoint() + QPoint(dx, 0));
        if (p.alpha() > strongest.alpha())
            strongest = p;
    }
    // The pale ruby line: red, lifted toward white, at 40 %.
    EXPECT_GT(strongest.red(), strongest.green() + 100);
    EXPECT_NEAR(strongest.alpha(), 0.4 * 255, 12);
}

TEST_F(IslandEffectLayerTest, FadesOutWhileTheIslandIsOpen)
{
    light = lineAt(OutlineLook::citrine, 1);
    layer->refresh();
    EXPECT_FALSE(isBlank(render()));
    state.setOpenness(1);
    state.setIsOpen(true);
    EXPECT_TRUE(layer->effectView()->isOpen());
    // No refresh() in between: the view has followed the state by itself.
    EXPECT_EQ(layer->effectView()->outline(), IslandShape(state));
    EXPECT_TRUE(isBlank(render()));

    state.setIsOpen(false);
    state.setOpenness(0);
    EXPECT_FALSE(layer->effectView()->isOpen());
    EXPECT_FALSE(isBlank(render()));
}

TEST_F(IslandEffectLayerTest, SlidesUpWithTheIsland)
{
    light = lineAt(OutlineLook::ruby, 1);
    layer->refresh();
    state.setHiddenAmount(0.5);
    // Half hidden is half the 32-point body height, so the view moves up by 16 and keeps its size.
    EXPECT_EQ(layer->effectView()->geometry(), QRect(0, -16, 1000, 240));
    EXPECT_DOUBLE_EQ(layer->slideOpacity(), 1);
    state.setHiddenAmount(1);
    EXPECT_EQ(layer->effectView()->y(), -32);
    // A closed island's line sits within the body height: only the outer
    // half of its bottom stroke may still touch the top pixel rows.
    const QImage image = render();
    EXPECT_TRUE(isBlank(image.copy(0, 4, image.width(), image.height() - 4)));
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
    // Only the ends of the fade are pinned; half way it just has to lie between them.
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
    // The amount is held to 0 to 1 and then either moves or fades: 0.25 of 32 is an offset of 8,
    // or with reduce motion an opacity of 0.75 and no offset. NaN counts as 0, which std::clamp
    // alone would not give, since it hands NaN back.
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
    // Nothing is compared here: the two images are saved to be looked at.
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
