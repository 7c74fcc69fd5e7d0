// The random choice's picture: which effects it steps through, when it
// steps, and what it draws mid-fade and with its sign.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/enum_names.h"
#include "platform/fake/fake_window_visibility.h"
#include "platform/fake/manual_schedule.h"
#include "previews/preview_ticker.h"
#include "previews/random_preview_view.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using S = ScreenEffect;
using Status = ScreenRecordingStatus;

// Real ripple, rain and fog join the list only with the status allowed; needsRestart still counts
// as not having it. Reduce motion then takes out real ripple alone, and it changes nothing in the
// shorter list.
TEST(RandomPreviewPicture, CandidatesFollowThePermissionAndReduceMotion)
{
    struct Case {
        Status status;
        bool reduceMotion;
        std::vector<S> expected;
    };
    const Case cases[] = {
        {Status::notAsked, false, {S::drawnRipple, S::fireflies, S::snowfall, S::wildfire, S::codeRain, S::lighthouse}},
        {Status::needsRestart, true, {S::drawnRipple, S::fireflies, S::snowfall, S::wildfire, S::codeRain, S::lighthouse}},
        {Status::allowed, false,
            {S::drawnRipple, S::realRipple, S::rainOnGlass, S::cloudyFog, S::fireflies, S::snowfall, S::wildfire,
                S::codeRain, S::lighthouse}},
        {Status::allowed, true,
            {S::drawnRipple, S::rainOnGlass, S::cloudyFog, S::fireflies, S::snowfall, S::wildfire, S::codeRain,
                S::lighthouse}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomPreviewPicture::candidates(c.status, c.reduceMotion), c.expected) << toString(c.status);

    // The step wraps round the list: 7 % 6 = 1 gives the fireflies and 6 % 6 = 0 the first effect
    // again. A negative step gives the first effect instead of counting back from the end, reduce
    // motion gives the first whatever the step, and an empty list gives no effect.
    const auto six = cases[0].expected;
    EXPECT_EQ(RandomPreviewPicture::effectAt(7, six, false), S::fireflies);
    EXPECT_EQ(RandomPreviewPicture::effectAt(6, six, false), S::drawnRipple);
    EXPECT_EQ(RandomPreviewPicture::effectAt(7, six, true), S::drawnRipple);
    EXPECT_EQ(RandomPreviewPicture::effectAt(-3, six, false), S::drawnRipple);
    EXPECT_EQ(RandomPreviewPicture::effectAt(2, {}, false), std::nullopt);
}

class RandomPreviewViewTest : public ::testing::Test {
protected:
    // The view is built from schedule_, which is why schedule_ is declared above it: members are
    // made in the order of their declaration.
    RandomPreviewViewTest() : view_(schedule_.schedule(), [c = schedule_.clock()] { return c->now(); })
    {
        view_.resize(160, 100);
    }
    // Takes a moment counted from zero, not a span, and advances by what is missing: at(3.0) after
    // at(2.5) moves on by 0.5 s. The moments in a test therefore have to rise.
    void at(double seconds) { schedule_.advance(Duration::fromSeconds(seconds) - schedule_.clock()->now()); }

    ManualSchedule schedule_;
    RandomPreviewView view_;
};

TEST_F(RandomPreviewViewTest, StepsEveryTwoAndAHalfSecondsWhileLiveAndResumesFromWhereItStopped)
{
    EXPECT_FALSE(view_.isStepPending());
    view_.setLive(true);
    at(2.5);
    EXPECT_EQ(view_.step(), 1);
    EXPECT_EQ(view_.effect(), S::fireflies);
    // Half a second into the second wait, so stopping here leaves 2 s of it unused.
    at(3.0);
    view_.setLive(false);
    EXPECT_FALSE(view_.isStepPending());
    at(10);
    EXPECT_EQ(view_.step(), 1);
    // Going live at 10 s starts a full wait, due at 12.5 s, and doesn't use up the 2 s left over.
    // The step count itself is kept, so the next step is 2.
    view_.setLive(true);
    at(12.4);
    EXPECT_EQ(view_.step(), 1);
    at(12.5);
    EXPECT_EQ(view_.step(), 2);
    EXPECT_EQ(view_.effect(), S::snowfall);
}

TEST_F(RandomPreviewViewTest, UnderReduceMotionItShowsTheDrawnRippleAndNeverSteps)
{
    view_.setLive(true);
    at(2.5);
    // The step reached stays at 1, yet the effect shown goes back to the first candidate, because
    // reduce motion overrides the step.
    view_.setReduceMotion(true);
    EXPECT_FALSE(view_.isStepPending());
    at(20);
    EXPECT_EQ(view_.step(), 1);
    EXPECT_EQ(view_.effect(), S::drawnRipple);
}

TEST_F(RandomPreviewViewTest, APermissionGivenBetweenStepsGrowsTheList)
{
    view_.setLive(true);
    at(15); // six steps: round to the first again
    EXPECT_EQ(view_.effect(), S::drawnRipple);
    // The step stays at 6 while the list grows from six effects to nine, so the index goes from 6
    // % 6 = 0 to 6 % 9 = 6, which is the wildfire. The change shows at once, without waiting for a
    // step.
    view_.setScreenRecording(Status::allowed);
    EXPECT_EQ(view_.effect(), S::wildfire);
}

// Mean brightness of a rectangle.
double gray(const QImage& image, QRect r)
{
    // QRect's right() and bottom() are the last pixels inside it, hence the <= in both loops. The
    // rectangle must not be empty, since the sum is divided by its area.
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (r.width() * r.height());
}

// Takes the picture by reference, because it carries its step and fade from one rendering to the
// next.
QImage render(RandomPreviewPicture& picture, const RandomPreviewPicture::Inputs& inputs, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), inputs);
    return image;
}

TEST(RandomPreviewPictureDrawing, CrossFadesFromOneEffectToTheNext)
{
    RandomPreviewPicture picture;
    RandomPreviewPicture::Inputs inputs {Duration::seconds(2), false, false, Status::notAsked, false};
    const QImage ripple = render(picture, inputs, {160, 100});
    // Advancing at 2 s starts the fade. It is still going at 2.7 s and over by 3 s, so the
    // rendering at 2.4 s falls within it.
    picture.advance(inputs);
    EXPECT_TRUE(picture.isFading(Duration::milliseconds(2700)));
    inputs.now = Duration::milliseconds(2400);
    const QImage middle = render(picture, inputs, {160, 100});
    inputs.now = Duration::seconds(3);
    EXPECT_FALSE(picture.isFading(inputs.now));
    const QImage fireflies = render(picture, inputs, {160, 100});
    // Mid-fade lies between the two where they differ.
    int between = 0, differs = 0;
    for (int y = 0; y < 100; y += 2)
        for (int x = 0; x < 160; x += 2) {
            const int a = qGray(ripple.pixel(x, y)), b = qGray(fireflies.pixel(x, y)), m = qGray(middle.pixel(x, y));
            // Pixels where the two effects nearly agree can't show a blend, so those within 20
            // grey levels are skipped. The middle must keep more than 3 levels from either end,
            // which neither the old nor the new picture alone would do.
            if (std::abs(a - b) > 20) {
                ++differs;
                between += m > std::min(a, b) + 3 && m < std::max(a, b) - 3;
            }
        }
    // Guards the ratio below against a division by zero and against a verdict drawn from a handful
    // of pixels.
    ASSERT_GT(differs, 20);
    EXPECT_GT(double(between) / differs, 0.8);
    testing::saveRender(middle, QStringLiteral("random_mid_fade"));
}

TEST(RandomPreviewPictureDrawing, TheSignSitsDarkInTheBottomRightCorner)
{
    for (const int width : {80, 160}) {
        RandomPreviewPicture picture;
        RandomPreviewPicture::Inputs inputs {Duration::zero(), true, false, Status::notAsked, false};
        const QSize size(width, width * 5 / 8);
        const QImage plain = render(picture, inputs, size);
        inputs.showsSign = true;
        const QImage signed_ = render(picture, inputs, size);
        // The sign has two sizes, chosen by the picture's width: 12 across and 1 from the edges at
        // 80 wide, 22 across and 5 from the edges at 160.
        const int d = width < 100 ? 12 : 22; // the circle with its padding
        const int outer = width < 100 ? 1 : 5;
        // A 2 by 2 patch just inside the circle's left edge at half its height, where the padding
        // shows and no arrow does. At 160 by 100 it starts at x = 160 - 5 - 22 + 1 = 134 and y =
        // 100 - 5 - 11 - 1 = 83.
        const QRect ring(size.width() - outer - d + 1, size.height() - outer - d / 2 - 1, 2, 2);
        // Black at 0.6 keeps 0.4 of whatever lies under it.
        EXPECT_LT(gray(signed_, ring), 0.45 * gray(plain, ring) + 1) << width;
        // Over a black background the darkening test would pass with no sign drawn, so the plain
        // picture must have some light there.
        EXPECT_GT(gray(plain, ring), 20) << width;
        // White arrows inside.
        int white = 0;
        // Under the circle even a white background comes down to 0.4 * 255 = 102, so a pixel above
        // 200 there has to belong to the arrows.
        for (int y = size.height() - outer - d; y < size.height() - outer; ++y)
            for (int x = size.width() - outer - d; x < size.width() - outer; ++x)
                white += qGray(signed_.pixel(x, y)) > 200;
        EXPECT_GT(white, 3) << width;
        // Only the corner changed.
        EXPECT_EQ(signed_.copy(0, 0, width / 2, size.height()), plain.copy(0, 0, width / 2, size.height()));
        testing::saveRender(signed_, QStringLiteral("random_sign_%1").arg(width));
    }
}

TEST(RandomPreviewPictureDrawing, ASmallPictureStepsButKeepsItsEffectStill)
{
    RandomPreviewPicture picture;
    // The same inputs ask for ticks at 160 wide and not at 80, so it is the width that keeps a
    // small picture's effect still.
    const RandomPreviewPicture::Inputs inputs {Duration::seconds(1), true, false, Status::notAsked, true};
    EXPECT_FALSE(picture.needsTicks(inputs, 80));
    EXPECT_TRUE(picture.needsTicks(inputs, 160));
    picture.advance(inputs);
    // The fade runs on the ticker even for a small one.
    EXPECT_TRUE(picture.needsTicks(inputs, 80));
}

} // namespace
} // namespace quillet
