/*
 * Checks how screens are photographed, from the small calculations up to a real X server. The
 * black test and the size rounding are called directly. Whole photograph() calls then run against
 * a fake grabber and a hand-driven schedule, covering results, failures, logging and the hiding of
 * windows. For the real server, one test sets up a private display with known colours and starts
 * this binary again as a child, where the second test takes and inspects the photo.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QDeadlineTimer>
#include <QPalette>
#include <QProcess>
#include <QThread>

#include "effects/screen_photographer.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/main_schedule.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using Failure = ScreenPhotographer::Failure;

// Width and height are in points. The photo is expected in pixels, so 100 by 50 at scale 2 stands
// for 200 by 100.
EffectScreen screenOf(std::uint32_t id, double width, double height, double scale = 1)
{
    EffectScreen screen;
    screen.displayID = id;
    screen.place = OverlayPlace::withPill(width, height);
    screen.scale = scale;
    return screen;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// `blackColumns` of the 40 sampled columns black, the rest grey.
QImage withBlackColumns(int blackColumns)
{
    // At 4000 pixels wide, the 40 samples lie 100 apart and start at 50: x = 50, 150, 250 and so
    // on up to 3950. Only those single columns are painted, so a count of 38 reads as black only
    // if the sampling hits exactly these places. Whole columns are painted, so it doesn't matter
    // which rows are sampled.
    QImage image = filled(4000, 2500, QColor(90, 90, 90));
    for (int y = 0; y < image.height(); ++y)
        for (int column = 0; column < blackColumns; ++column)
            image.setPixel(image.width() / 80 + column * (image.width() / 40), y, qRgb(2, 1, 0));
    return image;
}

TEST(ScreenPhotographerBlackTest, SamplesASparseGridAgainstTheNinetyFivePercentMark)
{
    // 38 of 40 columns: exactly 95 %; 37: 92.5 %.
    EXPECT_TRUE(ScreenPhotographer::isBlack(withBlackColumns(38)));
    // Together with the line above, this pins the limit: 38 / 40 = 0.95 still counts as black, and
    // 37 / 40 = 0.925 does not.
    EXPECT_FALSE(ScreenPhotographer::isBlack(withBlackColumns(37)));
    EXPECT_TRUE(ScreenPhotographer::isBlack(filled(10, 10, Qt::black)));
    // A channel at 3 is no longer black, while the (2, 1, 0) painted by withBlackColumns is.
    EXPECT_FALSE(ScreenPhotographer::isBlack(filled(10, 10, QColor(3, 0, 0))));

    // Under 80 pixels wide every column counts: one grey column in 40 is 2.5 %.
    QImage narrow = filled(40, 40, Qt::black);
    // One grey column leaves 39 of 40 black, or 97.5 %, which is above the mark.
    for (int y = 0; y < 40; ++y)
        narrow.setPixel(0, y, qRgb(200, 200, 200));
    EXPECT_TRUE(ScreenPhotographer::isBlack(narrow));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 40; ++y)
            narrow.setPixel(x, y, qRgb(200, 200, 200));
    EXPECT_FALSE(ScreenPhotographer::isBlack(narrow)) << "3 of 40 columns grey: 92.5 % black";

    // 80 wide: columns 1, 3, 5, ... are sampled; grey even columns are never seen.
    QImage striped = filled(80, 10, Qt::black);
    // Half of the image turns grey, yet it still counts as black, because each grey column falls
    // between two samples.
    for (int x = 0; x < 80; x += 2)
        for (int y = 0; y < 10; ++y)
            striped.setPixel(x, y, qRgb(200, 200, 200));
    EXPECT_TRUE(ScreenPhotographer::isBlack(striped));

    // Only the photo format is ever judged; alpha is not looked at.
    EXPECT_FALSE(ScreenPhotographer::isBlack(filled(10, 10, Qt::black).convertToFormat(QImage::Format_RGB888)));
    // A null image is not black. A missing picture has a failure of its own, emptyPhoto.
    EXPECT_FALSE(ScreenPhotographer::isBlack(QImage()));
    // ARGB32 is judged like RGB32, unlike the RGB888 image above. Fully transparent pixels count
    // by their colour values, which are 0 here.
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    EXPECT_TRUE(ScreenPhotographer::isBlack(clear));
}

TEST(ScreenPhotographerSize, RoundsPointsTimesScaleHalvesAwayFromZero)
{
    EXPECT_EQ(ScreenPhotographer::pixelSize(screenOf(1, 1512, 982, 2)), QSize(3024, 1964));
    // 1512.25 × 2 = 3024.5, which has to become 3025. Rounding halves to the even number would
    // give 3024.
    EXPECT_EQ(ScreenPhotographer::pixelSize(screenOf(1, 1512.25, 982, 2)), QSize(3025, 1964));
    EXPECT_EQ(ScreenPhotographer::pixelSize(screenOf(1, 1920, 1080, 1)), QSize(1920, 1080));
}

// The grabber is shared with the photographer, and own is read through a lambda, so a test can
// change either one after the photographer is built. All three helpers are declared before it
// because its initialiser uses them.
class PhotographerFixture : public ::testing::Test {
protected:
    std::shared_ptr<FakeScreenGrabber> grabber = std::make_shared<FakeScreenGrabber>();
    ManualSchedule manual;
    std::vector<QWidget*> own;

    ScreenPhotographer photographer {{grabber, manual.schedule(), [this] { return own; }, {}}};

    // Takes one photo and returns what the callback received. The outer optional is empty if the
    // callback never ran; the Result inside tells success from a Failure. Tests therefore check
    // result first and *result second.
    std::optional<ScreenPhotographer::Result> shoot(const std::vector<EffectScreen>& screens,
        const std::set<std::uint32_t>& extra = {}, std::function<void()> meanwhile = {})
    {
        std::optional<ScreenPhotographer::Result> result;
        photographer.photograph(screens, extra, std::move(meanwhile),
            [&](ScreenPhotographer::Result r) { result = std::move(r); });
        // Nothing queued on the manual schedule runs by itself. Moving its time on by a second
        // lets the photographer's pending steps finish before the result is read.
        manual.advance(Duration::seconds(1));
        return result;
    }
};

TEST_F(PhotographerFixture, PhotographsEveryScreenAndLogsTheTimes)
{
    grabber->listed = {7, 9};
    grabber->pictures[7] = filled(200, 100, QColor(51, 102, 153));
    grabber->pictures[9] = filled(50, 40, QColor(200, 10, 10));
    int meanwhileRuns = 0;
    LogCapture log;

    const auto result = shoot({screenOf(7, 200, 100), screenOf(9, 50, 40)}, {}, [&] { ++meanwhileRuns; });

    ASSERT_TRUE(result && *result);
    const auto& photos = result->value();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos.at(7).size(), QSize(200, 100));
    EXPECT_EQ(photos.at(7).format(), QImage::Format_RGB32);
    EXPECT_EQ(photos.at(9).pixel(3, 3), qRgb(200, 10, 10));
    // The extra work runs once for the call, not once for each of the two screens.
    EXPECT_EQ(meanwhileRuns, 1);
    const auto lines = log.messages(QStringLiteral("effects"));
    // One line covers both screens. Only its beginning is compared, since the time taken differs
    // from run to run.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Photographed 2 screen(s) in "))) << lines[0].toStdString();
}

TEST_F(PhotographerFixture, AnEmptyRequestStillListsAndReportsNoPhotos)
{
    LogCapture log;
    // Asking for no screens is a success with an empty map: nothing is grabbed, but the summary
    // line is still logged.
    const auto result = shoot({});
    ASSERT_TRUE(result && *result);
    EXPECT_TRUE(result->value().empty());
    EXPECT_EQ(grabber->grabs, 0);
    ASSERT_EQ(log.messages(QStringLiteral("effects")).size(), 1u);
    EXPECT_TRUE(log.messages(QStringLiteral("effects"))[0].startsWith(QStringLiteral("Photographed 0 screen(s)")));
}

TEST_F(PhotographerFixture, FailsWithTheFirstFailingScreensReason)
{
    struct Case {
        const char* name;
        // Spoils one thing in a setup that would otherwise succeed, so the reported reason can
        // only come from that change.
        std::function<void(FakeScreenGrabber&)> arrange;
        Failure expected;
    };
    // The order of the request decides which reason is given: in the fifth case screen 7 has no
    // picture and screen 9 is not listed, and the answer is screen 7's emptyPhoto. A 64 by 40 grab
    // for a 50 by 40 screen has other proportions and is refused, whereas a later test has a 400
    // by 200 grab for 200 by 100 scaled down.
    const std::vector<Case> cases {
        {"unplugged after the request", [](FakeScreenGrabber& g) { g.listed = {7}; }, Failure::screenNotListed},
        {"empty grab", [](FakeScreenGrabber& g) { g.pictures.erase(9); }, Failure::emptyPhoto},
        {"one black screen fails the call", [](FakeScreenGrabber& g) { g.pictures[9] = filled(50, 40, Qt::black); },
            Failure::blackPhoto},
        {"the screen changed between list and grab",
            [](FakeScreenGrabber& g) { g.pictures[9] = filled(64, 40, Qt::red); }, Failure::screenNotListed},
        {"first failing screen wins",
            [](FakeScreenGrabber& g) {
                g.pictures.erase(7);
                g.listed = {7};
            },
            Failure::emptyPhoto},
        {"no screen list", [](FakeScreenGrabber& g) { g.listFails = ScreenListError::unavailable; },
            Failure::screenListFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied over the shared grabber's contents, not swapped in as a new pointer, because the
        // photographer holds on to the same object. This also clears what the case before had
        // spoiled.
        FakeScreenGrabber fresh;
        fresh.listed = {7, 9};
        fresh.pictures[7] = filled(200, 100, Qt::gray);
        fresh.pictures[9] = filled(50, 40, Qt::gray);
        c.arrange(fresh);
        *grabber = fresh;
        LogCapture log;
        const auto result = shoot({screenOf(7, 200, 100), screenOf(9, 50, 40)});
        // A failure must still reach the callback; a missing answer is a different fault from an
        // error.
        ASSERT_TRUE(result);
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error(), c.expected);
        EXPECT_TRUE(log.messages(QStringLiteral("effects")).empty()) << "the photographer logs no failure";
    }
    EXPECT_EQ(ScreenPhotographer::describe(Failure::emptyPhoto), "the photo came back empty");
}

TEST_F(PhotographerFixture, AGrabAtAnotherPixelRatioIsScaledToTheScreensSize)
{
    grabber->listed = {7};
    grabber->pictures[7] = filled(400, 200, Qt::gray);
    // The target is 100 × 2 by 50 × 2, so 200 by 100, and the 400 by 200 grab has to be halved.
    const auto result = shoot({screenOf(7, 100, 50, 2)});
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(result->value().at(7).size(), QSize(200, 100));
}

TEST_F(PhotographerFixture, HidesOurFloatingAndTheCallersWindowsOnlyForTheGrab)
{
    QWidget island;
    island.setProperty(ScreenPhotographer::kLevelProperty, 27);
    island.resize(40, 10);
    island.show();
    QWidget cover;
    cover.resize(40, 10);
    cover.show();
    // Only the island is listed as our own window. The cover is left out, so it should be hidden
    // only when a caller names it.
    own = {&island};
    grabber->listed = {7};
    grabber->pictures[7] = filled(20, 20, Qt::gray);
    std::vector<std::pair<bool, bool>> visibleAtGrab;
    // Looks at both windows at the moment of the grab, as they are visible again by the time the
    // result arrives. Each pair holds the island first and the cover second.
    grabber->onGrab = [&](std::uint32_t) { visibleAtGrab.push_back({island.isVisible(), cover.isVisible()}); };

    auto result = shoot({screenOf(7, 20, 20)});
    ASSERT_TRUE(result && *result);
    ASSERT_EQ(visibleAtGrab.size(), 1u);
    EXPECT_EQ(visibleAtGrab[0], std::make_pair(false, true)) << "a window at the effect level stays in the photo";
    EXPECT_TRUE(island.isVisible()) << "shown again after the photo";

    visibleAtGrab.clear();
    // The caller names its windows by native window id, so the cover is now hidden along with the
    // island, and both must come back.
    result = shoot({screenOf(7, 20, 20)}, {std::uint32_t(cover.winId())});
    ASSERT_TRUE(result && *result);
    ASSERT_EQ(visibleAtGrab.size(), 1u);
    EXPECT_EQ(visibleAtGrab[0], std::make_pair(false, false));
    EXPECT_TRUE(cover.isVisible());
}

TEST(ScreenPhotographerDefaults, OwnWindowsAreTheMarkedOnesAboveTheEffectLevel)
{
    QWidget above;
    above.setProperty(ScreenPhotographer::kLevelProperty, 27);
    above.show();
    QWidget effectLevel;
    // One step below the other window's 27. At 26 a window belongs to the effects and has to stay
    // in the photo.
    effectLevel.setProperty(ScreenPhotographer::kLevelProperty, 26);
    effectLevel.show();
    auto grabber = std::make_shared<FakeScreenGrabber>();
    grabber->listed = {1};
    grabber->pictures[1] = filled(10, 10, Qt::gray);
    // Both flags start at the opposite of the expected value, so the test fails if the grab never
    // happens.
    bool aboveSeen = true;
    bool effectSeen = false;
    grabber->onGrab = [&](std::uint32_t) {
        aboveSeen = above.isVisible();
        effectSeen = effectLevel.isVisible();
    };
    // With no window list given, the photographer has to find our windows by their level property.
    // With no schedule given, the answer has to arrive within the call, since nothing here runs an
    // event loop before done is checked.
    ScreenPhotographer photographer({grabber, {}, {}, {}});
    bool done = false;
    photographer.photograph({screenOf(1, 10, 10)}, {}, {}, [&](ScreenPhotographer::Result r) { done = bool(r); });
    EXPECT_TRUE(done);
    EXPECT_FALSE(aboveSeen);
    EXPECT_TRUE(effectSeen);
    EXPECT_TRUE(above.isVisible());
}

// On a real X server: the root painted a known colour, a pattern window of
// another client, and a floating window of ours that must not be in the photo.
constexpr const char* kChildSwitch = "QUILLET_PHOTOGRAPHER_CHILD";

TEST(ScreenPhotographerOnDisplay, PhotographsTheScreenWithoutOurFloatingWindow)
{
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only inside the X11 test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QScreen* qscreen = QGuiApplication::primaryScreen();
    const std::uint32_t id = QtScreens::displayIdOf(qscreen->name());

    QWidget ours(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ours.setProperty(ScreenPhotographer::kLevelProperty, 27);
    // Without this the widget would not be sure to paint the palette's window colour, and the
    // magenta check would have nothing to find.
    ours.setAutoFillBackground(true);
    QPalette palette = ours.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    ours.setPalette(palette);
    // Covers x from 20 to 119 and y from 20 to 79, so the pixel probed at (60, 50) lies inside it.
    ours.setGeometry(20, 20, 100, 60);
    ours.show();
    // Let the server map and draw it.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds with a 10 ms pause give the server at least 200 ms, while Qt keeps
        // handling the window's events.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }

    // A plain grab shows it, so the photo's lack of it is the photographer's doing.
    ASSERT_EQ(QColor(QtScreenGrabber().grab(id).pixel(60, 50)), QColor(255, 0, 255));

    EffectScreen screen = screenOf(id, qscreen->geometry().width(), qscreen->geometry().height(), 1);
    // The photographer's steps are queued on the main thread here, so the loop below has to
    // process events or the result would never come.
    ScreenPhotographer photographer({std::make_shared<QtScreenGrabber>(), mainThreadSchedule(), {}, {}});
    std::optional<ScreenPhotographer::Result> result;
    photographer.photograph({screen}, {}, {}, [&](ScreenPhotographer::Result r) { result = std::move(r); });
    // Gives up after five seconds, so a lost callback ends in a failed check, not a hanging test.
    QDeadlineTimer deadline(5000);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << ScreenPhotographer::describe(result->error());
    const QImage photo = result->value().at(id);
    testing::saveRender(photo, QStringLiteral("photographer-screen"));
    EXPECT_EQ(photo.size(), qscreen->geometry().size());
    // The other client's pattern window (xsetroot paints the root blue, the
    // parent puts a green window at 300,200) is in; our magenta one is not.
    EXPECT_EQ(QColor(photo.pixel(60, 50)), QColor(0x33, 0x66, 0x99));
    // The green window spans 300 to 499 across and 200 to 349 down, so this point is well inside.
    // It shows that windows of other programs are kept.
    EXPECT_EQ(QColor(photo.pixel(350, 250)), QColor(0, 255, 0));
    EXPECT_TRUE(ours.isVisible());
}

TEST(ScreenPhotographerX11, OnARealXServer)
{
    for (const char* tool : {"Xvfb", "xsetroot", "xmessage"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // The child process carries the switch and must not set up another display and child of its
    // own.
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")}));
    // A window of another client, all green, at a known place.
    QProcess pattern;
    // Points xmessage at the private display; otherwise its window would open on whatever display
    // the test was started from.
    pattern.setProcessEnvironment(display.environment());
    // Text and background share one green and the message is a single space, so no lettering
    // shows. A border width of 0 keeps a frame from adding another colour.
    pattern.start(QStringLiteral("xmessage"),
        {QStringLiteral("-geometry"), QStringLiteral("200x150+300+200"), QStringLiteral("-bg"), QStringLiteral("#00ff00"),
            QStringLiteral("-fg"), QStringLiteral("#00ff00"), QStringLiteral("-bw"), QStringLiteral("0"),
            QStringLiteral(" ")});
    ASSERT_TRUE(pattern.waitForStarted(5000));
    // waitForStarted only tells that the process runs. The window still has to be mapped and drawn
    // before the child takes its photo.
    QThread::msleep(500);

    const auto child = display.runThisBinary(QStringLiteral("ScreenPhotographerOnDisplay.*"), kChildSwitch);
    // Ended before the checks, because a failing ASSERT leaves the function at once.
    pattern.kill();
    pattern.waitForFinished(2000);
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    // A skipped test also ends with exit code 0. The count of one passed test proves that the
    // photo test really ran in the child.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output;
}

} // namespace
} // namespace quillet
