// The first-run intro on a real X server with openbox: it takes the
// keyboard, steps behind another program's window that takes it (a password
// prompt must never be trapped under the intro) and comes back once that
// window is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include "app/first_run_intro.h"
#include "effects/overlay_window.h"
#include "intro/intro_state.h"
#include "platform/linux/x11_window_stacking.h"
#include "tests/app/app_harness_support.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"
#include "tests/support/root_stack.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

constexpr const char* kChildSwitch = "QUILLET_FIRST_RUN_INTRO_X11_CHILD";

xcb_connection_t* ownConnection()
{
    static xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    return c;
}

// The root's child that holds `window`: the frame a window manager put around it.
xcb_window_t topLevelOf(xcb_window_t window)
{
    xcb_connection_t* c = ownConnection();
    for (int depth = 0; depth < 8; ++depth) {
        auto* reply = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!reply)
            return window;
        const bool top = reply->parent == reply->root;
        const xcb_window_t parent = reply->parent;
        std::free(reply);
        if (top)
            return window;
        window = parent;
    }
    return window;
}

TEST(FirstRunIntroOnDisplay, StepsBehindAnotherProgramsPromptAndComesBack)
{
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only inside the X11 test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    testing::AppHarness::Options options;
    options.mode = BreakMode::breakReminder;
    options.intro = BreakModes::Intro::pending;
    testing::AppHarness app(options);
    FirstRunIntro* intro = nullptr;
    app.model->setIntroMaker([&](AppModel& model, bool onEffects, std::optional<IntroReturn> returning,
                                 std::function<void()> onClose) -> std::unique_ptr<IntroController> {
        FirstRunIntro::Services services;
        services.stacking = std::make_shared<X11WindowStacking>();
        auto made = std::make_unique<FirstRunIntro>(
            model, onEffects, std::move(returning), std::move(onClose), std::move(services));
        intro = made.get();
        return made;
    });
    app.model->modes().start(*app.model);
    app.advance(Duration::milliseconds(4100));
    ASSERT_NE(intro, nullptr);
    const auto settle = [&](const std::function<bool()>& done, int ms = 5000) {
        return testing::becomes([&] {
            app.runDue();
            return done();
        }, ms);
    };
    const auto introId = xcb_window_t(intro->window()->internalWinId());
    ASSERT_TRUE(settle([&] { return testing::inputFocus() == introId; }));
    // The effect played again maps new windows; the intro stays above them.
    app.advance(Duration::seconds(3));
    app.model->effects().stage().stop("test");
    const auto effectsBelow = [&] {
        const auto order = testing::rootStack();
        const auto at = [&](xcb_window_t w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        int effects = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<OverlayWindow*>(window) && window->isVisible()) {
                ++effects;
                if (at(xcb_window_t(window->internalWinId())) > at(introId))
                    return false;
            }
        return effects > 0;
    };
    ASSERT_TRUE(settle([&] { return app.model->effects().stage().hasShow(); }));
    EXPECT_TRUE(settle(effectsBelow));

    // A prompt of another program opens and takes the keyboard.
    auto other = std::make_unique<testing::OtherXClient>();
    const xcb_window_t prompt = other->mapWindow(200, 150, 320, 160, false);
    ASSERT_TRUE(settle([&] {
        return QProcess::execute(QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(prompt)})
            == 0;
    }));
    ASSERT_TRUE(settle([&] { return testing::inputFocus() != introId && !QGuiApplication::focusWindow(); }));
    app.advance(Duration::milliseconds(300));
    ASSERT_TRUE(settle([&] { return intro->isLowered(); }));
    EXPECT_TRUE(app.model->effects().stage().behindWindows());
    const auto order = testing::rootStack();
    const auto at = [&](xcb_window_t w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at(introId), at(topLevelOf(prompt)));

    // Still there a while later: the intro stays behind it.
    app.advance(Duration::seconds(2));
    EXPECT_TRUE(intro->isLowered());

    // Answered and gone: the intro comes back and takes the keyboard again.
    other.reset();
    ASSERT_TRUE(settle([&] {
        app.advance(Duration::milliseconds(500));
        return !intro->isLowered();
    }, 8000));
    EXPECT_FALSE(app.model->effects().stage().behindWindows());
    EXPECT_TRUE(settle([&] { return testing::inputFocus() == introId; }));
}

// The parent side: a display of our own with openbox.
TEST(FirstRunIntroX11, APromptIsNeverTrappedUnderTheIntro)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    for (const char* name : {"Xvfb", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            GTEST_SKIP() << name << " is not installed";
    testing::PrivateDisplay display(QStringLiteral("1280x800x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child
        = display.runThisBinary(QStringLiteral("FirstRunIntroOnDisplay.*"), kChildSwitch, QStringLiteral("1"));
    EXPECT_TRUE(child.passed(1)) << "exit " << child.exitCode << ": " << child.output.toStdString();
}

} // namespace
} // namespace quillet
