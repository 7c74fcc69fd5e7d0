// The notch effect window on a real X server with openbox, without and
// with a compositor: no window manager frames it, it sits directly below
// the island's panel over other programs' windows, clicks on it reach the
// window below, only what it draws shows, and it is gone with the light.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "notch/island_effect_layer.h"
#include "notch/island_panel.h"
#include "notch/island_state.h"
#include "notch/notch_effect_view.h"
#include "notch/notch_effect_window.h"
#include "notch/notch_frame_clock.h"
#include "platform/linux/x11_window_hints.h"
#include "tests/notch/notch_light_support.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::lineAt;

using testing::becomes;

// The window manager's first steps on a loaded machine can take seconds.
constexpr int kManagerLimitMs = 20000;

constexpr const char* kChildSwitch = "QUILLET_NOTCH_WINDOW_X11_CHILD";
const QColor kGround(40, 90, 220);
// A pill at the top centre of the 1280 x 800 screen.
const NotchGeometry kPill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 640, 0};

// Another program's ordinary window under the island, counting where it was
// clicked. Smaller than the screen: openbox lifts a bare screen-sized window
// into its full-screen layer.
class Ground final : public QWidget {
public:
    Ground() : QWidget(nullptr, Qt::FramelessWindowHint) { setGeometry(40, 0, 1200, 600); }
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->globalPosition().toPoint()); }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kGround); }
};

// The server's view of the stack, over a connection of the test's own.
class Stack {
public:
    Stack() : c_(xcb_connect(nullptr, nullptr)), root_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root) {}
    ~Stack() { xcb_disconnect(c_); }

    // The child of the root that holds `w`: its frame, or itself.
    xcb_window_t topLevel(xcb_window_t w)
    {
        for (;;) {
            auto* reply = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!reply)
                return 0;
            const xcb_window_t parent = reply->parent;
            std::free(reply);
            if (parent == root_ || parent == XCB_WINDOW_NONE)
                return w;
            w = parent;
        }
    }
    // 0 at the bottom.
    int place(const QWidget& window)
    {
        const xcb_window_t top = topLevel(xcb_window_t(window.winId()));
        auto* reply = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        int at = -1;
        const xcb_window_t* children = xcb_query_tree_children(reply);
        for (int i = 0; i < xcb_query_tree_children_length(reply); ++i)
            if (children[i] == top)
                at = i;
        std::free(reply);
        return at;
    }
    bool isDirectlyBelow(const QWidget& window, const QWidget& sibling)
    {
        return place(window) >= 0 && place(window) + 1 == place(sibling);
    }
    bool isFramed(const QWidget& window)
    {
        return topLevel(xcb_window_t(window.winId())) != xcb_window_t(window.winId());
    }
    QImage image(const QRect& r)
    {
        auto* reply = xcb_get_image_reply(c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(r.x()), std::int16_t(r.y()),
                std::uint16_t(r.width()), std::uint16_t(r.height()), ~0u),
            nullptr);
        QImage out;
        if (reply) {
            out = QImage(xcb_get_image_data(reply), r.width(), r.height(), QImage::Format_RGB32).copy();
            std::free(reply);
        }
        return out;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
};

QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(NotchEffectWindowOnDisplay, LetsClicksThroughAndShowsOnlyItsDrawings)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("1"))
        GTEST_SKIP() << "runs only inside the X11 test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Stack stack;
    auto hints = std::make_shared<X11WindowHints>();
    ASSERT_FALSE(hints->hasCompositor());

    Ground ground;
    ground.show();
    ASSERT_TRUE(becomes([&] { return stack.isFramed(ground); }, kManagerLimitMs));

    IslandState state(kPill, TimerDisplay::Ears::normal);
    const double closed = state.closedWidth();
    IslandPanel panel({640 - closed / 2, -30, closed, 30}, hints);
    panel.followOutline(&state);
    panel.show();
    ASSERT_TRUE(becomes([&] { return stack.isFramed(panel); }, kManagerLimitMs))
        << "the window manager takes the panel on";

    NotchEffectWindow effect(kPill, hints);
    IslandEffectLayer::Sources sources;
    sources.light = [] { return lineAt(OutlineLook::ruby, 0.6); };
    effect.setContent(new IslandEffectLayer(state, std::move(sources)));
    effect.orderBelow(&panel);
    ASSERT_TRUE(becomes([&] { return effect.isVisible() && stack.isDirectlyBelow(effect, panel); }));
    EXPECT_GT(stack.place(effect), stack.place(ground));

    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(effect.winId())});
    EXPECT_TRUE(info.contains(QStringLiteral("Override Redirect State: yes"))) << info.toStdString();
    EXPECT_FALSE(stack.isFramed(effect));

    // Only the line shows: everywhere else in its frame, beside the panel,
    // the window below shows through, never black.
    ASSERT_TRUE(effect.isShapedToDrawing());
    const QRect frame = effect.geometry();
    const QRegion drawn = effect.drawnRegion().translated(frame.topLeft());
    const QRegion beside = QRegion(frame) - QRegion(panel.geometry());
    ASSERT_FALSE((drawn & beside).isEmpty());
    int lineRed = 0;
    int ground_ = 0;
    int other = 0;
    QImage shot;
    ASSERT_TRUE(becomes([&] {
        shot = stack.image(frame);
        lineRed = ground_ = other = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint at = frame.topLeft() + QPoint(x, y);
                if (!beside.contains(at))
                    continue;
                const QColor pixel = shot.pixelColor(x, y);
                if (drawn.contains(at))
                    lineRed += pixel.red() > pixel.blue() + 25 ? 1 : 0;
                else if (pixel == kGround)
                    ++ground_;
                else
                    ++other;
            }
        return lineRed > 0 && other == 0;
    })) << lineRed << " red line pixels, " << ground_ << " ground, " << other << " else beside the line";
    EXPECT_GT(ground_, frame.width() * frame.height() / 2);

    // Clicks on the line and on the clear part both reach the window below.
    QPoint onLine;
    for (int y = 0; y < shot.height() && onLine.isNull(); ++y)
        for (int x = 0; x < shot.width() && onLine.isNull(); ++x) {
            const QPoint at = frame.topLeft() + QPoint(x, y);
            const QColor pixel = shot.pixelColor(x, y);
            if (drawn.contains(at) && !panel.geometry().contains(at) && pixel.red() > pixel.blue() + 25)
                onLine = at;
        }
    ASSERT_FALSE(onLine.isNull()) << "no red pixel of the line away from the panel";
    const QPoint clear = frame.topLeft() + QPoint(20, frame.height() - 20);
    for (const QPoint& at : {onLine, clear})
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                          QStringLiteral("click"), QStringLiteral("1")}),
            0);
    ASSERT_TRUE(becomes([&] { return ground.presses.size() == 2; })) << ground.presses.size() << " presses";
    EXPECT_EQ(ground.presses[0], onLine);
    EXPECT_EQ(ground.presses[1], clear);
    // Clicked, the window below came to the front of its own kind only.
    EXPECT_TRUE(becomes([&] { return stack.isDirectlyBelow(effect, panel); }));
    EXPECT_GT(stack.place(effect), stack.place(ground));

    // The panel shown again gets a new frame; the effect window follows it.
    panel.hide();
    panel.show();
    EXPECT_TRUE(
        becomes([&] { return stack.isFramed(panel) && stack.isDirectlyBelow(effect, panel); }, kManagerLimitMs));
    EXPECT_GT(stack.place(effect), stack.place(ground));
}

TEST(NotchEffectWindowOnDisplay, WithACompositorFadesAwayWithTheLight)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("composited"))
        GTEST_SKIP() << "runs only inside the X11 test below";
    Stack stack;
    auto hints = std::make_shared<X11WindowHints>();
    ASSERT_TRUE(becomes([&] { return hints->hasCompositor(); }, kManagerLimitMs));

    Ground ground;
    ground.show();
    ASSERT_TRUE(becomes([&] { return stack.isFramed(ground); }, kManagerLimitMs));
    IslandState state(kPill, TimerDisplay::Ears::normal);
    const double closed = state.closedWidth();
    IslandPanel panel({640 - closed / 2, -30, closed, 30}, hints);
    panel.followOutline(&state);
    panel.show();
    ASSERT_TRUE(becomes([&] { return stack.isFramed(panel); }, kManagerLimitMs));

    NotchFrameClock clock;
    std::optional<NotchLight> light = lineAt(OutlineLook::ruby, 0.6);
    NotchEffectWindow effect(kPill, hints);
    IslandEffectLayer::Sources sources;
    sources.light = [&] { return light; };
    sources.clock = &clock;
    auto* layer = new IslandEffectLayer(state, std::move(sources));
    effect.setContent(layer);
    effect.orderBelow(&panel);
    ASSERT_TRUE(becomes([&] { return effect.isVisible() && stack.isDirectlyBelow(effect, panel); }));
    EXPECT_FALSE(effect.isShapedToDrawing()) << "a compositor shows the clear parts clear";

    // Faded in on the clock (a root grab under a compositor does not show
    // the blended result, so the view's own state is read).
    NotchEffectView* view = layer->effectView();
    ASSERT_TRUE(becomes([&] { return view->opacity() == 1; }));
    EXPECT_FALSE(effect.drawnRegion().isEmpty());
    const QRect frame = effect.geometry();
    EXPECT_TRUE(clock.isArmed()) << "the pulse runs";

    // Clicks on the clear part reach the window below.
    const QPoint clear = frame.topLeft() + QPoint(20, frame.height() - 20);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(clear.x()), QString::number(clear.y()),
                      QStringLiteral("click"), QStringLiteral("1")}),
        0);
    ASSERT_TRUE(becomes([&] { return ground.presses.size() == 1; }));

    // Another program goes full screen and takes the focus: it covers both,
    // and the effect window stays directly under the panel.
    QWidget other;
    other.showFullScreen();
    other.activateWindow();
    ASSERT_TRUE(becomes([&] { return stack.isFramed(other) && stack.place(other) > stack.place(panel); },
        kManagerLimitMs));
    EXPECT_TRUE(becomes([&] { return stack.isDirectlyBelow(effect, panel); }));
    other.hide();

    // The light goes off: the line fades and nothing keeps ticking.
    light.reset();
    layer->refresh();
    EXPECT_TRUE(becomes([&] { return view->opacity() == 0; }));
    EXPECT_TRUE(effect.drawnRegion().isEmpty());
    EXPECT_TRUE(becomes([&] { return !clock.isArmed(); })) << "nothing ticks for a faded line";
}

TEST(NotchEffectWindowX11, OnARealXServerWithOpenbox)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();

    testing::PrivateDisplay display(QStringLiteral("1280x800x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("NotchEffectWindowOnDisplay.*"), kChildSwitch);
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output;
}

TEST(NotchEffectWindowX11, UnderACompositor)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xcompmgr"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();

    testing::PrivateDisplay display(QStringLiteral("1280x800x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    QProcess compositor;
    compositor.setProcessEnvironment(display.environment());
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted());
    const auto child =
        display.runThisBinary(QStringLiteral("NotchEffectWindowOnDisplay.*"), kChildSwitch, QStringLiteral("composited"));
    compositor.kill();
    compositor.waitForFinished();
    EXPECT_TRUE(child.passed(1)) << child.output.toStdString();
}

} // namespace
} // namespace quillet
