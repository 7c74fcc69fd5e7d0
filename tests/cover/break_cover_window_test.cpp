// The cover window on the offscreen platform with the window system faked:
// which keys and clicks reach which callback, the swallowed shortcuts, the
// click-through and keyboard rules of catching, and the order of its layers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_window.h"
#include "platform/fake/fake_cover_window_system.h"

namespace quillet {
namespace {

// Gives each test a fresh 400 by 300 window whose callbacks only count. The keyboard reports go
// into a list instead, so that a repeated or wrongly ordered report shows up as well.
class CoverWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<BreakCoverWindow>(QRect(0, 0, 400, 300), system, true);
        window->onEscape = [this] { ++escapes; };
        window->onKey = [this] { ++keys; };
        window->onClick = [this] { ++clicks; };
        window->onKeyboard = [this](bool has) { keyboard.push_back(has); };
    }

    // Declared before the window, so it exists when SetUp() passes it on and the fixture lets go
    // of it only after the window is destroyed.
    std::shared_ptr<FakeCoverWindowSystem> system = std::make_shared<FakeCoverWindowSystem>();
    std::unique_ptr<BreakCoverWindow> window;
    int escapes = 0;
    int keys = 0;
    int clicks = 0;
    std::vector<bool> keyboard;
};

TEST_F(CoverWindow, IsAnUnmanagedTopWindowNamedQuilletThatTakesNoFocusUntilItCatches)
{
    const Qt::WindowFlags flags = window->windowHandle()->flags();
    EXPECT_TRUE(flags & Qt::X11BypassWindowManagerHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillet"));
    EXPECT_EQ(window->geometry(), QRect(0, 0, 400, 300));
    // The input region is emptied before the window is first mapped.
    EXPECT_FALSE(system->takesInput.at(window->windowNumber()));

    window->orderFront();
    window->setCatching(true);
    // Read from the QWindow, where a flag can change in place. QWidget::setWindowFlags() would
    // hide the window, and the visibility check below would fail.
    EXPECT_FALSE(window->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(system->takesInput.at(window->windowNumber()));
    EXPECT_TRUE(window->isVisible()) << "catching does not make the window anew";
    window->setCatching(false);
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(system->takesInput.at(window->windowNumber()));
}

// makeKey() needs three things in turn: catching, a window on screen, and a grab that the window
// system grants. Each is missing once before the call succeeds.
TEST_F(CoverWindow, TakesTheKeyboardOnlyWhileCatchingAndOnScreenAndSaysWhenItGetsAndLosesIt)
{
    EXPECT_FALSE(window->makeKey()) << "not catching";
    window->setCatching(true);
    EXPECT_EQ(window->makeKey().error(), KeyboardGrabError::notViewable);
    // The window refuses by itself here, without asking the window system for a grab.
    EXPECT_EQ(system->grabs, 0);

    window->orderFront();
    // Emptied after orderFront(), so that the list checked below holds only what makeKey() raised.
    // It covers the refused call too: one entry in the end means that a refused grab raises
    // nothing.
    system->raised.clear();
    system->refuseGrab = KeyboardGrabError::alreadyGrabbed;
    const auto refused = window->makeKey();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), KeyboardGrabError::alreadyGrabbed);
    EXPECT_FALSE(window->isKey());
    EXPECT_TRUE(keyboard.empty());

    system->refuseGrab.reset();
    ASSERT_TRUE(window->makeKey());
    EXPECT_TRUE(window->isKey());
    EXPECT_EQ(keyboard, std::vector<bool> {true});
    EXPECT_EQ(system->raised, std::vector<quintptr> {window->windowNumber()}) << "brought to the front";

    // A second grab while it has the keyboard says nothing new.
    ASSERT_TRUE(window->makeKey());
    EXPECT_EQ(keyboard, std::vector<bool> {true});

    // Ending the catching must also give back the grab and report the loss exactly once.
    window->setCatching(false);
    EXPECT_FALSE(window->isKey());
    EXPECT_FALSE(system->grabbed());
    EXPECT_EQ(keyboard, (std::vector<bool> {true, false}));
}

TEST_F(CoverWindow, KeysFromTheGrabReachEscapeOrTheOtherKeys)
{
    window->orderFront();
    window->setCatching(true);
    ASSERT_TRUE(window->makeKey());
    struct Case {
        CoverWindowSystem::KeyPress key;
        int escapes;
        int keys;
    };
    // The first value alone decides: both rows with true count as Escape whatever the second says,
    // and the rows with false count as other keys, even the one whose character is 0.
    const Case cases[] = {
        {{true, false, 0}, 1, 0},
        {{true, true, 0}, 1, 0},
        {{false, true, U'q'}, 0, 1},
        {{false, true, U','}, 0, 1},
        {{false, false, U'a'}, 0, 1},
        {{false, false, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        escapes = keys = 0;
        ASSERT_TRUE(system->type(c.key));
        EXPECT_EQ(escapes, c.escapes) << int(c.key.character);
        EXPECT_EQ(keys, c.keys) << int(c.key.character);
    }
    window->orderOut();
    EXPECT_FALSE(system->type({true, false, 0})) << "the keyboard goes back when the window goes";
}

// makeKey() is not called here, so the keys come as Qt events and not from the grab. They must end
// in the same callbacks, while some shortcuts of the program are kept from it and others still
// work.
TEST_F(CoverWindow, KeysDeliveredByTheToolkitAndTheProgramsShortcuts)
{
    // The program's own shortcuts, as its menus would have them.
    int quits = 0;
    int others = 0;
    QWidget program;
    auto* quit = new QAction(&program);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    program.addAction(quit);
    auto* other = new QAction(&program);
    other->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    other->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(other, &QAction::triggered, [&] { ++others; });
    program.addAction(other);
    // Qt matches a shortcut only while a widget that holds its action is visible. With the program
    // hidden, Ctrl+E would not fire and Ctrl+Q would prove nothing.
    program.show();

    window->orderFront();
    window->setCatching(true);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int escapes;
        int keys;
        int others;
    };
    // Ctrl with Q, W, H or the comma counts as a plain key press on the cover. Ctrl+E goes to the
    // program instead, so it raises others and leaves keys at 0. A modifier pressed alone calls
    // nothing, so starting a shortcut does not count as a key.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 1, 0, 0},
        {Qt::Key_Q, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 0, 1, 0},
        {Qt::Key_W, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_H, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_Comma, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_E, Qt::ControlModifier, 0, 0, 1},
        {Qt::Key_A, Qt::NoModifier, 0, 1, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, 0, 0, 0},
        {Qt::Key_Control, Qt::ControlModifier, 0, 0, 0},
    };
    for (const Case& c : cases) {
        escapes = keys = others = 0;
        // Sends a press and a release, so a count of 1 also shows that the release is not counted.
        QTest::keyClick(window.get(), c.key, c.modifiers);
        EXPECT_EQ(escapes, c.escapes) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(keys, c.keys) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(others, c.others) << QKeySequence(c.key).toString().toStdString();
    }
    // Unlike the other counters, quits is not reset in the loop, so this covers every row.
    EXPECT_EQ(quits, 0) << "Ctrl+Q reached the program through the cover";
}

TEST_F(CoverWindow, ButtonPressesCountAsClicksOnlyWhileCatchingAndAfterTheWindowHandledThem)
{
    window->orderFront();
    // Events sent to the QWindow pass through Qt's own search for the child widget under the
    // pointer. Sent to the cover widget directly, they would skip the layer.
    QWindow* handle = window->windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(50, 50));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0) << "a click-through window heard a click";

    // A layer that takes the press itself (the drawn Esc key) handles it first.
    std::vector<std::string> order;
    class Layer final : public QWidget {
    public:
        explicit Layer(std::vector<std::string>& order) : order_(order) {}

    protected:
        void mousePressEvent(QMouseEvent* event) override
        {
            order_.push_back("layer");
            // An accepted press does not travel on to the parent widget, so the window must hear
            // of the click in some other way than its own mousePressEvent().
            event->accept();
        }

    private:
        std::vector<std::string>& order_;
    };
    window->setWordsView(new Layer(order));
    window->onClick = [&] { order.push_back("click"); };

    window->setCatching(true);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        order.clear();
        QTest::mousePress(handle, button, {}, QPoint(50, 50));
        QCoreApplication::processEvents();
        EXPECT_EQ(order, (std::vector<std::string> {"layer", "click"})) << int(button);
        QTest::mouseRelease(handle, button, {}, QPoint(50, 50));
        QTest::mouseMove(handle, QPoint(80, 80));
        QCoreApplication::processEvents();
        EXPECT_EQ(order.size(), 2u) << "releases and moves are no clicks";
    }
}

TEST_F(CoverWindow, LayersStackBackdropEffectWordsAndFadeTogether)
{
    auto* words = new QWidget;
    auto* backdrop = new BreakCoverBackdrop(LookRgb::bytes(11, 14, 20), false, BreakCoverBlurKind::plain);
    auto* effect = new QWidget;
    // Given in any order, they stack the same way.
    window->setWordsView(words);
    window->setEffectView(effect);
    window->setBackdrop(backdrop);
    // Qt keeps child widgets in stacking order, the last one on top. The window may have other
    // children, so only the three layers are picked out.
    const QObjectList children = window->children();
    std::vector<QObject*> layers;
    for (QObject* child : children)
        if (child == words || child == backdrop || child == effect)
            layers.push_back(child);
    EXPECT_EQ(layers, (std::vector<QObject*> {backdrop, effect, words})) << "bottom to top";
    for (QWidget* layer : {static_cast<QWidget*>(backdrop), effect, words})
        EXPECT_EQ(layer->geometry(), QRect(0, 0, 400, 300));
    // Qt holds back the resize event of a hidden widget until it is shown, so the window goes on
    // screen before the new size is set.
    window->orderFront();
    window->resize(640, 480);
    EXPECT_EQ(words->geometry(), QRect(0, 0, 640, 480));

    window->setEffectLevel(0);
    // isVisibleTo() asks whether the effect would show if the window did, so the result does not
    // depend on the window's own state.
    EXPECT_FALSE(effect->isVisibleTo(window.get())) << "an effect at level 0 shows nothing";
    window->setEffectLevel(1);
    window->setFade(0.5);
    // The backdrop takes the fade as a number, while the other two layers get a graphics effect,
    // which must be gone again at a fade of 1.
    EXPECT_DOUBLE_EQ(backdrop->windowFade(), 0.5);
    EXPECT_TRUE(effect->graphicsEffect()) << "the effect fades with the window";
    EXPECT_TRUE(words->graphicsEffect());
    window->setFade(1);
    EXPECT_FALSE(effect->graphicsEffect()) << "drawn directly again once whole";
    EXPECT_DOUBLE_EQ(backdrop->windowFade(), 1);

    // The effect's view goes back to its surface, hidden and free.
    EXPECT_EQ(window->takeEffectView(), effect);
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_FALSE(effect->isVisible());
    // Without a parent nothing else would delete it; the words and the backdrop are still children
    // and go with the window.
    delete effect;
}

} // namespace
} // namespace quillet
