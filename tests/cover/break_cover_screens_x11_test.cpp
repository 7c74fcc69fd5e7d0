// The cover's windows on a real X server (Xvfb with openbox, two monitors L
// 1920x1080+0+0 and R 1280x800+1920+0): one unmanaged window named "Quillet"
// over each monitor, on top also after other windows come up, clicks let
// through until the cover catches, the keyboard refused while another program
// holds it, and what the screen shows with and without a compositor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "cover/break_cover_screens.h"
#include "cover/break_cover_window.h"
#include "cover/break_cover_words.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_cover_window_system.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/main_schedule.h"
#include "tests/support/below_window.h"
#include "tests/support/display_parent_fixture.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"
#include "tests/support/renders.h"
#include "tests/support/root_image.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

// "bare" or "composited": the child run and what the parent started.
constexpr const char* kChildSwitch = "QUILLET_COVER_X11_CHILD";
// The root's colour and the test window's differ by at least 42 in every channel, so even the
// widest slack used below, 30, can't take one for the other.
const QColor kDesktop(0x33, 0x66, 0x99);
const QColor kBelow(200, 60, 40);
// The root spans both monitors side by side: 1920 + 1280 wide and as tall as the taller one. The
// strip below R belongs to neither monitor.
constexpr int kWidth = 3200;
constexpr int kHeight = 1080;

// Blocks for up to five seconds without running this program's own events. A tool that can't start
// gives an empty string, which the callers' searches for a text then count as no match.
QString tool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString xprop(quintptr window, const char* property)
{
    return tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QLatin1String(property)});
}

QString xwininfo(quintptr window) { return tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}); }

// Viewable means that the window and its ancestors are mapped; it can still be hidden behind
// others. The state lags behind a show, so callers that expect a mapped window poll this through
// becomes().
bool isMapped(quintptr window) { return xwininfo(window).contains(QStringLiteral("Map State: IsViewable")); }

// The root's children as `xwininfo -root -children` lists them, topmost first.
std::vector<quintptr> stackTopFirst()
{
    std::vector<quintptr> out;
    const QStringList lines = tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")})
                                  .split(QLatin1Char('\n'));
    // Turns true at the line that announces the list. Until then lines are passed over, so the
    // root's own entry isn't taken for a child.
    bool children = false;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("children:"))) {
            children = true;
            continue;
        }
        const QString trimmed = line.trimmed();
        // A child's line starts with its id in hex, followed by a space. The first field is cut
        // off there and read in base 16, which accepts the 0x prefix.
        if (children && trimmed.startsWith(QStringLiteral("0x")))
            out.push_back(trimmed.section(QLatin1Char(' '), 0, 0).toULongLong(nullptr, 16));
    }
    return out;
}

QImage rootImage() { return testing::rootImage(kWidth, kHeight); }

// Compares channel by channel: with the default slack a red of 65 still matches 51, and 66 does
// not.
bool near(const QColor& a, const QColor& b, int slack = 14)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack
        && std::abs(a.blue() - b.blue()) <= slack;
}

// The mean colour of a square of the root, so a blur's soft edges do not count.
QColor meanOf(const QImage& image, QPoint centre, int half = 20)
{
    long r = 0, g = 0, b = 0, n = 0;
    // With half at 20 this takes 41 x 41 = 1681 pixels. The centre has to lie at least half pixels
    // inside the image on every side.
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
        for (int x = centre.x() - half; x <= centre.x() + half; ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return QColor(int(r / n), int(g / n), int(b / n));
}

// The child side: real screens, grabber, clock and window system over the display that the parent
// started. Each test runs only in the mode it names and skips itself otherwise.
class CoverOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In the parent's own run the variable is not set, so these tests skip before they touch a
        // display.
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the X11 tests below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // Polled, since the second monitor may reach Qt only after the application has started.
        ASSERT_TRUE(testing::becomes([] { return QGuiApplication::screens().size() == 2; }))
            << QGuiApplication::screens().size() << " screens";
        // xsetroot prints nothing when it succeeds, so any output here is an error message.
        ASSERT_TRUE(tool(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), kDesktop.name()}).isEmpty());

        auto schedule = mainThreadSchedule();
        BreakCoverScreens::Services services;
        services.screens = std::make_shared<QtScreens>();
        services.windowSystem = system;
        services.photographer = std::make_shared<ScreenPhotographer>(
            ScreenPhotographer::Services {std::make_shared<QtScreenGrabber>(), schedule, {}, {}});
        services.clock = std::make_shared<SystemFocusClock>();
        services.schedule = schedule;
        // Asks the display at each call, so the same fixture serves both modes. The display
        // options and the effect callbacks are left unset; these tests play no effect.
        services.hasCompositor = [] { return X11WindowHints().hasCompositor(); };
        cover = std::make_unique<BreakCoverScreens>(services);

        below.show();
        // The window below has to be on screen before any cover goes up, because without a
        // compositor the cover stands on a still of what is there at that moment.
        ASSERT_TRUE(testing::becomes([this] { return below.isVisible() && below.windowHandle()->isExposed(); }));
        testing::runEventsFor(300);
    }

    // Also runs when SetUp skipped or failed, in which case there is no cover yet.
    void TearDown() override
    {
        if (cover)
            cover->removeAll();
    }

    void putUp()
    {
        BreakCoverScreens::Build build;
        build.words = &words;
        // The counters tell which window a key or click reached: a click the cover takes adds to
        // clicks, and one it lets through shows up in below.presses.
        build.wire = [this](BreakCoverWindow& window) {
            window.onEscape = [this] { ++escapes; };
            window.onClick = [this] { ++clicks; };
        };
        cover->putUp(build);
    }

    // Waits for xdotool to end. A program that can't start gives a negative code, so that counts
    // as a failure too.
    bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

    // Coordinates are those of the whole root, so an x of 1920 or more lands on monitor R.
    bool clickAt(int x, int y)
    {
        return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
            QStringLiteral("1")});
    }

    bool oursOnTop()
    {
        const auto stack = stackTopFirst();
        // The comparison below reads the first two entries, so a shorter list has to be turned
        // away first.
        if (stack.size() < 2)
            return false;
        const auto windows = cover->windows();
        // The two covers may stand in either order, since they are on different monitors, but
        // nothing else may be among the top two.
        return std::is_permutation(stack.begin(), stack.begin() + 2,
            std::vector<quintptr> {windows[0]->windowNumber(), windows[1]->windowNumber()}.begin());
    }

    std::shared_ptr<X11CoverWindowSystem> system = std::make_shared<X11CoverWindowSystem>();
    BreakCoverWords words;
    testing::BelowWindow below {kBelow};
    std::unique_ptr<BreakCoverScreens> cover;
    int escapes = 0;
    int clicks = 0;
};

TEST_F(CoverOnDisplay, BareAnUnmanagedWindowNamedQuilletOverEachMonitorThatStaysOnTop)
{
    // The switch holds the mode as its value. A child in the other mode skips this test.
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("bare"))
        GTEST_SKIP();
    putUp();
    const auto windows = cover->windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(windows[1]->geometry(), QRect(1920, 0, 1280, 800));
    // Without a compositor the windows stay unmapped until a layer shows, so levels have to be
    // applied before waiting for them to map.
    cover->applyLevels(BreakCoverTimeline::levels(20), 0.5);
    ASSERT_TRUE(testing::becomes([&] { return isMapped(windows[0]->windowNumber()) && isMapped(windows[1]->windowNumber()); }));
    for (BreakCoverWindow* window : windows) {
        const quintptr id = window->windowNumber();
        // An override-redirect window is not placed, framed or stacked by the window manager, so
        // staying on top is left to the cover itself.
        EXPECT_TRUE(xwininfo(id).contains(QStringLiteral("Override Redirect State: yes")));
        EXPECT_TRUE(xprop(id, "WM_NAME").endsWith(QStringLiteral("\"Quillet\""))) << xprop(id, "WM_NAME").toStdString();
        EXPECT_TRUE(xprop(id, "_NET_WM_NAME").endsWith(QStringLiteral("\"Quillet\"")));
        EXPECT_TRUE(xprop(id, "_NET_WM_WINDOW_TYPE").contains(QStringLiteral("_NET_WM_WINDOW_TYPE_SPLASH")));
        EXPECT_TRUE(xprop(id, "WM_HINTS").contains(QStringLiteral("False"))) << "takes no focus";
    }
    EXPECT_TRUE(testing::becomes([&] { return oursOnTop(); }));

    // A managed window that comes later, and another program's unmanaged one.
    QProcess managed;
    managed.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+200+200"),
                                                  QStringLiteral("a later window")});
    ASSERT_TRUE(managed.waitForStarted(5000));
    testing::OtherXClient other;
    const xcb_window_t theirs = other.mapWindow(100, 100, 400, 300);
    // Gives both newcomers time to come up. Checked straight away, the old order, still with the
    // cover on top, could pass before anything had changed.
    testing::runEventsFor(500);
    EXPECT_TRUE(testing::becomes([&] { return oursOnTop(); })) << "a later window stands above the cover";
    // A restack by the other client itself, without a new window being mapped, has to bring the
    // cover back up too.
    other.raise(theirs);
    testing::runEventsFor(300);
    EXPECT_TRUE(testing::becomes([&] { return oursOnTop(); }));
    managed.kill();
    managed.waitForFinished(5000);
}

TEST_F(CoverOnDisplay, BareNoBlackSheetOverTheDesktopTheWindowsStandOnItsStill)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("bare"))
        GTEST_SKIP();
    putUp();
    const auto windows = cover->windows();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_TRUE(testing::becomes([&] { return cover->stillsSettled(); }));
    // The stills are settled, yet without a visible layer the windows must stay unmapped. The
    // pause gives a wrong mapping time to show.
    testing::runEventsFor(300);
    EXPECT_FALSE(isMapped(windows[0]->windowNumber())) << "mapped with nothing to show";
    const QImage before = rootImage();
    // The first point lies on the test window and the second on bare desktop. Both are taken
    // before the cover maps, to show that the scene is as expected.
    EXPECT_TRUE(near(meanOf(before, QPoint(800, 500)), kBelow));
    EXPECT_TRUE(near(meanOf(before, QPoint(150, 900)), kDesktop));

    // Blur only: the still, blurred, where the desktop was.
    BreakCoverTimeline::Levels levels;
    // Only the blur rises and the tone passed below is 0, so what the root shows comes from the
    // still and not from a tint.
    levels.blur = 1;
    cover->applyLevels(levels, 0);
    ASSERT_TRUE(testing::becomes([&] { return isMapped(windows[0]->windowNumber()) && isMapped(windows[1]->windowNumber()); }));
    testing::runEventsFor(500);
    const QImage shot = rootImage();
    testing::saveRender(shot, QStringLiteral("cover_x11_bare"));
    // One point on each monitor: 2500 is 580 pixels into R, so R's window has to show its own
    // screen's still.
    for (const QPoint at : {QPoint(150, 900), QPoint(2500, 400)})
        EXPECT_TRUE(near(meanOf(shot, at), kDesktop)) << at.x() << ": " << meanOf(shot, at).name().toStdString();
    // More slack than for the desktop, because the blur mixes surrounding colours into the
    // window's area.
    EXPECT_TRUE(near(meanOf(shot, QPoint(800, 500)), kBelow, 30)) << meanOf(shot, QPoint(800, 500)).name().toStdString();
    EXPECT_FALSE(near(meanOf(shot, QPoint(1200, 500)), QColor(0, 0, 0), 20)) << "black where the desktop was";
}

TEST_F(CoverOnDisplay, BareClicksPassUntilTheCoverCatchesAndTheKeyboardCanBeRefused)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("bare"))
        GTEST_SKIP();
    putUp();
    cover->applyLevels(BreakCoverTimeline::levels(20), 0.5);
    const auto windows = cover->windows();
    ASSERT_TRUE(testing::becomes([&] { return isMapped(windows[0]->windowNumber()) && isMapped(windows[1]->windowNumber()); }));
    testing::runEventsFor(300);

    // The cover is mapped and on top here, yet the click has to reach the window below it.
    ASSERT_TRUE(clickAt(800, 500));
    ASSERT_TRUE(testing::becomes([&] { return below.presses == 1; })) << "the cover swallowed a click before catching";
    EXPECT_EQ(clicks, 0);

    for (BreakCoverWindow* window : windows)
        window->setCatching(true);
    // The change of input state has to reach the X server before the property is read and the next
    // click is sent.
    testing::runEventsFor(200);
    EXPECT_TRUE(xprop(windows[0]->windowNumber(), "WM_HINTS").contains(QStringLiteral("True")))
        << "a catching window may take the keyboard";
    ASSERT_TRUE(clickAt(800, 500));
    ASSERT_TRUE(testing::becomes([&] { return clicks == 1; })) << "a catching cover let a click through";
    ASSERT_TRUE(clickAt(2500, 400));
    ASSERT_TRUE(testing::becomes([&] { return clicks == 2; }));
    // Still the one press from before: neither click on the catching cover went through, on either
    // monitor.
    EXPECT_EQ(below.presses, 1);

    BreakCoverWindow* main = cover->mainWindow();
    ASSERT_TRUE(main);
    {
        // The inner scope ends the other client, and its keyboard grab with it, before makeKey is
        // tried again.
        testing::OtherXClient other;
        ASSERT_TRUE(other.holdKeyboard());
        const auto refused = main->makeKey();
        ASSERT_FALSE(refused) << "a grab held elsewhere was reported as ours";
        // The refusal names its cause, and isKey stays false, so a failed attempt doesn't leave
        // the window thinking it holds the keyboard.
        EXPECT_EQ(refused.error(), KeyboardGrabError::alreadyGrabbed);
        EXPECT_FALSE(main->isKey());
    }
    testing::runEventsFor(100);
    ASSERT_TRUE(main->makeKey());
    EXPECT_TRUE(main->isKey());
    // The key is sent to whoever holds the keyboard, so the escape count proves that the second
    // makeKey took effect on the server.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(testing::becomes([&] { return escapes == 1; }));

    for (BreakCoverWindow* window : windows)
        window->setCatching(false);
    // Checked before any events run: ending the catch gives up the keyboard within setCatching
    // itself.
    EXPECT_FALSE(main->isKey());
    testing::runEventsFor(200);
    ASSERT_TRUE(clickAt(800, 500));
    EXPECT_TRUE(testing::becomes([&] { return below.presses == 2; })) << "click-through again after catching";
}

TEST_F(CoverOnDisplay, CompositedTheWindowsAreTranslucentAndClearUntilTheirLayersRise)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("composited"))
        GTEST_SKIP();
    // The compositor starts as a separate program, so it may announce itself only after the child
    // is running.
    ASSERT_TRUE(testing::becomes([] { return X11WindowHints().hasCompositor(); }));
    putUp();
    const auto windows = cover->windows();
    ASSERT_EQ(windows.size(), 2u);
    // No levels have been applied yet. Unlike in the bare mode, the windows map straight from
    // putUp.
    ASSERT_TRUE(testing::becomes([&] { return isMapped(windows[0]->windowNumber()) && isMapped(windows[1]->windowNumber()); }))
        << "a clear window may map at once";
    // Depth 32 leaves room for an alpha channel beside the 24 bits of colour, which the compositor
    // needs to let the desktop through.
    EXPECT_TRUE(xwininfo(windows[0]->windowNumber()).contains(QStringLiteral("Depth: 32")))
        << "not ARGB: " << xwininfo(windows[0]->windowNumber()).toStdString();
    testing::runEventsFor(500);
    // The compositor paints the root its own way: the desktop is what it shows.
    const QImage before = rootImage();
    EXPECT_TRUE(near(meanOf(before, QPoint(800, 500)), kBelow)) << "the clear cover hides the window below";

    BreakCoverTimeline::Levels levels;
    levels.blur = 1;
    cover->applyLevels(levels, 0);
    testing::runEventsFor(800);
    const QImage shot = rootImage();
    testing::saveRender(shot, QStringLiteral("cover_x11_composited"));
    // Compared with the earlier shot rather than with kDesktop, since only that tells what this
    // compositor paints for the root.
    for (const QPoint at : {QPoint(150, 900), QPoint(2500, 400)})
        EXPECT_TRUE(near(meanOf(shot, at), meanOf(before, at))) << meanOf(shot, at).name().toStdString();
    EXPECT_TRUE(near(meanOf(shot, QPoint(800, 500)), kBelow, 30));

    // Faded out, the cover shows the live desktop: a window that moved is seen where it went.
    for (BreakCoverWindow* window : windows)
        window->setFade(0);
    // Moved after the blur's still was taken. A cover that still showed the still would have the
    // window at its old place.
    below.move(1300, 500);
    testing::runEventsFor(800);
    const QImage faded = rootImage();
    EXPECT_TRUE(near(meanOf(faded, QPoint(1600, 700)), kBelow)) << meanOf(faded, QPoint(1600, 700)).name().toStdString();
    // A spot away from the window's new place has to look like the bare desktop in the first shot.
    EXPECT_TRUE(near(meanOf(faded, QPoint(600, 400)), meanOf(before, QPoint(150, 900))));
}

// The parent side: a display of our own with two monitors and openbox, with
// and without a compositor.
class CoverX11 : public testing::DisplayParentTest {
protected:
    // The child is this same test program, run with the switch set and a filter that lets only the
    // display tests through.
    CoverX11() : DisplayParentTest(kChildSwitch, QStringLiteral("CoverOnDisplay.*")) {}

    void SetUp() override
    {
        // Names the programs the tests need, then the screen's size at 24 bits and the monitors.
        // Each monitor gives width/mm x height/mm + x + y, as xrandr's setmonitor takes it.
        startDisplay({"Xvfb", "openbox", "xdotool", "xrandr", "xprop", "xwininfo", "xsetroot", "xmessage", "xcompmgr"},
            QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
            {
                {QStringLiteral("L"), QStringLiteral("1920/500x1080/300+0+0"), QStringLiteral("screen")},
                {QStringLiteral("R"), QStringLiteral("1280/340x800/200+1920+0"), QStringLiteral("none")},
            });
    }
};

// The number matches the three display tests that accept the bare mode, so it has to change along
// with them.
TEST_F(CoverX11, WithoutACompositor) { runChild(QStringLiteral("bare"), 3); }

// Only one display test accepts the composited mode; the three others skip themselves.
TEST_F(CoverX11, WithACompositor) { runChildUnderCompositor(QStringLiteral("composited"), 1); }

} // namespace
} // namespace quillet
