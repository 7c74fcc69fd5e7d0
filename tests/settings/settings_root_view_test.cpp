/*
 * Runs the whole settings window over a rig and checks that the sidebar, the history, the title,
 * the search and the sliding pages stay in step. A window test calls open() first, acts through
 * clicks, keys or the navigation object, and reads the outcome from the controller, the root view
 * and the stored preferences. The last test needs no window and compares the title texts alone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include "settings/settings_root_view.h"
#include "settings/settings_sidebar.h"
#include "settings/settings_texts.h"
#include "settings/settings_window_controller.h"
#include "tests/settings/settings_rig_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using P = SettingsPane;

class SettingsRootViewTest : public ::testing::Test {
protected:
    SettingsRig rig;
    // Declared after the rig and so destroyed before it, since the controller's context points
    // into the rig. The two raw pointers below are borrowed from the controller and are null until
    // open() has run.
    std::unique_ptr<SettingsWindowController> controller;
    QWidget* window = nullptr;
    SettingsRootView* root = nullptr;

    void open()
    {
        controller = std::make_unique<SettingsWindowController>(rig.context());
        controller->show();
        window = controller->window();
        root = &controller->rootView();
        // Shortcuts and focus checks need an active window, not just a visible one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    SettingsNavigation& nav() { return controller->navigation(); }
    SettingsSidebar& sidebar() { return *root->sidebar(); }
    // The row's rectangle is in viewport coordinates, so the click goes to the viewport. A pane
    // that is not listed at the moment, for example one filtered away by a search, has no valid
    // index and fails here.
    void click(P pane)
    {
        const QModelIndex index = sidebar().indexOf(pane);
        ASSERT_TRUE(index.isValid()) << toString(pane);
        QTest::mouseClick(sidebar().viewport(), Qt::LeftButton, {}, sidebar().visualRect(index).center());
    }
    // Reads the model's rows, so headings are included, unlike in listedPanes().
    std::vector<QString> sidebarTexts()
    {
        std::vector<QString> out;
        for (int r = 0; r < sidebar().model()->rowCount(); ++r)
            out.push_back(sidebar().model()->index(r, 0).data().toString());
        return out;
    }
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(window, Qt::Key(k), m); }
};

TEST_F(SettingsRootViewTest, TheSidebarListsGroupedPanesAndAClickOpensOne)
{
    open();
    // Twelve rows: nine panes and the three headings Focus, Look and sound, and Quillet.
    EXPECT_EQ(sidebarTexts(), (std::vector<QString> {"General", "Focus", "Timer Modes", "Smart Pause", "Stats",
                                  "Look and sound", "Notch", "Screen effects", "Sound", "Quillet", "Telemetry", "About"}));
    EXPECT_EQ(sidebar().currentIndex(), sidebar().indexOf(P::general));
    EXPECT_FALSE(root->backButton()->isEnabled());
    EXPECT_FALSE(root->forwardButton()->isEnabled());

    click(P::sound);
    EXPECT_EQ(controller->pane(), P::sound);
    EXPECT_EQ(window->windowTitle(), "Sound");
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "sound");
    EXPECT_TRUE(root->backButton()->isEnabled());
    // The shown pane again, with Ctrl as well: still chosen, nothing recorded.
    QTest::mouseClick(sidebar().viewport(), Qt::LeftButton, Qt::ControlModifier,
        sidebar().visualRect(sidebar().indexOf(P::sound)).center());
    click(P::sound);
    EXPECT_EQ(sidebar().selectionModel()->selectedIndexes().size(), 1);
    // The one entry is General, left by the first click on Sound.
    EXPECT_EQ(nav().history().backStack.size(), 1u);
    // A heading chooses nothing.
    QTest::mouseClick(sidebar().viewport(), Qt::LeftButton, {}, sidebar().visualRect(sidebar().model()->index(1, 0)).center());
    // Row 1, just clicked, is the heading Focus.
    EXPECT_EQ(controller->pane(), P::sound);
}

TEST_F(SettingsRootViewTest, BackAndForwardFollowTheirButtonsKeysAndMouseButtons)
{
    open();
    key(Qt::Key_BracketLeft, Qt::ControlModifier); // nothing behind yet
    EXPECT_EQ(controller->pane(), P::general);
    click(P::notch);
    click(P::about);
    struct Step {
        std::function<void()> act;
        P pane;
        bool back, forward;
    };
    // The history starts with General and Notch behind and About shown. Two steps back reach
    // General; the third step asks for Back again with nothing behind and must change nothing.
    // Each row gives the pane and the state of both buttons after its action.
    const Step steps[] = {
        {[&] { root->backButton()->click(); }, P::notch, true, true},
        {[&] { key(Qt::Key_BracketLeft, Qt::ControlModifier); }, P::general, false, true},
        {[&] { key(Qt::Key_BracketLeft, Qt::ControlModifier); }, P::general, false, true},
        {[&] { key(Qt::Key_BracketRight, Qt::ControlModifier); }, P::notch, true, true},
        {[&] { key(Qt::Key_Right, Qt::AltModifier); }, P::about, true, false},
        {[&] { key(Qt::Key_Left, Qt::AltModifier); }, P::notch, true, true},
        {[&] {
             // The mouse's Back button is tried over the page and its Forward button over the
             // sidebar, as either may lie under the pointer. settle() lets posted events run
             // before the checks.
             QTest::mouseClick(root->page(), Qt::BackButton);
             settle();
         },
            P::general, false, true},
        {[&] {
             QTest::mouseClick(sidebar().viewport(), Qt::ForwardButton);
             settle();
         },
            P::notch, true, true},
        {[&] { root->forwardButton()->click(); }, P::about, true, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        // Adds the step's number, counted from 0, to a failure message.
        SCOPED_TRACE(i++);
        s.act();
        EXPECT_EQ(controller->pane(), s.pane);
        EXPECT_EQ(sidebar().currentIndex(), sidebar().indexOf(s.pane));
        EXPECT_EQ(root->backButton()->isEnabled(), s.back);
        EXPECT_EQ(root->forwardButton()->isEnabled(), s.forward);
    }
}

TEST_F(SettingsRootViewTest, WithNoPaneChosenGeneralShowsAndBackAndForwardAreOff)
{
    open();
    click(P::notch);
    click(P::sound);
    // Going back from Sound to Notch leaves General behind and Sound ahead, so both buttons are on
    // before the choice is cleared.
    root->backButton()->click();
    nav().setPane(std::nullopt);
    EXPECT_EQ(controller->pane(), P::general);
    EXPECT_EQ(window->windowTitle(), "General");
    EXPECT_FALSE(root->backButton()->isEnabled());
    EXPECT_FALSE(root->forwardButton()->isEnabled());
    key(Qt::Key_BracketLeft, Qt::ControlModifier);
    // General is only what the window falls back to; the navigation itself still holds no pane,
    // and the shortcut must not choose one.
    EXPECT_EQ(nav().pane(), std::nullopt);
    click(P::about);
    EXPECT_TRUE(root->backButton()->isEnabled());
}

TEST_F(SettingsRootViewTest, ArrowKeysStepOverHeadings)
{
    open();
    sidebar().setFocus();
    // Down from General passes the heading Focus and lands on Timer Modes, and Up from Telemetry
    // passes Quillet and lands on Sound. Up on General stays there, since no pane is above it.
    const std::pair<int, P> steps[] = {
        {Qt::Key_Down, P::timer},
        {Qt::Key_Up, P::general},
        {Qt::Key_Up, P::general},
        {Qt::Key_End, P::about},
        {Qt::Key_Up, P::telemetry},
        {Qt::Key_Up, P::sound},
        {Qt::Key_Home, P::general},
    };
    for (const auto& [k, pane] : steps) {
        QTest::keyClick(&sidebar(), Qt::Key(k));
        EXPECT_EQ(controller->pane(), pane) << k;
    }
}

TEST_F(SettingsRootViewTest, SearchNarrowsTheListWithoutMovingAndAResultOpensItsPane)
{
    open();
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(root->searchField()->hasFocus());
    // The word is in no pane title, so the search must look through more than the names in the
    // list.
    QTest::keyClicks(root->searchField(), "ripple");
    EXPECT_EQ(sidebar().listedPanes(), std::vector<P> {P::screenEffects});
    // The current pane is filtered away, yet still shown and not recorded.
    EXPECT_EQ(controller->pane(), P::general);
    EXPECT_TRUE(nav().history().backStack.empty());
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "general");

    click(P::screenEffects);
    EXPECT_EQ(controller->pane(), P::screenEffects);
    root->searchField()->clear();
    // The full list again: twelve rows less three headings.
    EXPECT_EQ(sidebar().listedPanes().size(), 9u);
    EXPECT_EQ(sidebar().currentIndex(), sidebar().indexOf(P::screenEffects));

    // There is a pane called Notch, yet this finds nothing, so matching one word of the query is
    // not enough.
    QTest::keyClicks(root->searchField(), "camera notch");
    EXPECT_TRUE(root->noResults()->isVisible());
    EXPECT_FALSE(sidebar().isVisible());
    const auto labels = root->noResults()->findChildren<QLabel*>();
    // Stops the test before the two labels are read by index.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("No Results for “camera notch”"));
    EXPECT_EQ(labels[1]->text(), "Check the spelling or try a new search.");
    root->searchField()->clear();
    EXPECT_TRUE(sidebar().isVisible());
    EXPECT_EQ(controller->pane(), P::screenEffects);

    // From the keyboard: Down leaves the field for the results (choosing the
    // first when the pane shown is not among them), Down again the next one.
    QTest::keyClicks(root->searchField(), "random");
    QTest::keyClick(root->searchField(), Qt::Key_Down);
    EXPECT_TRUE(sidebar().hasFocus());
    // Screen effects is among the results, so the first Down only moves the focus and keeps the
    // pane.
    EXPECT_EQ(controller->pane(), P::screenEffects);
    QTest::keyClick(&sidebar(), Qt::Key_Down);
    EXPECT_EQ(controller->pane(), P::sound);
    // Sound, now shown, does not match this query, so Down chooses the first result instead.
    root->searchField()->setText("about");
    QTest::keyClick(root->searchField(), Qt::Key_Down);
    EXPECT_EQ(controller->pane(), P::about);
}

TEST_F(SettingsRootViewTest, TheReminderModeHidesStatsAndShowsTimerModesInItsPlace)
{
    open();
    // Stats is open when the mode changes, so the window has to replace a pane that is no longer
    // listed.
    click(P::stats);
    rig.setReminder(true);
    EXPECT_EQ(sidebar().listedPanes(), (std::vector<P> {P::general, P::timer, P::smartPause, P::notch,
                                           P::screenEffects, P::sound, P::telemetry, P::about}));
    EXPECT_EQ(controller->pane(), P::timer);
    EXPECT_EQ(window->windowTitle(), "Timer Modes");
    EXPECT_NE(root->page()->findChild<QLabel*>("modeRows"), nullptr);
    // Searching for the hidden pane by name must not bring it back.
    QTest::keyClicks(root->searchField(), "stats");
    EXPECT_EQ(sidebar().listedPanes(), std::vector<P> {P::about});
    root->searchField()->clear();
    rig.setReminder(false);
    // No click was needed: the choice of Stats was kept while Timer Modes stood in for it.
    EXPECT_EQ(controller->pane(), P::stats);
    EXPECT_EQ(window->windowTitle(), "Stats");
}

TEST_F(SettingsRootViewTest, TheTimerPaneBuildsItsRowsAnewEachTimeItShows)
{
    open();
    EXPECT_EQ(root->page()->findChild<QLabel*>("modeRows"), nullptr);
    click(P::timer);
    EXPECT_NE(root->page()->findChild<QLabel*>("modeRows"), nullptr);
    click(P::general);
    click(P::timer);
    // Two visits call the rig's factory twice, so the rows are not kept between visits.
    EXPECT_EQ(rig.modeSettingsMade, 2);
    // The rows of the first visit are gone from the window, or there would be two labels with this
    // name.
    EXPECT_EQ(root->findChildren<QLabel*>("modeRows").size(), 1);
}

TEST_F(SettingsRootViewTest, PickerPagesSlideInUnlessMotionIsReducedAndEscLeavesThem)
{
    open();
    click(P::notch);
    nav().openPicker(EffectPicker::look);
    EXPECT_TRUE(root->isSliding());
    EXPECT_EQ(window->windowTitle(), "Line around the notch");
    EXPECT_TRUE(root->backButton()->isEnabled());
    // Waits for the slide to end, so the position is read at rest and Esc meets a page that has
    // fully come in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->isSliding(); }, 2000));
    EXPECT_EQ(root->page()->pos(), QPoint());
    key(Qt::Key_Escape);
    EXPECT_EQ(nav().picker(), std::nullopt);
    EXPECT_EQ(window->windowTitle(), "Notch");
    // Esc again, while the picker page is still sliding out: on a pane it
    // neither goes back nor closes the window.
    key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->pane(), P::notch);

    // From one page to another: only the page coming in answers Esc.
    click(P::sound);
    nav().openPicker(EffectPicker::screenEffect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->isSliding(); }, 2000));
    nav().openChimes();
    // The next key only tests the right thing while both pages are on screen, so the test stops
    // here if the slide is already over.
    ASSERT_TRUE(root->isSliding());
    key(Qt::Key_Escape);
    // One Esc takes one step, from the chimes back to the picker. Had the outgoing page answered
    // as well, the picker would be closed too.
    EXPECT_EQ(nav().picker(), EffectPicker::screenEffect);
    EXPECT_FALSE(nav().showsChimes());

    rig.setReduceMotion(true);
    click(P::sound);
    nav().openChimes();
    // With reduced motion the new page stands at its final position at once, with no event loop
    // run in between.
    EXPECT_FALSE(root->isSliding());
    EXPECT_EQ(root->page()->pos(), QPoint());
    EXPECT_EQ(window->windowTitle(), "Chime Sound");
    // Pane changes never slide.
    rig.setReduceMotion(false);
    click(P::about);
    EXPECT_FALSE(root->isSliding());
}

TEST_F(SettingsRootViewTest, TheSidebarStartsAt240AndIsHeldBetween220And320)
{
    open();
    QWidget* side = root->splitter()->widget(0);
    EXPECT_EQ(side->width(), SettingsRootView::kSidebarWidth);
    // Asks for sizes outside the limits on purpose: 50 is raised to the minimum, and 600 below is
    // cut to the maximum.
    root->splitter()->setSizes({50, 810});
    EXPECT_EQ(side->width(), SettingsRootView::kSidebarMinimum);
    root->splitter()->setSizes({600, 260});
    EXPECT_EQ(side->width(), SettingsRootView::kSidebarMaximum);
    // A size of zero is how a splitter collapses a child, which the sidebar must not allow.
    root->splitter()->setSizes({0, 860});
    EXPECT_TRUE(side->isVisible());
}

TEST(SettingsTexts, TitleOfEachPlaceInBothModes)
{
    using K = EffectPicker;
    struct Case {
        SettingsPlace place;
        bool reminder;
        QString title;
    };
    // A place is a pane, an optional picker and a flag for the chimes. The flag wins over the
    // picker and the picker over the pane, so Sound with a companion picker and the flag set is
    // still "Chime Sound". The reminder mode rewords just the companion and screen effect pickers
    // here.
    const Case cases[] = {
        {{P::notch, {}, false}, false, "Notch"},
        {{P::telemetry, {}, false}, true, "Telemetry"},
        {{P::notch, K::look, false}, false, "Line around the notch"},
        {{P::notch, K::look, false}, true, "Line around the notch"},
        {{P::notch, K::companion, false}, false, "Companion during a focus"},
        {{P::notch, K::companion, false}, true, "Companion while you work"},
        {{P::screenEffects, K::screenEffect, false}, false, "When a focus ends"},
        {{P::screenEffects, K::screenEffect, false}, true, "When it's break time"},
        {{P::sound, {}, true}, false, "Chime Sound"},
        {{P::sound, K::companion, true}, true, "Chime Sound"},
    };
    // Lives through the whole loop because cases in the reminder mode pass its address; the others
    // pass null, which selects the usual wording.
    const ReminderWords words = reminderWording(true);
    for (const Case& c : cases)
        EXPECT_EQ(SettingsTexts::place(c.place, c.reminder ? &words : nullptr), c.title) << c.title.toStdString();
}

} // namespace
} // namespace quillet
