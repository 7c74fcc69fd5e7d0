/*
 * Runs the effects page inside a real IntroView and checks what it shows, says to accessibility
 * and reports back. Rig hands the view callbacks that read and change a small stand-alone Program.
 * A click on a tile goes out through the pick action, changes the Program, and comes back as its
 * changed signal, upon which the page reads the chosen effect again and moves the border. Try it,
 * Done and the usage notice are counted in the rig. Layout, colours and tile pictures are judged
 * from geometry and rendered pixels.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <set>

#include "core/intro_effects_grid.h"
#include "intro/intro_capsule_button.h"
#include "intro/intro_effects_page.h"
#include "intro/intro_effects_page_pick.h"
#include "intro/intro_effects_page_tile.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "intro/welcome_switch.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using S = ScreenEffect;
using AfterFocus = std::optional<std::optional<ScreenEffect>>;

// The program as the page sees it: the chosen effect and the telemetry.
class Program : public QObject {
    Q_OBJECT
public:
    // Two levels of optional hold three cases: an empty outer one means effects off, an empty
    // inner one means random, and a value in both is a fixed effect. The inner type is spelled out
    // to make the level plain.
    AfterFocus afterFocus = std::optional<ScreenEffect>(S::snowfall);
    bool noticeDue = true;
    int noticesShown = 0;

    void change(AfterFocus value)
    {
        // Stored before the signal goes out, because changed carries no value and listeners read
        // the new one back through the environment's callbacks.
        afterFocus = value;
        emit changed();
    }
signals:
    void changed();
};

// Everything a view talks to, with records of what it asked for. The callbacks capture this, so
// declare the rig before the view: it is then destroyed after it.
struct Rig {
    ManualSchedule schedule;
    FakeAnnouncer announcer;
    Program program;
    IntroState state {IntroStep::effects, true};
    std::vector<S> picks;
    std::vector<S> tries;
    int dones = 0;

    IntroEnvironment environment(bool dark = false, DisplayOptions options = {})
    {
        IntroEnvironment env;
        env.clock = schedule.clock();
        env.schedule = schedule.schedule();
        env.announcer = &announcer;
        env.dark = dark;
        env.options = options;
        // Focus and break minutes, which the header test expects to read as text.
        env.times = {50, 10};
        // These are functions rather than values, so the page gets the state of the moment
        // whenever it asks.
        env.effectsPage.afterFocusEffect = [this] { return program.afterFocus; };
        env.effectsPage.usageNoticeDue = [this] { return program.noticeDue; };
        env.effectsPage.noticeShown = [this] { ++program.noticesShown; };
        // The receiver is the context of the connection, so Qt drops it when the receiver is
        // destroyed and a later change cannot call into a page that is gone.
        env.effectsPage.watch = [this](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&program, &Program::changed, receiver, std::move(changed));
        };
        return env;
    }

    std::unique_ptr<IntroView> view(const IntroEnvironment& env, QSize size = {760, 532})
    {
        IntroActions a;
        // As the app's command does: the preferences change, the page follows.
        a.pick = [this](S e) {
            picks.push_back(e);
            // The signal is delivered directly, so the border has already moved when the click
            // that caused it returns.
            program.change(std::optional<ScreenEffect>(e));
        };
        a.tryIt = [this](S e) { tries.push_back(e); };
        a.done = [this] { ++dones; };
        auto v = std::make_unique<IntroView>(state, a, env);
        v->resize(size);
        // Tests built on this helper start with a visible view; the one on when the notice counts
        // builds its own for that reason.
        v->show();
        return v;
    }
};

// Null when the view has no page or one of another class, so tests assert on the result before
// using it.
IntroEffectsPage* pageOf(IntroView& view) { return qobject_cast<IntroEffectsPage*>(view.page()); }

// Lists the indices of the tiles with a border. Along the way it expects the selected state told
// to accessibility to agree with the border on each tile, so any test that calls it checks both.
std::vector<int> bordered(IntroEffectsPage& page)
{
    std::vector<int> out;
    for (int i = 0; i < page.tiles().size(); ++i) {
        IntroEffectsPageTile* tile = page.tiles()[i];
        if (tile->borderWidth() > 0)
            out.push_back(i);
        const bool selected = QAccessible::queryAccessibleInterface(tile->pick())->state().selected;
        EXPECT_EQ(selected, tile->borderWidth() > 0) << i;
    }
    return out;
}

// Mean of one channel over `area`.
double meanRed(const QImage& image, const QRect& area)
{
    double sum = 0;
    // QRect's bottom and right are inclusive, top + height − 1, hence the <= in both loops; a
    // height of 8 gives eight rows.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += image.pixelColor(x, y).redF() * 255;
    return sum / (area.width() * area.height());
}

TEST(IntroEffectsPage, TenTilesInTheTablesOrderWhateverIsChosen)
{
    const std::vector<S> order {S::snowfall, S::cloudyFog, S::fireflies, S::rainOnGlass, S::wildfire, S::codeRain,
        S::realRipple, S::drawnRipple, S::lighthouse, S::redAlert};
    const std::vector<QString> titles {"Snowfall", "Cloudy fog", "Fireflies", "Rain on glass", "Wildfire", "Code rain",
        "Real ripple", "Drawn ripple", "Lighthouse", "Red alert"};
    // A fixed effect far down the table, then random, then effects off: the choice must not move
    // its tile to the front.
    for (const AfterFocus chosen :
        {AfterFocus(std::optional<S>(S::lighthouse)), AfterFocus(std::optional<S>()), AfterFocus()}) {
        Rig rig;
        rig.program.afterFocus = chosen;
        auto view = rig.view(rig.environment());
        IntroEffectsPage* page = pageOf(*view);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->tiles().size(), 10);
        for (int i = 0; i < 10; ++i) {
            IntroEffectsPageTile* tile = page->tiles()[i];
            EXPECT_EQ(tile->effect(), order[i]);
            EXPECT_EQ(tile->pick()->accessibleName(), titles[i]);
            EXPECT_EQ(tile->tryButton()->text(), "Try it");
            EXPECT_EQ(tile->tryButton()->accessibleName(), "Try " + titles[i]);
        }
        // Two columns: the left tiles share an x, rows go down.
        EXPECT_EQ(page->tiles()[0]->x(), page->tiles()[8]->x());
        EXPECT_LT(page->tiles()[0]->x(), page->tiles()[1]->x());
        EXPECT_EQ(page->tiles()[0]->y(), page->tiles()[1]->y());
        EXPECT_LT(page->tiles()[0]->y(), page->tiles()[2]->y());
    }
}

TEST(IntroEffectsPage, TheBorderFollowsTheChosenEffect)
{
    Rig rig;
    auto view = rig.view(rig.environment());
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    EXPECT_EQ(bordered(*page), std::vector<int> {0});

    // Picking lighthouse: the command changes the preferences, the border moves
    // from row 1 left to row 5 left.
    QTest::mouseClick(page->tiles()[8]->pick(), Qt::LeftButton, {}, QPoint(200, 24));
    // Tile 8 is the ninth entry of the table, lighthouse. The pick is recorded once, and the
    // border below has moved through the Program, not by the click alone.
    EXPECT_EQ(rig.picks, std::vector<S> {S::lighthouse});
    EXPECT_EQ(bordered(*page), std::vector<int> {8});

    // Random and off have no single tile to mark, so no border may stay behind from lighthouse.
    rig.program.change(std::optional<S>());
    EXPECT_TRUE(bordered(*page).empty()) << "random";
    rig.program.change(AfterFocus());
    EXPECT_TRUE(bordered(*page).empty()) << "effects off";
}

TEST(IntroEffectsPage, TileFillsAreWhiteOnDarkAndBlackOnLight)
{
    struct Case {
        bool dark;
        double chosen;
        double plain;
    };
    // The light alphas are 0.6 times the dark ones: 0.22 becomes 0.132 and 0.07 becomes 0.042.
    for (const Case c : {Case {true, 0.22, 0.07}, Case {false, 0.132, 0.042}}) {
        Rig rig;
        auto view = rig.view(rig.environment(c.dark));
        IntroEffectsPage* page = pageOf(*view);
        ASSERT_TRUE(page);
        EXPECT_NEAR(page->tiles()[0]->fill().alphaF(), c.chosen, 1e-3);
        EXPECT_NEAR(page->tiles()[1]->fill().alphaF(), c.plain, 1e-3);
        EXPECT_EQ(page->tiles()[1]->fill().red(), c.dark ? 255 : 0);

        // Drawn on mid grey: the unchosen card's padding shows the veil, the
        // chosen card adds its 2 px border at the edge.
        IntroEffectsPageTile* plain = page->tiles()[1];
        const QImage image = testing::renderWidget(*plain, QColor(128, 128, 128));
        // Columns 3 and 4, just inside where a 2 px border would end, over eight rows around the
        // middle.
        const QRect padding(3, image.height() / 2 - 4, 2, 8);
        // Blends the veil over grey 128: white at 0.07 gives 128 + 127 × 0.07, about 137; black at
        // 0.042 gives 128 − 128 × 0.042, about 123.
        const double expected = 128 + (c.dark ? 127 : -128) * c.plain;
        EXPECT_NEAR(meanRed(image, padding), expected, 2);
        const QImage chosen = testing::renderWidget(*page->tiles()[0], QColor(128, 128, 128));
        const double edge = meanRed(chosen, QRect(0, chosen.height() / 2 - 4, 2, 8));
        // Wide as it is, the tolerance still tells a border from the bare veil, which would give
        // about 156 on dark and 111 on light.
        EXPECT_NEAR(edge, c.dark ? 255 : 0, 40);
    }
}

TEST(IntroEffectsPage, HeaderRepeatsTheMinutes)
{
    Rig rig;
    auto view = rig.view(rig.environment());
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->header()->text(), "Pick your effect");
    EXPECT_EQ(page->times()->text(), "50 min focus, 10 min break");
    // The background is the light ground colour that the backdrop test expects.
    testing::saveRender(testing::renderWidget(*view, QColor(243, 242, 253)), "intro-effects-page");
    // The page speaks no summary of its own.
    EXPECT_TRUE(rig.announcer.spoken.isEmpty());
}

TEST(IntroEffectsPage, TryItTriesThatEffectWithoutChoosingIt)
{
    Rig rig;
    auto view = rig.view(rig.environment());
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    // Tiles 2 and 9 are fireflies and red alert. The button sits on a tile that can itself be
    // picked, so the empty picks below show that its click does not reach the pick as well.
    page->tiles()[2]->tryButton()->click();
    page->tiles()[9]->tryButton()->click();
    EXPECT_EQ(rig.tries, (std::vector<S> {S::fireflies, S::redAlert}));
    EXPECT_TRUE(rig.picks.empty());
    EXPECT_EQ(bordered(*page), std::vector<int> {0});
}

TEST(IntroEffectsPage, TheLoginSwitchIsTheIntrosChoice)
{
    Rig rig;
    auto view = rig.view(rig.environment());
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    WelcomeSwitch* login = page->loginSwitch();
    EXPECT_EQ(login->accessibleName(), "Open at login");
    EXPECT_TRUE(login->isChecked());
    QTest::mouseClick(login, Qt::LeftButton);
    // The switch and the state follow each other: a click writes to the state, and a change of the
    // state below turns the switch back on.
    EXPECT_FALSE(rig.state.openAtLogin());
    rig.state.setOpenAtLogin(true);
    EXPECT_TRUE(login->isChecked());
}

TEST(IntroEffectsPage, DoneAndReturnFinish)
{
    Rig rig;
    auto view = rig.view(rig.environment());
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    // Done takes the place of the view's own continue button on this page.
    EXPECT_FALSE(view->continueButton()->isVisible());
    EXPECT_EQ(page->doneButton()->text(), "Done");
    page->doneButton()->click();
    EXPECT_EQ(rig.dones, 1);
    // Sent to the view itself, so Return has to reach Done without the button having the focus.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(rig.dones, 2);
    // Also from a focused "Try it", which leaves Return alone.
    page->tiles()[3]->tryButton()->setFocus();
    QTest::keyClick(page->tiles()[3]->tryButton(), Qt::Key_Return);
    EXPECT_EQ(rig.dones, 3);
    EXPECT_TRUE(rig.tries.empty());
}

TEST(IntroEffectsPage, TheUsageNoticeShowsOnlyWhileDueAndCountsOnce)
{
    {
        Rig rig;
        rig.program.noticeDue = false;
        auto view = rig.view(rig.environment());
        IntroEffectsPage* page = pageOf(*view);
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->notice()->isVisible());
        EXPECT_EQ(rig.program.noticesShown, 0);
        // The "Done" row is the last thing on the page.
        for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Hidden children are skipped, as a hidden notice may still have a geometry. Geometry
            // is relative to the parent, so direct children alone can be compared with the button.
            if (w->isVisible()) {
                EXPECT_LE(w->geometry().bottom(), page->doneButton()->geometry().bottom());
            }
        }
    }
    Rig rig;
    auto view = rig.view(rig.environment());
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->notice()->isVisible());
    EXPECT_EQ(page->notice()->text(),
        "Quillet collects anonymous usage data, like which effects you use, to get better. Turn it off any time in "
        "Settings › Telemetry.");
    EXPECT_GT(page->notice()->geometry().top(), page->doneButton()->geometry().bottom());
    // The notice was counted when the view was shown; further changes while it is still due must
    // leave the count at 1.
    rig.program.change(std::optional<S>(S::wildfire));
    rig.program.change(std::optional<S>(S::codeRain));
    EXPECT_EQ(rig.program.noticesShown, 1);

    // The switch goes off in the settings: the row goes.
    rig.program.noticeDue = false;
    // The effect stays code rain, so the signal brings nothing new but the notice, which the page
    // has to ask about again.
    rig.program.change(std::optional<S>(S::codeRain));
    EXPECT_FALSE(page->notice()->isVisible());
}

TEST(IntroEffectsPage, TheNoticeCountsOnlyOnceItCanBeSeen)
{
    Rig rig;
    IntroActions none;
    // Built by hand because the rig's helper shows the view at once, and the count has to be read
    // before that.
    IntroView view(rig.state, none, rig.environment());
    view.resize(760, 532);
    EXPECT_EQ(rig.program.noticesShown, 0);
    view.show();
    EXPECT_EQ(rig.program.noticesShown, 1);
    // Hiding and showing again is not a second notice.
    view.hide();
    view.show();
    EXPECT_EQ(rig.program.noticesShown, 1);
}

TEST(IntroEffectsPage, ReduceMotionShowsTheStillPreviews)
{
    // Both values are tried, so a preview that ignored the option would fail one of them.
    for (const bool reduce : {false, true}) {
        Rig rig;
        DisplayOptions options;
        options.reduceMotion = reduce;
        auto view = rig.view(rig.environment(true, options));
        IntroEffectsPage* page = pageOf(*view);
        ASSERT_TRUE(page);
        for (IntroEffectsPageTile* tile : page->tiles())
            EXPECT_EQ(tile->pick()->showsStill(), reduce);
    }
}

TEST(IntroEffectsPage, TilePicturesAreDrawnOncePerRatioAndShowAPicture)
{
    // The counter is shared by the whole process and other tests may have raised it, so the
    // difference is what counts.
    const int before = IntroEffectsPagePick::tilePicturesDrawn();
    const QImage a = IntroEffectsPagePick::tilePicture(S::fireflies, 3);
    const QImage b = IntroEffectsPagePick::tilePicture(S::fireflies, 3);
    EXPECT_EQ(IntroEffectsPagePick::tilePicturesDrawn(), before + 1);
    // Equal cache keys mean that both images share the same pixel data, so the second call
    // returned the stored picture and not an equal new one.
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    // The tile is 76 × 48 points, so a ratio of 3 gives 228 × 144 pixels and the ratio of 1 below
    // gives the bare size.
    EXPECT_EQ(a.size(), QSize(228, 144));
    // The miniature desktop and the effect over it: not one flat colour.
    std::set<QRgb> colours;
    for (int y = 0; y < a.height(); y += 6)
        for (int x = 0; x < a.width(); x += 6)
            colours.insert(a.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
    EXPECT_EQ(IntroEffectsPagePick::tilePicture(S::fireflies, 1).size(), QSize(76, 48));
}

TEST(IntroEffectsPage, ComesOnlyOnceTheWindowHasGrown)
{
    Rig rig;
    // Set before the view is built, so that its first look at the state already finds the window
    // growing.
    rig.state.setGrowing(true);
    auto view = rig.view(rig.environment());
    EXPECT_EQ(view->page(), nullptr);
    // The page has to appear as a direct result of this call, since no event loop runs before it
    // is looked up.
    rig.state.setGrowing(false);
    EXPECT_TRUE(pageOf(*view));
}

TEST(IntroEffectsPage, OnASmallScreenTheTilesScrollAndDoneStaysInView)
{
    Rig rig;
    auto view = rig.view(rig.environment(), {420, 300});
    IntroEffectsPage* page = pageOf(*view);
    ASSERT_TRUE(page);
    // Lets pending layout work run first; the scroll range and the button's place are read right
    // after.
    QTest::qWait(0);
    EXPECT_GT(page->scrollArea()->verticalScrollBar()->maximum(), 0);
    // Mapped into the view's coordinates, as the button's own geometry is relative to its parent
    // and could not be held against the view's rect.
    const QRect done(page->doneButton()->mapTo(view.get(), QPoint(0, 0)), page->doneButton()->size());
    EXPECT_TRUE(view->rect().contains(done)) << done.x() << "," << done.y();
}

} // namespace
} // namespace quillet

#include "intro_effects_page_test.moc"
