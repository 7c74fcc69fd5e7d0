#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/linux/ewmh_fullscreen_watch.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using Change = FullScreenWatch::Change;

// Runs the event loop until `done` holds or a generous limit passes.
template <class Predicate>
bool waitFor(Predicate done)
{
    QDeadlineTimer limit(10000);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Another program's windows on the test display, made and driven over a
// connection of the test's own, as a pager or a window's own client would.
class OtherClient {
public:
    explicit OtherClient(const QByteArray& display)
    {
        c_ = xcb_connect(display.constData(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(c_); }

    bool ok() const { return !xcb_connection_has_error(c_); }

    // `pid`: written as _NET_WM_PID when given.
    // Opens a window and waits until the window manager manages it.
    xcb_window_t open(const char* title, std::optional<std::uint32_t> pid = std::nullopt);

private:
    xcb_window_t create(const char* title, std::optional<std::uint32_t> pid)
    {
        const xcb_window_t window = xcb_generate_id(c_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, 50, 50, 200, 150, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
            std::uint32_t(std::strlen(title)), title);
        if (pid)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                &*pid);
        xcb_map_window(c_, window);
        xcb_flush(c_);
        return window;
    }

public:

    void setFullScreen(xcb_window_t window, bool on)
    {
        send(window, atom("_NET_WM_STATE"), {on ? 1u : 0u, atom("_NET_WM_STATE_FULLSCREEN"), 0, 1, 0});
    }
    // As a pager asks for it, which the window manager always obeys.
    void activate(xcb_window_t window) { send(window, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0}); }

    // The window manager took the window on.
    bool isManaged(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(c_,
            xcb_get_property(c_, 0, root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024), nullptr);
        bool found = false;
        if (reply) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            found = std::find(ids, ids + xcb_get_property_value_length(reply) / 4, window)
                != ids + xcb_get_property_value_length(reply) / 4;
        }
        std::free(reply);
        return found;
    }

    xcb_window_t activeWindow()
    {
        auto* reply = xcb_get_property_reply(c_,
            xcb_get_property(c_, 0, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t out = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            out = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return out;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t out = reply ? reply->atom : 0;
        std::free(reply);
        return out;
    }
    void send(xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
};

xcb_window_t OtherClient::open(const char* title, std::optional<std::uint32_t> pid)
{
    const xcb_window_t window = create(title, pid);
    waitFor([&] { return isManaged(window); });

    return window;
}


class EwmhFullScreenWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        display_ = std::make_unique<testing::PrivateDisplay>(QStringLiteral("800x600x24"));
        ASSERT_TRUE(display_->isUp());
    }

    std::unique_ptr<EwmhFullScreenWatch> makeWatch(bool primary = false)
    {
        auto watch = std::make_unique<EwmhFullScreenWatch>(display_->name(), [primary] {
            return std::vector<EwmhFullScreenWatch::Monitor> {{"screen", QRect(0, 0, 800, 600), primary}};
        });
        watch->setOnChange([this](Change change) { changes_.push_back(change); });
        return watch;
    }

    bool seen(Change change)
    {
        return std::find(changes_.begin(), changes_.end(), change) != changes_.end();
    }

    static std::optional<int> typeOf(EwmhFullScreenWatch& watch, const char* identifier)
    {
        const auto list = watch.displaySpaces();
        if (!list || list->size() != 1 || (*list)[0]["Display Identifier"] != identifier)
            return std::nullopt;
        return (*list)[0]["Current Space"]["type"].get<int>();
    }

    std::unique_ptr<testing::PrivateDisplay> display_;
    std::vector<Change> changes_;
};

TEST_F(EwmhFullScreenWatchTest, WithoutAWindowManagerItIsUnavailableForGood)
{
    auto watch = makeWatch();
    EXPECT_FALSE(watch->isAvailable());
    // Decided once: a window manager that comes later is not noticed.
    ASSERT_TRUE(display_->startWindowManager());
    EXPECT_FALSE(watch->isAvailable());
}

TEST_F(EwmhFullScreenWatchTest, FollowsTheActiveWindowInAndOutOfFullScreen)
{
    ASSERT_TRUE(display_->startWindowManager());
    auto watch = makeWatch();
    ASSERT_TRUE(watch->isAvailable());
    OtherClient other(display_->name());
    ASSERT_TRUE(other.ok());

    const xcb_window_t video = other.open("video");
    other.activate(video);
    ASSERT_TRUE(waitFor([&] { return other.activeWindow() == video && seen(Change::activeWindow); }));
    EXPECT_EQ(typeOf(*watch, "screen"), FullScreenWatch::kOrdinaryType);

    // Full screen without any change of desktop or active window.
    changes_.clear();
    other.setFullScreen(video, true);
    ASSERT_TRUE(waitFor([&] { return seen(Change::windowState); }));
    EXPECT_FALSE(seen(Change::activeWindow));
    ASSERT_TRUE(waitFor([&] { return typeOf(*watch, "screen") == FullScreenWatch::kFullScreenType; }));

    // Another window in front: the display no longer shows the full-screen one.
    const xcb_window_t editor = other.open("editor");
    other.activate(editor);
    ASSERT_TRUE(waitFor([&] { return other.activeWindow() == editor; }));
    ASSERT_TRUE(waitFor([&] { return typeOf(*watch, "screen") == FullScreenWatch::kOrdinaryType; }));

    // Back to it, and out of full screen again.
    changes_.clear();
    other.activate(video);
    ASSERT_TRUE(waitFor([&] { return other.activeWindow() == video && seen(Change::activeWindow); }));
    ASSERT_TRUE(waitFor([&] { return typeOf(*watch, "screen") == FullScreenWatch::kFullScreenType; }));
    // The watch may still be taking up the window it follows when the state
    // changes (the active-window change seen above can be an earlier one of
    // the window manager's): then its own active-window change comes after
    // the clear, and either way a change is told that makes a reader look again.
    changes_.clear();
    other.setFullScreen(video, false);
    ASSERT_TRUE(waitFor([&] { return seen(Change::windowState) || seen(Change::activeWindow); }));
    ASSERT_TRUE(waitFor([&] { return typeOf(*watch, "screen") == FullScreenWatch::kOrdinaryType; }));
}

TEST_F(EwmhFullScreenWatchTest, OurOwnFullScreenWindowDoesNotCountAndTheMainDisplayIsNamedSo)
{
    ASSERT_TRUE(display_->startWindowManager());
    auto watch = makeWatch(/*primary=*/true);
    ASSERT_TRUE(watch->isAvailable());
    OtherClient other(display_->name());

    const xcb_window_t ours = other.open("ours", std::uint32_t(::getpid()));
    other.activate(ours);
    ASSERT_TRUE(waitFor([&] { return other.activeWindow() == ours; }));
    other.setFullScreen(ours, true);
    ASSERT_TRUE(waitFor([&] { return seen(Change::windowState); }));
    // Nothing else is over the display: our own window is looked through.
    EXPECT_EQ(typeOf(*watch, "Main"), FullScreenWatch::kOrdinaryType);
}

constexpr const char* kChildSwitch = "QUILLET_EWMH_WATCH_CHILD";

// Runs in a child process on the test's display with Qt on X11 (the parent
// below starts it): the displays are Qt's own screens.
TEST(EwmhFullScreenWatchOnQtScreens, NamesTheMainScreenAndFindsAWindowCoveringIt)
{
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only inside the test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EwmhFullScreenWatch watch;
    ASSERT_TRUE(watch.isAvailable());
    OtherClient other(qgetenv("DISPLAY"));
    const xcb_window_t video = other.open("video");
    other.activate(video);
    other.setFullScreen(video, true);
    auto mainType = [&watch]() -> std::optional<int> {
        const auto list = watch.displaySpaces();
        if (!list || list->size() != 1 || (*list)[0]["Display Identifier"] != "Main")
            return std::nullopt;
        return (*list)[0]["Current Space"]["type"].get<int>();
    };
    EXPECT_TRUE(waitFor([&] { return mainType() == FullScreenWatch::kFullScreenType; }))
        << watch.displaySpaces().value_or(nlohmann::json()).dump();
}

TEST_F(EwmhFullScreenWatchTest, QtsScreensAreTheDisplays)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    ASSERT_TRUE(display_->startWindowManager());
    const auto child = display_->runThisBinary(QStringLiteral("EwmhFullScreenWatchOnQtScreens.*"), kChildSwitch);
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output;
}

} // namespace
} // namespace quillet
