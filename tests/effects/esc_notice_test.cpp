/*
 * Drives an EscNotice on a hand-advanced schedule to check when its window appears, moves, fades
 * and closes, then renders an EscNoticeView by itself and reads its pixels. In the notice tests
 * time passes only through advance(), so each delay can be checked to the millisecond. The look
 * tests have no notice: they change an EscNoticeModel, step the view's animations by hand with
 * settle(), and take a picture once the wanted moment is reached.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "effects/esc_notice.h"
#include "effects/esc_notice_view.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// The first step starts what was just set off; the second moves it on.
void settle(testing::ManualAnimations& animations, qint64 ms)
{
    animations.step(0);
    animations.step(ms);
}

// The schedule and the announcer are declared before the notice because its initializer uses them.
// The two screens lie side by side, so the right one starts at x 1600, where the left one ends.
class EscNoticeTest : public ::testing::Test {
protected:
    void advance(std::int64_t ms) { schedule.advance(Duration::milliseconds(ms)); }

    ManualSchedule schedule;
    std::shared_ptr<FakeAnnouncer> announcer = std::make_shared<FakeAnnouncer>();
    // The callback answers whether there is a compositor; here there is one, so the window needs
    // no mask.
    EscNotice notice {EscNotice::Services {schedule.schedule(), announcer, [] { return true; }, {}}};
    ScreenInfo left = FakeScreens::plain(0, 0, 1600, 900, 1);
    ScreenInfo right = FakeScreens::plain(1600, 0, 1280, 800, 2);
};

TEST_F(EscNoticeTest, ANewWindowFadesInAfterAMomentAndTheHoldRestartsWithEveryClick)
{
    notice.show(left, {});
    // Three states are told apart here: isShown() is the window being up, isShowing() ends when
    // the fade-out starts, and the model's visibility is what the view animates.
    ASSERT_TRUE(notice.isShown());
    EXPECT_TRUE(notice.isShowing());
    EXPECT_FALSE(notice.model().isVisible());
    // The window is up at once, but its content turns visible only at 40 ms.
    advance(39);
    EXPECT_FALSE(notice.model().isVisible());
    advance(1);
    EXPECT_TRUE(notice.model().isVisible());

    // A second click 2 s later keeps it up until 2.5 s after that one.
    advance(1960);
    // This click comes at 40 + 1960 = 2000 ms, so the hold now ends at 4500 ms. Had the first hold
    // stayed in force, the notice would be gone long before the checks at 4499 ms.
    notice.show(left, {});
    advance(2499);
    EXPECT_TRUE(notice.isShowing());
    EXPECT_TRUE(notice.model().isVisible());
    advance(1);
    EXPECT_FALSE(notice.isShowing());
    EXPECT_FALSE(notice.model().isVisible()) << "fading out";
    EXPECT_TRUE(notice.isShown());
    // The window outlives the hold by the 400 ms of the fade: it is still up at 4899 ms and closed
    // at 4900 ms.
    advance(399);
    EXPECT_TRUE(notice.isShown());
    advance(1);
    EXPECT_FALSE(notice.isShown());
    EXPECT_EQ(announcer->spoken.size(), 1) << "the second click only moved it";
}

TEST_F(EscNoticeTest, AClickOnAnotherScreenMovesItThereWithoutANewAnnouncement)
{
    notice.show(left, {});
    const QSize size = notice.window()->size();
    // y-up frame 0,0 1600x900 is Qt's 0,-900.
    EXPECT_EQ(notice.window()->geometry().center(), QRect(0, -900, 1600, 900).center());
    notice.show(right, {});
    EXPECT_EQ(notice.window()->size(), size);
    // QRect::center() rounds to whole pixels, which is why the centre may be off by one. The right
    // screen spans y 0 to 800 upwards, so its middle is -400 in Qt's coordinates.
    EXPECT_NEAR(notice.window()->geometry().center().x(), 1600 + 640, 1);
    EXPECT_NEAR(notice.window()->geometry().center().y(), -400, 1);
    EXPECT_EQ(announcer->spoken, QStringList {QStringLiteral("Press Esc to quit this effect")});
}

TEST_F(EscNoticeTest, StoppingHidesItAtOnceLeavingFadesItOut)
{
    notice.show(left, {});
    advance(100);
    notice.hide(false);
    EXPECT_FALSE(notice.isShown());
    EXPECT_FALSE(notice.model().isVisible());
    // Long enough for the 2.5 s hold to run out as well, so a timer left over from the closed
    // window would show up here.
    advance(5000);
    EXPECT_FALSE(notice.isShown());

    notice.show(left, {});
    advance(100);
    notice.hide(true);
    EXPECT_TRUE(notice.isShown());
    EXPECT_FALSE(notice.isShowing());
    advance(400);
    EXPECT_FALSE(notice.isShown());
    EXPECT_EQ(announcer->spoken.size(), 2) << "a new window is announced again";
}

TEST_F(EscNoticeTest, AClickDuringTheFadeBringsTheSameWindowBackAtOnce)
{
    notice.show(left, {});
    advance(100);
    notice.hide(true);
    // Kept to prove below that the fading window is used again and not replaced.
    OverlayWindow* window = notice.window();
    advance(200);
    notice.show(left, {});
    EXPECT_EQ(notice.window(), window);
    // No time passes between show() and this check, so the 40 ms wait of a new window would make
    // it fail.
    EXPECT_TRUE(notice.model().isVisible()) << "no fade-in delay for a window that is up";
    // The fade began at 100 ms and would have closed the window at 500 ms. It is now 600 ms, while
    // the hold restarted at 300 ms still has over two seconds to go.
    advance(300);
    EXPECT_TRUE(notice.isShown()) << "the cancelled fade does not close it";
    // A click during the fade is announced again, unlike one during the hold.
    EXPECT_EQ(announcer->spoken.size(), 2);
}

TEST_F(EscNoticeTest, ItNeverTakesTheMouseOrTheKeyboard)
{
    notice.show(left, {});
    const Qt::WindowFlags flags = notice.window()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
}

TEST_F(EscNoticeTest, WithoutACompositorTheWindowTakesThePlatesShape)
{
    // The false answer stands for a missing compositor, and the notice also has to work with a
    // null announcer.
    EscNotice shaped {EscNotice::Services {schedule.schedule(), nullptr, [] { return false; }, {}}};
    shaped.show(left, {});
    const QRegion mask = shaped.window()->mask();
    // An empty region contains no point, so without this the corner check would also pass for a
    // window that was given no shape.
    ASSERT_FALSE(mask.isEmpty());
    const QSize size = shaped.window()->size();
    // With a corner radius of 24 the arc's centre is at (24, 24). The middle of pixel (1, 1) is
    // about 31.8 away from it, so it lies outside the plate.
    EXPECT_FALSE(mask.contains(QPoint(1, 1))) << "the rounded corner is cut away";
    EXPECT_TRUE(mask.contains(QPoint(size.width() / 2, size.height() / 2)));
    // The fixture's own notice is not shown in this test and may have no window yet.
    EXPECT_TRUE(notice.window() == nullptr || notice.window()->mask().isEmpty());
}

// The notice's look: renders to look at, and the pixels that tell the looks apart.
struct Look {
    // Ends both the test's name and the render's file name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    DisplayOptions options;
    bool translucent;
};

class EscNoticeLook : public ::testing::TestWithParam<Look> {};

TEST_P(EscNoticeLook, Renders)
{
    testing::ManualAnimations animations;
    EscNoticeModel model;
    model.setOptions(GetParam().options);
    EscNoticeView view(model, GetParam().translucent);
    view.resize(view.sizeHint());
    // Set after the view is built, so that the view meets it as a change and fades in.
    model.setVisible(true);
    settle(animations, 1000);
    EXPECT_DOUBLE_EQ(view.presence(), 1);
    const QImage image = testing::renderWidget(view, QColor(90, 140, 200));
    testing::saveRender(image, QStringLiteral("esc_notice_%1").arg(QLatin1String(GetParam().name)));

    EXPECT_GE(view.width(), 24 + 46 + 14 + 24 + 100);
    EXPECT_GE(view.height(), 34 + 40);
    // The corner lies outside the 24-point outline: the ground shows.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(90, 140, 200));
    // Just inside the plate, left of the key cap.
    const QColor plate = image.pixelColor(12, image.height() / 2);
    // Either the option or a missing compositor makes the plate opaque: 0.12 * 255 = 30.6, which
    // rounds to 31. Increased contrast alone keeps the plate translucent and takes the other
    // branch.
    if (GetParam().options.reduceTransparency || !GetParam().translucent) {
        // Opaque white at 0.12: a dark grey whatever lies below.
        EXPECT_NEAR(plate.red(), 31, 1);
        EXPECT_EQ(plate.red(), plate.blue());
    } else {
        EXPECT_GT(plate.blue(), plate.red()) << "the smoked tint lets the blue ground through";
    }
}

INSTANTIATE_TEST_SUITE_P(EscNotice, EscNoticeLook,
    ::testing::Values(Look {"smoked", {}, true}, Look {"reduce_transparency", {false, true, false, false}, true},
        Look {"increase_contrast", {false, false, true, false}, true}, Look {"no_compositor", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscNoticeViewTest, IncreaseContrastBrightensTheBorderAndReduceMotionDropsTheScale)
{
    testing::ManualAnimations animations;
    EscNoticeModel model;
    EscNoticeView view(model, true);
    view.resize(view.sizeHint());
    model.setVisible(true);
    settle(animations, 1000);
    const QImage plain = testing::renderWidget(view, Qt::black);
    // No animation step follows, so both pictures are taken at full presence and differ only by
    // the option.
    model.setOptions({false, false, true, false});
    const QImage contrast = testing::renderWidget(view, Qt::black);
    // The top border line, half way across.
    const int x = view.width() / 2;
    EXPECT_GT(contrast.pixelColor(x, 0).lightness(), plain.pixelColor(x, 0).lightness());

    // Late in the fade-out the plate has shrunk away from its left edge,
    // unless motion is reduced: then it only fades.
    const QPoint nearEdge(4, view.height() / 2);
    model.setOptions({});
    model.setVisible(false);
    // Falls within the 400 ms the notice leaves for the fade, when the plate is faint but not
    // gone.
    settle(animations, 315);
    const QImage shrinking = testing::renderWidget(view, Qt::black);
    EXPECT_EQ(shrinking.pixelColor(nearEdge), QColor(Qt::black));
    // Fades in fully again so that the second fade-out starts from the same state as the first.
    model.setVisible(true);
    settle(animations, 1000);
    model.setOptions({true, false, false, false});
    model.setVisible(false);
    settle(animations, 315);
    const QImage fading = testing::renderWidget(view, Qt::black);
    EXPECT_NE(fading.pixelColor(nearEdge), QColor(Qt::black));
    // The plate is partly faded here, so the light near the edge comes from a fade under way and
    // not from one that never started.
    EXPECT_GT(view.presence(), 0);
    EXPECT_LT(view.presence(), 0.5);
}

} // namespace
} // namespace quillet
