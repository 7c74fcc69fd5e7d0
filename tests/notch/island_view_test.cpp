/*
 * Drives a real island widget offscreen and checks what it shows, where it draws, which commands
 * its buttons send and when it redraws. A fixture owns a manual clock shared by the focus engine
 * and the redraw schedule, so time passes only when a test advances it. The view reads its inputs
 * through callbacks into the fixture's members; a test changes a member or the island state,
 * refreshes or finishes the animations, then inspects the widget or a grabbed image. Callbacks
 * going the other way only record commands, menu requests and companion painting. Later tests
 * count scheduled redraws and painted regions to keep a ticking second cheap.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/manual_clock.h"
#include "notch/breadcrumb.h"
#include "notch/breadcrumb_ask_view.h"
#include "notch/breadcrumb_show_view.h"
#include "notch/island_view.h"
#include "notch/round_bars.h"
#include "notch/symbol_button.h"
#include "notch/text_styles.h"
#include "notch/timer_controls.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_input_idle.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

NotchGeometry notch200x32() { return {NotchGeometry::Kind::notch, {200, 32}, 500, 1080}; }
NotchGeometry pill() { return {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 500, 1080}; }

// Large enough for the biggest card opened here, 500 by 236. The island is centred in the view, so
// x = 350 is its middle in the pixel checks, whatever centreX the geometry has.
const QSize kViewSize(700, 260);

class IslandViewTest : public ::testing::Test {
protected:
    IslandViewTest()
    {
        Breadcrumb::Services s;
        s.clock = clock;
        s.input = std::make_shared<FakeInputIdle>();
        s.enabled = [] { return true; };
        s.quiet = [] { return false; };
        s.announcer = std::make_shared<FakeAnnouncer>();
        // Callbacks the breadcrumb schedules are dropped, so nothing happens to it by timeout; the
        // tests move it on with handle(), setText() and save().
        s.schedule = [](Duration, Duration, std::function<void()>) {};
        crumb = std::make_unique<Breadcrumb>(std::move(s));
    }

    // Can be called again within a test to start over with another geometry. The engine, clock,
    // breadcrumb, options and recorded calls are kept, so a test resets those it needs fresh.
    void build(const NotchGeometry& geometry = notch200x32(), TimerDisplay::Ears ears = TimerDisplay::Ears::normal)
    {
        // The old view refers to the old state, so it has to go before that state is replaced.
        view.reset();
        state = std::make_unique<IslandState>(geometry, ears);
        IslandView::Sources sources;
        // Returns the member itself, not a copy, so the view follows later commands and even a new
        // engine assigned to the same member. The other sources read their members at each call
        // too, which is why changing `options` or `hidesEars` needs only a refresh.
        sources.engine = [this]() -> const FocusEngine& { return engine; };
        sources.dayProgress = [this] { return day; };
        sources.panelLook = [this] { return look; };
        sources.pillHiding = [this] { return hiding; };
        sources.displayOptions = [this] { return options; };
        sources.companion = [this] { return companion; };
        sources.hidesEars = [this] { return hidesEars; };
        sources.breadcrumb = crumb.get();
        sources.paintCompanion = [this](QPainter& p, Companion, const QColor& tone, const QRectF& box, bool live) {
            companionLive.push_back(live);
            p.fillRect(box, tone);
        };
        // Counts the request, then passes it on to the manual schedule, so the redraw still runs
        // when `redraws` is advanced.
        sources.schedule = [this, inner = redraws.schedule()](Duration d, Duration t, std::function<void()> a) {
            ++armed;
            inner(d, t, std::move(a));
        };
        IslandActions actions;
        // Commands are only recorded, not carried out: a click on pause leaves the engine running.
        actions.perform = [this](const AppCommand& c) { performed.push_back(c.kind); };
        actions.showMenu = [this] { ++menus; };
        view = std::make_unique<IslandView>(*state, std::move(sources), std::move(actions));
        view->resize(kViewSize);
        view->show();
        view->finishAnimations();
    }

    // A refused command fails the test at once, but the assertion returns only from this helper;
    // the calling test goes on.
    void command(FocusCommand c) { ASSERT_TRUE(engine.handle(c).hasValue()); }

    // The focus has run out and is held for the user.
    void finishFocus()
    {
        command(FocusCommand::start);
        // The standard plan's focus lasts 25 minutes, so this lands exactly on its end. The engine
        // notices only when advance() is called, and the events it returns are dropped here.
        clock->advance(Duration::minutes(25));
        engine.advance();
    }

    // Sets content, size, flag and openness itself, as no window controller is there to do it. The
    // size comes from the geometry for that content, for example 440 by 160 for the timer and 500
    // by 236 for the ask card.
    void open(IslandContent content = IslandContent::timer)
    {
        state->setContent(content);
        state->setOpenSize(state->geometry().openSize(content));
        state->setIsOpen(true);
        state->setOpenness(1);
        view->finishAnimations();
    }

    void refresh()
    {
        view->refresh();
        view->finishAnimations();
    }

    // The view as it would sit on a grey desktop, saved for a look by eye.
    QImage render(const std::string& name)
    {
        // The returned image keeps its transparency, so tests can tell undrawn pixels (alpha 0)
        // from black ones. The grey backing goes only into the saved copy.
        const QImage island = view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage onDesk(island.size(), QImage::Format_ARGB32_Premultiplied);
        onDesk.fill(QColor(120, 124, 130));
        // The painter is a temporary, so it has finished with the image before the image is saved.
        QPainter(&onDesk).drawImage(0, 0, island);
        QString file = QString::fromStdString(name);
        // Case names hold spaces and commas; each run of such characters becomes one underscore,
        // as in "paused_with_contrast".
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        testing::saveRender(onDesk, QStringLiteral("island_") + file);
        return island;
    }

    // A real click where the user would press: to the widget under the point.
    void clickAt(QPointF point)
    {
        // childAt() skips hidden children, so a click on the place of a hidden button reaches the
        // view or whatever is visible there.
        QWidget* target = view->childAt(point.toPoint());
        if (!target)
            target = view.get();
        const QPointF local = target->mapFrom(view.get(), point);
        const QPointF global = view->mapToGlobal(point);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    QPointF centreOf(QWidget* child) const
    {
        return QPointF(child->mapTo(view.get(), child->rect().center()));
    }

    // Declared before the engine and the redraw schedule because their initialisers take it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine {clock, FocusPlan::standard()};
    // The view's redraws run here, over the engine's clock; `armed` counts them.
    ManualSchedule redraws {clock};
    int armed = 0;
    DayProgress day {3, 8};
    PanelLook look = PanelLook::black;
    PillHiding hiding = PillHiding::show;
    DisplayOptions options;
    std::optional<Companion> companion;
    bool hidesEars = false;
    // Members are destroyed in reverse order, so the view goes first, then the state and the
    // breadcrumb it points to. Keep the view declared after both.
    std::unique_ptr<Breadcrumb> crumb;
    std::unique_ptr<IslandState> state;
    std::unique_ptr<IslandView> view;
    std::vector<AppCommand::Kind> performed;
    std::vector<bool> companionLive;
    int menus = 0;
};

TEST_F(IslandViewTest, ClosedEarsFollowTheTimer)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::string_view symbol;
        QString endMark; // empty: the display's time
        double endOpacity;
    };
    // The cases are stages of one session, not independent rows: each setup continues from the
    // engine, options and companion the previous one left. Focus is started and paused without
    // moving the clock, so after resuming, a full 25 minutes are needed to reach "focus done".
    const std::vector<Case> cases = {
        {"ready", [] {}, "timer", QStringLiteral("3/8"), 1},
        {"focus", [&] { command(FocusCommand::start); }, "briefcase", {}, 1},
        {"paused", [&] { command(FocusCommand::pause); }, "pause.fill", {}, 0.6},
        {"paused with contrast", [&] { options.increaseContrast = true; }, "pause.fill", {}, 0.85},
        {"paused with a companion", [&] { options = {}; companion = Companion::tea; }, "pause.fill", {}, 0.6},
        {"focus done", [&] { command(FocusCommand::resume); companion.reset(); clock->advance(Duration::minutes(25)); engine.advance(); },
            "checkmark", QStringLiteral("00:00"), 1},
        {"short break", [&] { command(FocusCommand::start); }, "cup.and.heat.waves", {}, 1},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        refresh();
        const TimerDisplay& d = view->display();
        EXPECT_EQ(view->leftEarSymbol(), c.symbol);
        EXPECT_FALSE(view->leftEarShowsCompanion());
        EXPECT_EQ(view->endMarkText(), c.endMark.isEmpty() ? d.time : c.endMark);
        EXPECT_DOUBLE_EQ(view->endMarkOpacity(), c.endOpacity);

        QWidget* row = view->closedRowElement();
        EXPECT_EQ(IslandView::accessibleText(row, false), QStringLiteral("Quillet"));
        // A running phase adds the time left to its label and the ready state adds the day's
        // rounds (3 of 8 from `day`); other looks are read as the label alone.
        QString value = d.label;
        if (d.look == TimerDisplay::Look::running)
            value += QStringLiteral(", ") + d.spokenTime;
        else if (d.look == TimerDisplay::Look::ready)
            value += QStringLiteral(", 3 of 8 rounds today");
        EXPECT_EQ(IslandView::accessibleText(row, true), value);

        const QImage image = render(std::string("closed_") + c.name);
        EXPECT_EQ(image.size(), kViewSize);
        // The camera gap between the ears is plain black; beside the island
        // nothing is drawn.
        EXPECT_EQ(image.pixel(350, 16), qRgba(0, 0, 0, 255));
        // The 200 wide camera gap spans x = 250 to 450, so (260, 28) is near its lower left
        // corner. The transparent checks below lie left of the closed island, which starts near x
        // = 199, and under its 32 high body.
        EXPECT_EQ(image.pixel(350 - 90, 28), qRgba(0, 0, 0, 255));
        EXPECT_EQ(qAlpha(image.pixel(100, 16)), 0);
        EXPECT_EQ(qAlpha(image.pixel(350, 50)), 0);
        // Something lit is drawn in each ear.
        const auto lit = [&](const QRectF& r) {
            for (int x = int(r.left()); x < int(r.right()); ++x)
                for (int y = int(r.top()); y < int(r.bottom()); ++y)
                    if (qGray(image.pixel(x, y)) > 80)
                        return true;
            return false;
        };
        EXPECT_TRUE(lit(view->leftEarRect()));
        EXPECT_TRUE(lit(view->endMarkRect()));
    }
}

TEST_F(IslandViewTest, EarAreasOfANotchAndAPill)
{
    build(notch200x32(), TimerDisplay::Ears::normal);
    EXPECT_NEAR(view->sideWidth(), 46, 1e-9);
    EXPECT_NEAR(view->contentInset(), 0.45 * 32 + 20, 1e-9);
    // The row is the notch plus both sides: 200 + 2 * 46 = 292, so it reaches 146 either way from
    // x = 350. The ears keep 8 from its ends, at 212 and 488.
    EXPECT_NEAR(view->closedRowRect().width(), 292, 1e-9);
    EXPECT_NEAR(view->leftEarRect().left(), 350 - 146 + 8, 1e-9);
    EXPECT_NEAR(view->endMarkRect().right(), 350 + 146 - 8, 1.0);
    EXPECT_EQ(view->earsOpacity(), 1);

    build(notch200x32(), TimerDisplay::Ears::none);
    EXPECT_NEAR(view->sideWidth(), 0, 1e-9);
    EXPECT_NEAR(view->closedRowRect().width(), 200, 1e-9); // nothing beside the camera
    // The focus started here keeps running through the rebuild below, so the pill is checked with
    // a running timer.
    command(FocusCommand::start);
    refresh();
    EXPECT_EQ(view->earsOpacity(), 1);
    hidesEars = true;
    refresh();
    EXPECT_EQ(view->earsOpacity(), 0);
    render("closed_hidden_ears");

    // A pill shows its ears whatever the display says; it hides them only
    // while the drawings hide them.
    hidesEars = false;
    build(pill(), TimerDisplay::Ears::none);
    EXPECT_EQ(view->earsOpacity(), 1);
    // The added 1 leaves room for rounding; the two marks must otherwise stay at least the pill's
    // spacing apart.
    EXPECT_LT(view->leftEarRect().right() + IslandView::kPillSpacing, view->endMarkRect().left() + 1);
    const QImage image = render("pill_focus");
    EXPECT_EQ(image.pixel(350, 2), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(350, 40)), 0);
    hidesEars = true;
    refresh();
    EXPECT_EQ(view->earsOpacity(), 0);
}

TEST_F(IslandViewTest, CompanionTakesTheLeftEarWhileAPhaseRuns)
{
    companion = Companion::tea;
    build();
    EXPECT_FALSE(view->leftEarShowsCompanion()); // ready: the timer symbol
    command(FocusCommand::start);
    refresh();
    EXPECT_TRUE(view->leftEarShowsCompanion());
    EXPECT_TRUE(view->leftEarSymbol().empty());
    // Drops what earlier paints recorded, so the flag checked next comes from the grab in
    // render().
    companionLive.clear();
    render("closed_companion");
    ASSERT_FALSE(companionLive.empty());
    EXPECT_TRUE(companionLive.back());
    EXPECT_FALSE(view->companionIsLive() && hidesEars);
    // Once the ears are hidden the companion stops being live, even though the phase still runs.
    hidesEars = true;
    refresh();
    EXPECT_FALSE(view->companionIsLive());
}

TEST_F(IslandViewTest, OpenPanelCrossFadesAndTakesClicksOnlyWhenShown)
{
    build();
    command(FocusCommand::start);
    refresh();
    QWidget* panel = view->openPanel();
    EXPECT_FALSE(panel->isVisible());

    // Closed: the place of the pause button is the black island, not a button.
    const QPointF pauseAt = centreOf(view->controls()->primaryButton());
    clickAt(pauseAt);
    EXPECT_TRUE(performed.empty());

    open();
    EXPECT_TRUE(view->showsOpenPanel());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(view->closedRowElement()->isVisible());
    // The panel hangs from the top edge, 440 wide and centred: x from 130 to 570. The transparent
    // pixel checked at x = 120 is therefore just outside it.
    EXPECT_EQ(view->openPanelRect(), QRectF(350 - 220, 0, 440, 160));
    ASSERT_TRUE(view->roundBars()->isVisible());
    EXPECT_EQ(view->roundBars()->fill(), QColor::fromRgbF(195 / 255.0f, 175 / 255.0f, 254 / 255.0f));
    EXPECT_EQ(IslandView::accessibleText(view->timeElement(), false), view->display().label);
    EXPECT_EQ(IslandView::accessibleText(view->timeElement(), true), view->display().spokenTime);

    // The content starts below the notch and stays within the insets.
    const QRect controls(view->controls()->mapTo(view.get(), QPoint()), view->controls()->size());
    EXPECT_GE(controls.top(), 32);
    EXPECT_LE(controls.right(), 350 + 220 - view->contentInset() + 1);
    const QImage image = render("open_focus");
    EXPECT_EQ(image.size(), kViewSize);
    EXPECT_EQ(image.pixel(350, 1), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(120, 100)), 0);

    clickAt(centreOf(view->controls()->primaryButton()));
    clickAt(centreOf(view->controls()->skipButton()));
    clickAt(centreOf(view->moreButton()));
    // The main button sends pause because a focus is running. The More button goes through
    // showMenu, so it leaves no command in this list.
    EXPECT_EQ(performed, (std::vector<AppCommand::Kind> {AppCommand::Kind::pause, AppCommand::Kind::skip}));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(view->moreButton()->toolTip(), QStringLiteral("More"));
    EXPECT_EQ(view->moreButton()->symbol(), "ellipsis.circle");

    // Closing fades the panel out and gives the ears back.
    state->setIsOpen(false);
    state->setOpenness(0);
    view->finishAnimations();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(view->closedRowElement()->isVisible());
}

TEST_F(IslandViewTest, CrossFadeTimings)
{
    build();
    // Only the flag is set and the animations are not finished, so the checks see the first moment
    // of the fade: the panel is already visible but still fully transparent.
    state->setIsOpen(true);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->openPanel()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // Right after opening, the panel still waits out its delay.
    EXPECT_EQ(effect->opacity(), 0);
    EXPECT_TRUE(view->openPanel()->isVisible());
    view->finishAnimations();
    EXPECT_EQ(effect->opacity(), 1);
}

TEST_F(IslandViewTest, NoteCardsReplaceThePanel)
{
    build();
    SessionRecord round;
    round.round = 1;
    round.goal = Duration::minutes(25);
    round.focused = Duration::minutes(25);
    round.ending = PhaseEnding::completed;
    finishFocus();
    // The events are built by hand because finishFocus() drops those from the engine. The
    // breadcrumb needs the ended focus together with the record of its round before it asks for a
    // note.
    crumb->handle({FocusEvent::phaseEnded(FocusPhase::focus, PhaseEnding::completed), FocusEvent::sessionRecorded(round)},
        engine);
    ASSERT_TRUE(crumb->askedRound());

    // Closed, nothing shows even though the content says ask.
    state->setContent(IslandContent::ask);
    refresh();
    EXPECT_EQ(view->askView(), nullptr);

    open(IslandContent::ask);
    ASSERT_NE(view->askView(), nullptr);
    EXPECT_FALSE(view->showsOpenPanel());
    EXPECT_FALSE(view->openPanel()->isVisible());
    // The card fills the open size below the notch: 500 by 236 less 32 at the top, centred on x =
    // 350.
    EXPECT_EQ(view->askView()->geometry(), QRect(350 - 250, 32, 500, 236 - 32));
    EXPECT_EQ(view->askView()->side(), view->contentInset());
    render("open_ask");

    // The ask card's Skip goes to the island's performer.
    clickAt(centreOf(view->askView()->skipButton()));
    // The skip was only recorded, so the breadcrumb still holds its question and the note can be
    // saved below.
    EXPECT_EQ(performed, (std::vector<AppCommand::Kind> {AppCommand::Kind::skipBreadcrumb}));

    // A note saved, its break over, the next focus starts: shown back.
    crumb->setText(QStringLiteral("<b>fix</b> the <img src=\"file:///etc/hostname\"> parser"));
    crumb->save();
    command(FocusCommand::start); // the break
    clock->advance(Duration::minutes(5));
    // Here the engine's own events are passed on. The advance runs before handle() starts, so the
    // breadcrumb sees the engine after the break has ended.
    crumb->handle(engine.advance(), engine);
    command(FocusCommand::start); // the next focus
    crumb->handle({FocusEvent::phaseStarted(FocusPhase::focus)}, engine);
    ASSERT_TRUE(crumb->shownBack());
    open(IslandContent::showBack);
    EXPECT_EQ(view->askView(), nullptr);
    ASSERT_NE(view->showBackView(), nullptr);
    EXPECT_EQ(view->showBackView()->round(), 1);
    // The user's markup is text, drawn as typed.
    EXPECT_TRUE(view->showBackView()->note().startsWith(QStringLiteral("<b>fix</b>")));
    EXPECT_EQ(view->showBackView()->geometry(), QRect(350 - 220, 32, 440, 128));
    render("open_show_back");

    state->setIsOpen(false);
    view->finishAnimations();
    EXPECT_EQ(view->showBackView(), nullptr);
}

TEST_F(IslandViewTest, PillSlidesAwayAndLeavesAHint)
{
    struct Case {
        const char* name;
        bool reduceMotion;
        PillHiding hiding;
        double amount;
        double offset;
        double opacity;
        double hint;
    };
    // The slide is 30 times the hidden amount, so 0.75 gives 22.5. The hint line appears only in
    // the second half, as 2 * amount - 1: 0 at 0.5, then 0.5 at 0.75. With reduced motion the pill
    // stays in place and fades out instead, while the hint still shows.
    const Case cases[] = {
        {"shown", false, PillHiding::hint, 0, 0, 1, 0},
        {"half hidden", false, PillHiding::hint, 0.5, 15, 1, 0},
        {"three quarters", false, PillHiding::hint, 0.75, 22.5, 1, 0.5},
        {"hidden", false, PillHiding::hint, 1, 30, 1, 1},
        {"hidden without hint", false, PillHiding::hidden, 1, 30, 1, 0},
        {"hidden, reduce motion", true, PillHiding::hint, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.reduceMotion = c.reduceMotion;
        hiding = c.hiding;
        build(pill());
        state->setHiddenAmount(c.amount);
        view->finishAnimations();
        EXPECT_DOUBLE_EQ(view->slideOffset(), c.offset);
        EXPECT_DOUBLE_EQ(view->slideOpacity(), c.opacity);
        EXPECT_DOUBLE_EQ(view->hintOpacity(), c.hint);
        const QImage image = render(std::string("pill_") + c.name);
        // The top edge shows the hint line when there is one, else the
        // island's black or nothing.
        // White at 0.55 over nothing (the pill has slid away).
        if (c.hint == 1) {
            // 0.55 * 255 is about 140; the margin of 3 allows for rounding while painting.
            EXPECT_NEAR(qAlpha(image.pixel(350, 5)), 140, 3);
        }
        if (c.amount == 1 && c.hint == 0) {
            EXPECT_EQ(qAlpha(image.pixel(350, 5)), c.reduceMotion ? 0 : 0);
        }
    }

    // A notch never gets a hint line.
    options = {};
    build(notch200x32());
    state->setHiddenAmount(1);
    view->finishAnimations();
    EXPECT_FALSE(view->showsHintLine());
    EXPECT_EQ(view->hintOpacity(), 0);
}

TEST_F(IslandViewTest, EveryPanelLookRendersOpen)
{
    const PanelLook looks[] = {PanelLook::black, PanelLook::smoked, PanelLook::liquidGlass, PanelLook::liquidGlassClear};
    for (bool reduced : {false, true}) {
        for (PanelLook l : looks) {
            SCOPED_TRACE(std::string(toString(l)) + (reduced ? " reduced" : ""));
            look = l;
            options.reduceTransparency = reduced;
            build();
            open();
            const QImage image = render(std::string("open_") + std::string(toString(l)) + (reduced ? "_reduced" : ""));
            EXPECT_EQ(image.pixel(350, 1), qRgba(0, 0, 0, 255));
            // The point (150, 150) is 20 inside the panel's left edge and 10 above its foot. There
            // even the black look differs from opaque black, unless transparency is reduced, which
            // makes each look solid.
            const QRgb foot = image.pixel(350 - 200, 150);
            if (reduced) {
                EXPECT_EQ(foot, qRgba(0, 0, 0, 255));
            } else {
                EXPECT_NE(foot, qRgba(0, 0, 0, 255)); // the look shows through at the foot
            }
        }
    }
    // Starts from fresh options because the loop ended with reduced transparency on. The picture
    // that follows is only saved for a look by eye.
    options = {};
    options.increaseContrast = true;
    build(pill());
    render("pill_contrast");
}

TEST(IslandTextTest, ClockDigitsKeepOneWidth)
{
    // A ticking time must not jitter: every digit is as wide as every other.
    for (auto style : {TextStyles::Style::body, TextStyles::Style::largeTitle}) {
        const QFontMetricsF metrics(TextStyles::font(style, QFont::DemiBold));
        // Both strings have the same colon, so a difference in width could come only from the
        // digits.
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("11:11")), metrics.horizontalAdvance(QStringLiteral("00:00")));
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("17:47")), metrics.horizontalAdvance(QStringLiteral("25:00")));
    }
    EXPECT_EQ(TextStyles::font(TextStyles::Style::largeTitle).pixelSize(), 26);
    EXPECT_EQ(TextStyles::font(TextStyles::Style::footnote).pixelSize(), 10);
}

TEST_F(IslandViewTest, CountdownRedrawsJustAfterEachSecond)
{
    build();
    EXPECT_EQ(view->nextRedrawMilliseconds(), std::nullopt);
    command(FocusCommand::start);
    refresh();
    // The next second is 1000 ms away and the redraw waits 50 ms more, so it falls just after the
    // change. The value follows the clock without a refresh: 300 ms later it is 750.
    EXPECT_EQ(view->nextRedrawMilliseconds(), 1050);
    clock->advance(Duration::milliseconds(300));
    EXPECT_EQ(view->nextRedrawMilliseconds(), 750);
    command(FocusCommand::pause);
    refresh();
    EXPECT_EQ(view->nextRedrawMilliseconds(), std::nullopt);
}

TEST_F(IslandViewTest, SecondsInSightRedrawOnceASecond)
{
    struct Case {
        const char* name;
        NotchGeometry geometry;
        bool open;
    };
    const Case cases[] = {
        {"closed notch, time in the ear", notch200x32(), false},
        {"pill in sight", pill(), false},
        {"open panel", notch200x32(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock runs on between cases, so a new engine is needed for a full 25 minutes. It is
        // assigned before build() so the new view starts from it.
        engine = FocusEngine(clock, FocusPlan::standard());
        build(c.geometry);
        if (c.open)
            open();
        command(FocusCommand::start);
        refresh();
        ASSERT_TRUE(view->showsSeconds());
        armed = 0;
        // Moves to 50 ms past the start, so each one-second step below ends exactly where a redraw
        // is due: 1050, 2050 and so on. Each redraw arms the next, which is why the count equals
        // the number of seconds.
        redraws.advance(Duration::milliseconds(50));
        QString shown = view->display().time;
        for (int second = 1; second <= 10; ++second) {
            redraws.advance(Duration::seconds(1));
            // One redraw for each second, and it shows that second.
            EXPECT_EQ(armed, second);
            EXPECT_NE(view->display().time, shown);
            shown = view->display().time;
        }
        // At 10.05 seconds 24:49.95 are left; part of a second counts as a whole one, so 24:50 is
        // shown.
        EXPECT_EQ(shown, QStringLiteral("24:50"));
        EXPECT_EQ(view->nextRedrawMilliseconds(), 1000);
        // Other changes within the second keep the redraw already waiting.
        clock->advance(Duration::milliseconds(300));
        for (int i = 0; i < 5; ++i)
            view->refresh();
        EXPECT_EQ(armed, 10);
    }
}

// The parts of one widget painted since the last look.
class PaintedRegions : public QObject {
public:
    explicit PaintedRegions(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    // Lets Qt deliver pending paint events first, then returns the gathered region and empties it,
    // so two calls in a row report separate changes.
    QRegion take()
    {
        QCoreApplication::processEvents();
        QRegion r = region_;
        region_ = {};
        return r;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            region_ += static_cast<QPaintEvent*>(event)->region();
        // Never consumes the event, so the widget still paints itself.
        return false;
    }

private:
    QWidget* widget_;
    QRegion region_;
};

TEST_F(IslandViewTest, ASecondRepaintsOnlyTheTime)
{
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "open" : "closed");
        engine = FocusEngine(clock, FocusPlan::standard());
        build();
        if (opened)
            open();
        command(FocusCommand::start);
        refresh();
        PaintedRegions painted(view.get());
        // Throws away the painting caused by building, opening and starting, so the next take()
        // holds only the tick.
        painted.take();
        redraws.advance(Duration::milliseconds(1050));
        ASSERT_EQ(view->display().time, QStringLiteral("24:59"));
        const QRect time = opened ? QRect(view->timeElement()->mapTo(view.get(), QPoint(0, 0)), view->timeElement()->size())
                                  : view->endMarkRect().toAlignedRect();
        const QRegion region = painted.take();
        EXPECT_FALSE(region.isEmpty());
        // Shrunk by one pixel on each side to allow for rounding of the time's rectangle.
        EXPECT_TRUE(region.boundingRect().contains(time.adjusted(1, 1, -1, -1)));
        // Not the whole island: the backdrop around the time (and the round
        // bars, when open) is left alone.
        int area = 0;
        // The rectangles of a QRegion do not overlap, so their sum is the true painted area. The
        // limit is twice the time's own rectangle.
        for (const QRect& r : region)
            area += r.width() * r.height();
        EXPECT_LT(area, 2 * time.width() * time.height());

        // A change beyond the time (paused) draws everything again.
        command(FocusCommand::pause);
        view->refresh();
        EXPECT_EQ(painted.take().boundingRect(), view->rect());
    }
}

TEST_F(IslandViewTest, NoSecondInSightArmsNoRedraw)
{
    struct Case {
        const char* name;
        NotchGeometry geometry;
        TimerDisplay::Ears ears;
        PillHiding hiding;
        bool hidesEars;
        bool windowShown;
    };
    // In each case the timer runs but no seconds can be seen, for a different reason: the pill has
    // slid away, with or without a hint, the ears are hidden, the notch has none, or the window is
    // hidden.
    const Case cases[] = {
        {"pill slid out of sight", pill(), TimerDisplay::Ears::normal, PillHiding::hidden, false, true},
        {"pill slid out, hint line left", pill(), TimerDisplay::Ears::normal, PillHiding::hint, false, true},
        {"notch with its ears hidden", notch200x32(), TimerDisplay::Ears::normal, PillHiding::hidden, true, true},
        {"notch without ears", notch200x32(), TimerDisplay::Ears::none, PillHiding::hidden, false, true},
        {"window ordered out", notch200x32(), TimerDisplay::Ears::normal, PillHiding::hidden, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine = FocusEngine(clock, FocusPlan::standard());
        hiding = c.hiding;
        hidesEars = c.hidesEars;
        build(c.geometry, c.ears);
        if (c.geometry.kind == NotchGeometry::Kind::pill)
            state->setHiddenAmount(1);
        if (!c.windowShown)
            view->hide();
        command(FocusCommand::start);
        refresh();
        // Reset after the refresh, so this counts only redraws armed during the two minutes. The
        // redrawArmed() check covers one armed earlier.
        armed = 0;
        redraws.advance(Duration::minutes(2));
        EXPECT_FALSE(view->showsSeconds());
        EXPECT_FALSE(view->redrawArmed());
        EXPECT_EQ(view->nextRedrawMilliseconds(), std::nullopt);
        EXPECT_EQ(armed, 0);
        EXPECT_EQ(view->display().time, QStringLiteral("25:00"));
        // The screen reader, asking now, still hears the time left now.
        const TimerDisplay now(engine, day.done, day.target);
        EXPECT_EQ(IslandView::accessibleText(view->closedRowElement(), true),
            now.label + QStringLiteral(", ") + now.spokenTime);
    }
}

TEST_F(IslandViewTest, BackInSightRedrawsAtOnceAndTicksAgain)
{
    hiding = PillHiding::hidden;
    build(pill());
    state->setHiddenAmount(1);
    command(FocusCommand::start);
    refresh();
    redraws.advance(Duration::milliseconds(30500));
    EXPECT_EQ(view->display().time, QStringLiteral("25:00"));

    // Revealed: the time now, then a redraw at each second.
    state->setHiddenAmount(0);
    EXPECT_EQ(view->display().time, QStringLiteral("24:30"));
    EXPECT_EQ(view->nextRedrawMilliseconds(), 550);
    armed = 0;
    // Redraws fall at 31.05, 32.05 and 33.05 seconds. The first was armed on reveal, before the
    // reset, and each of the three arms the next, so the count is 3.
    redraws.advance(Duration::seconds(3));
    EXPECT_EQ(armed, 3);
    EXPECT_EQ(view->display().time, QStringLiteral("24:27"));

    // The window ordered out and back in.
    view->hide();
    EXPECT_FALSE(view->redrawArmed());
    armed = 0;
    redraws.advance(Duration::seconds(20));
    EXPECT_EQ(armed, 0);
    view->show();
    // Showing the window updates the time by itself: 53.5 seconds have passed, leaving 24:06.5,
    // shown as 24:07.
    EXPECT_EQ(view->display().time, QStringLiteral("24:07"));
    EXPECT_TRUE(view->redrawArmed());

    // Slid away again: the pending redraw is called off.
    state->setHiddenAmount(1);
    EXPECT_FALSE(view->redrawArmed());
}

} // namespace
} // namespace quillet
