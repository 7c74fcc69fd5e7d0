#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>
#include <utility>

#include "notch/island_effect_layer.h"
#include "notch/island_panel.h"
#include "notch/island_state.h"
#include "notch/notch_effect_view.h"
#include "notch/notch_effect_window.h"
#include "platform/fake/fake_window_hints.h"
#include "tests/notch/notch_light_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::lineAt;

// A pill screen 1280 wide: the effect window is 536 x 208 at x 372.
const NotchGeometry kPill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 640, 0};

long long areaOf(const QRegion& region)
{
    long long area = 0;
    for (const QRect& r : region)
        area += qlonglong(r.width()) * r.height();
    return area;
}

class NotchEffectWindowTest : public ::testing::Test {
protected:
    NotchEffectWindowTest()
    {
        hints->compositor = false;
        window = std::make_unique<NotchEffectWindow>(kPill, hints);
        IslandEffectLayer::Sources sources;
        sources.light = [this] { return light; };
        sources.displayOptions = [this] { return options; };
        layer = new IslandEffectLayer(state, std::move(sources));
        window->setContent(layer);
    }

    void lightTo(std::optional<NotchLight> next)
    {
        light = next;
        layer->refresh();
        QApplication::processEvents();
    }
    QRegion mask() const { return window->windowHandle()->mask(); }
    QRegion inside() const { return mask().intersected(window->rect()); }

    testing::ManualAnimations animations;
    std::shared_ptr<FakeWindowHints> hints = std::make_shared<FakeWindowHints>();
    IslandState state {kPill, TimerDisplay::Ears::normal};
    std::optional<NotchLight> light;
    DisplayOptions options;
    std::unique_ptr<NotchEffectWindow> window;
    IslandEffectLayer* layer = nullptr;
};

TEST_F(NotchEffectWindowTest, IsAnUnmanagedClickThroughWindowAboveTheOthers)
{
    const Qt::WindowFlags flags = window->windowFlags();
    for (Qt::WindowType flag : {Qt::X11BypassWindowManagerHint, Qt::WindowTransparentForInput,
             Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus, Qt::FramelessWindowHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window->geometry(), QRect(372, 0, 536, 208));
}

TEST_F(NotchEffectWindowTest, IsKeptUnderThePanelWhileShown)
{
    IslandPanel panel({560.5, -30, 159, 30}, hints);
    window->orderBelow(&panel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(hints->keptBelow.empty()) << "a hidden panel has no place in the stack";

    panel.show();
    window->orderBelow(&panel);
    const auto kept = std::pair(quintptr(window->winId()), quintptr(panel.winId()));
    ASSERT_EQ(hints->keptBelow.size(), 1u);
    EXPECT_EQ(hints->keptBelow.back(), kept);

    // Placed again after a rebuild, it goes under the panel again.
    window->place(kPill);
    ASSERT_EQ(hints->keptBelow.size(), 2u);
    EXPECT_EQ(hints->keptBelow.back(), kept);

    // Hidden, it is let go once; shown again, it is kept again.
    window->hide();
    window->hide();
    ASSERT_EQ(hints->keptBelow.size(), 3u);
    EXPECT_EQ(hints->keptBelow.back(), std::pair(kept.first, quintptr(0)));
    window->orderBelow(&panel);
    EXPECT_EQ(hints->keptBelow.back(), kept);

    // Going away lets it go too.
    window.reset();
    EXPECT_EQ(hints->keptBelow.back(), std::pair(kept.first, quintptr(0)));
}

// Without a compositor the clear parts would show black: the window is cut
// to the line, so nothing of it shows where nothing is drawn.
TEST_F(NotchEffectWindowTest, WithoutACompositorItIsCutToWhatItDraws)
{
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->isShapedToDrawing());
    EXPECT_TRUE(inside().isEmpty()) << "no light, nothing to show";
    EXPECT_FALSE(mask().isEmpty()) << "an empty mask would show the whole window";

    lightTo(lineAt(OutlineLook::ruby, 0.5));
    const QRegion half = inside();
    ASSERT_FALSE(half.isEmpty());
    // Every pixel the window paints is inside the shape.
    const QImage image = testing::renderWidget(*window, Qt::transparent);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                ++painted;
                ASSERT_TRUE(half.contains(QPoint(x, y))) << x << "," << y;
            }
    ASSERT_GT(painted, 0);
    // And the shape hugs the outline the track runs along: a band a few
    // pixels wide, not a box.
    const double length = layer->effectView()->lookView()->line().lineLength();
    EXPECT_LT(areaOf(half), 7 * length);
    EXPECT_LT(areaOf(half), areaOf(QRegion(window->rect())) / 20);

    // The track is drawn whole, so growth leaves the shape alone; the
    // wick's flame adds its box at the tip.
    lightTo(lineAt(OutlineLook::ruby, 0.9));
    EXPECT_EQ(inside(), half);
    lightTo(lineAt(OutlineLook::wick, 0.5));
    EXPECT_GT(areaOf(inside()), areaOf(half));
    EXPECT_TRUE((half - inside()).isEmpty());
    lightTo(std::nullopt);
    EXPECT_TRUE(inside().isEmpty());
}

TEST_F(NotchEffectWindowTest, AFadedLineLeavesNothingOfTheWindow)
{
    options.reduceMotion = true;
    window->show();
    lightTo(lineAt(OutlineLook::ruby, 1));
    ASSERT_FALSE(inside().isEmpty());
    state.setHiddenAmount(1);
    animations.step(0);
    animations.step(AutoHideSlide::kFadeMilliseconds);
    ASSERT_DOUBLE_EQ(layer->slideOpacity(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(inside().isEmpty());
}

TEST_F(NotchEffectWindowTest, WithACompositorItIsLeftWhole)
{
    hints->compositor = true;
    window->show();
    lightTo(lineAt(OutlineLook::ruby, 0.5));
    EXPECT_FALSE(window->isShapedToDrawing());
    EXPECT_TRUE(mask().isEmpty());

    // A compositor that went away is noticed at the next show.
    hints->compositor = false;
    window->hide();
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->isShapedToDrawing());
    EXPECT_FALSE(inside().isEmpty());
}

TEST(NotchEffectWindowShape, NothingDrawnIsAPixelOutsideTheWindow)
{
    const QSize size(536, 208);
    const QRegion none = NotchEffectWindow::shapeFor(QRegion(), size);
    EXPECT_FALSE(none.isEmpty());
    EXPECT_TRUE(none.intersected(QRect(QPoint(0, 0), size)).isEmpty());
    // Drawn parts beyond the window are cut off.
    const QRegion cut = NotchEffectWindow::shapeFor(QRegion(-10, 200, 40, 20), size);
    EXPECT_EQ(cut, QRegion(0, 200, 30, 8));
}

} // namespace
} // namespace quillet
