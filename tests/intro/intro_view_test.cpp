/*
 * Runs the whole intro view with fake time and a fake announcer, sending real key events and
 * reading back state, counters, spoken text and pixels. The actions given to the view move the
 * rig's state on, and the view follows that state by changing page, fading or opening the leave
 * sheet. Colour tests look for the nearest matching pixel in a small area rather than at one exact
 * point, since text edges are blended. Animations are stepped by hand where a fade is measured.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "intro/intro_break_page.h"
#include "intro/intro_capsule_button.h"
#include "intro/intro_effects_page.h"
#include "intro/intro_esc_page.h"
#include "intro/intro_headline.h"
#include "intro/intro_hint_view.h"
#include "intro/intro_keys_page.h"
#include "intro/intro_leave_sheet.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "intro/intro_welcome_page.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// The callbacks handed to the view capture this rig, so it must stay where it is and outlive the
// view.
struct Rig {
    ManualSchedule schedule;
    FakeAnnouncer announcer;
    IntroState state {IntroStep::welcome, true};
    int nexts = 0;
    int leaves = 0;
    int escapes = 0;

    IntroEnvironment environment(bool dark = false, DisplayOptions options = {})
    {
        IntroEnvironment env;
        env.clock = schedule.clock();
        env.schedule = schedule.schedule();
        // The announcer is passed by pointer, so what the view speaks ends up in the rig's own
        // list.
        env.announcer = &announcer;
        env.dark = dark;
        env.options = options;
        return env;
    }

    IntroActions actions(const IntroEnvironment& env)
    {
        IntroActions a;
        // Keeps its own copy of the environment, so whether a shortcut exists is settled when the
        // actions are made. With no following step the press is counted but the state stays put.
        a.next = [this, env] {
            ++nexts;
            if (auto step = nextIntroStep(state.step(), env.hasShortcut()))
                state.setStep(*step);
        };
        a.leave = [this] { ++leaves; };
        return a;
    }

    std::unique_ptr<IntroView> view(const IntroEnvironment& env)
    {
        auto v = std::make_unique<IntroView>(state, actions(env), env);
        // Esc presses that the view doesn't use itself are counted here, which lets a test tell
        // them from those taken by the leave sheet.
        v->setOnEscape([this] { ++escapes; });
        v->resize(600, 356);
        v->show();
        return v;
    }
};

// Sum of the three channel differences, from 0 to 765, with alpha left out. The plain dark
// headline (244, 244, 253) is 11 + 11 + 2 = 24 away from white, so a limit of 8 tells it from the
// high-contrast one.
double distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How close the nearest pixel of `area` comes to `colour`.
double nearest(const QImage& image, const QRect& area, const QColor& colour)
{
    // An empty area returns this large value, so a check for nearness fails on it but a check for
    // distance passes. Make sure the area holds pixels before relying on the latter.
    double best = 1e9;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::min(best, distance(image.pixelColor(x, y), colour));
    return best;
}

TEST(IntroView, ReturnWalksThroughTheFourPagesEachSpokenOnce)
{
    Rig rig;
    const auto env = rig.environment();
    auto view = rig.view(env);
    const char* names[] = {"welcome", "break", "esc", "keys"};
    for (int i = 0; i < 4; ++i) {
        IntroPage* page = view->page();
        ASSERT_NE(page, nullptr);
        // The four casts are checked on every turn, so exactly one page type may match at each
        // step.
        EXPECT_EQ(dynamic_cast<IntroWelcomePage*>(page) != nullptr, i == 0);
        EXPECT_EQ(dynamic_cast<IntroBreakPage*>(page) != nullptr, i == 1);
        EXPECT_EQ(dynamic_cast<IntroEscPage*>(page) != nullptr, i == 2);
        EXPECT_EQ(dynamic_cast<IntroKeysPage*>(page) != nullptr, i == 3);
        EXPECT_TRUE(view->continueButton()->isVisible());
        // Gives the page 3 s to speak and move before it is left; a page that repeated its
        // announcement in that time would show up in the list below.
        rig.schedule.advanceSeconds(3);
        testing::saveRender(testing::renderWidget(*view, Qt::black), QStringLiteral("view-light-") + names[i]);
        // Sent to the view rather than to the button, so the view has to handle Return itself
        // whichever page is up.
        QTest::keyClick(view.get(), Qt::Key_Return);
    }
    EXPECT_EQ(rig.state.step(), IntroStep::effects);
    EXPECT_TRUE(qobject_cast<IntroEffectsPage*>(view->page()));
    EXPECT_FALSE(view->continueButton()->isVisible());
    // The whole list is compared, which fixes the order of the announcements as well as their
    // number.
    EXPECT_EQ(rig.announcer.spoken,
        (QStringList {
            "Welcome to Quillet. Little breaks for your eyes and your mind. Let's get you set up.",
            "Rest, Beautifully. Gorgeous effects like this snow tell you when to pause. 25 min focus, 5 min break. "
            "Set both times to whatever suits you.",
            "Stop Anytime. Press Esc and any effect goes away.",
            "Start on Cue. Press this key combination to start your favorite effect at any time. Control Alt Super E. "
            "Change the keys in Settings.",
        }));
    // The loops the pages started were wound down as the pages went.
    ASSERT_TRUE(rig.state.escBeat());
    // An end must be set on both beats; a loop without one would go on after its page has gone.
    EXPECT_TRUE(rig.state.escBeat()->end);
    ASSERT_TRUE(rig.state.keysBeat());
    EXPECT_TRUE(rig.state.keysBeat()->end);
}

TEST(IntroView, ContinueFadesOnlyWithThePageBeforeTheEffects)
{
    struct Row {
        IntroStep step;
        bool hasShortcut;
        bool faded;
        double opacity;
    };
    // Without a shortcut the keys page is skipped, so carryOn is then the last page before the
    // effects and the button fades with it. With a shortcut that holds for playKeys, and carryOn
    // keeps its button. The last two rows show that nothing fades until the page does.
    const Row rows[] = {
        {IntroStep::welcome, true, true, 1}, {IntroStep::breakTimer, false, true, 1},
        {IntroStep::carryOn, true, true, 1}, {IntroStep::carryOn, false, true, 0},
        {IntroStep::playKeys, true, true, 0}, {IntroStep::carryOn, false, false, 1},
        {IntroStep::playKeys, true, false, 1},
    };
    testing::ManualAnimations animations;
    for (const Row& row : rows) {
        Rig rig;
        rig.state.setStep(row.step);
        auto env = rig.environment();
        env.shortcutRefused = !row.hasShortcut;
        auto view = rig.view(env);
        rig.state.setPageFaded(row.faded);
        // 900 ms outlasts the 800 ms fade-out, so the opacity can be compared exactly.
        animations.step(900);
        EXPECT_EQ(view->continueButton()->opacity(), row.opacity)
            << introStepName(row.step) << " " << row.hasShortcut << " " << row.faded;
    }
}

TEST(IntroView, PagesFadeOutAndInEasingBothWays)
{
    testing::ManualAnimations animations;
    Rig rig;
    auto view = rig.view(rig.environment());
    rig.state.setPageFaded(true);
    // Steps add up: 100 + 300 = 400 ms is half of the 800 ms fade-out, and 450 more pass its end.
    // A linear fade would be at 0.875 after the first 100 ms, so the limit of 0.95 catches one.
    animations.step(100);
    const double early = view->pageOpacity();
    animations.step(300);
    // Ease-in-out: slow at first, halfway at half time.
    EXPECT_GT(early, 0.95);
    EXPECT_NEAR(view->pageOpacity(), 0.5, 0.05);
    animations.step(450);
    EXPECT_EQ(view->pageOpacity(), 0);
    rig.state.setPageFaded(false);
    // Fading in takes longer: 600 ms is half of 1200, and 650 more complete it.
    animations.step(600);
    EXPECT_NEAR(view->pageOpacity(), 0.5, 0.05);
    animations.step(650);
    EXPECT_EQ(view->pageOpacity(), 1);
}

TEST(IntroView, LeaveConfirmationTakesReturnAndEsc)
{
    Rig rig;
    auto view = rig.view(rig.environment(true));
    rig.state.setAskingToLeave(true);
    EXPECT_TRUE(view->leaveSheet()->isVisible());
    testing::saveRender(testing::renderWidget(*view, Qt::black), QStringLiteral("view-dark-leave"));
    // With the sheet open Esc answers the question and stays: it closes the sheet without reaching
    // the escape callback and without leaving.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(rig.state.isAskingToLeave());
    EXPECT_FALSE(view->leaveSheet()->isVisible());
    EXPECT_EQ(rig.escapes, 0);
    EXPECT_EQ(rig.leaves, 0);

    rig.state.setAskingToLeave(true);
    // Return confirms leaving here. The count of nexts shows that it doesn't also press Continue
    // underneath.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(rig.leaves, 1);
    EXPECT_EQ(rig.nexts, 0);
    EXPECT_FALSE(rig.state.isAskingToLeave());

    // Once the sheet is closed, Esc goes to the callback again.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(rig.escapes, 1);
}

TEST(IntroView, HeadlineAndGroundFollowSchemeAndContrast)
{
    struct Row {
        bool dark;
        bool contrast;
        QColor headline;
        QColor ground;
    };
    const Row rows[] = {
        {false, false, QColor(24, 20, 46), QColor(0xF3, 0xF2, 0xFD)},
        {true, false, QColor(244, 244, 253), QColor(0x13, 0x11, 0x22)},
        {false, true, QColor(0, 0, 0), QColor(0xF3, 0xF2, 0xFD)},
        {true, true, QColor(255, 255, 255), QColor(0x13, 0x11, 0x22)},
    };
    for (const Row& row : rows) {
        Rig rig;
        rig.state.setStep(IntroStep::carryOn);
        DisplayOptions options;
        options.increaseContrast = row.contrast;
        // Holds the view still, so that the colours don't depend on when the picture is taken.
        options.reduceMotion = true;
        auto view = rig.view(rig.environment(row.dark, options));
        const QImage image = testing::renderWidget(*view, Qt::magenta);
        auto* headline = view->page()->findChild<IntroHeadline*>();
        ASSERT_NE(headline, nullptr);
        // The headline sits inside the page, so its box is mapped to the view, whose coordinates
        // the rendered image uses.
        const QRect box(headline->mapTo(view.get(), QPoint(0, 0)), headline->size());
        const QFontMetrics metrics(headline->font());
        // The text is taken to be centred on one line. Measuring the prefix "Stop " then gives the
        // place where the coloured word begins.
        const int left = box.left() + (box.width() - metrics.horizontalAdvance(headline->text())) / 2;
        const int wordLeft = left + metrics.horizontalAdvance(QStringLiteral("Stop "));
        const int wordRight = left + metrics.horizontalAdvance(headline->text());
        // Ends 2 pixels before the word, so its gradient can't supply the match for the plain
        // part.
        const QRect lead(QPoint(left, box.top()), QPoint(wordLeft - 2, box.bottom()));
        // The gradient is sampled over about 20 pixels at either end of the word, where it should
        // be near its first and last colours.
        const QRect wordStart(QPoint(wordLeft, box.top()), QPoint(wordLeft + 20, box.bottom()));
        const QRect wordEnd(QPoint(wordRight - 20, box.top()), QPoint(wordRight, box.bottom()));
        EXPECT_LT(nearest(image, lead, row.headline), 8) << row.dark << row.contrast;
        const IntroColours c {row.dark, row.contrast};
        if (row.contrast) {
            // The word loses its gradient, the backdrop its mist.
            EXPECT_LT(nearest(image, wordEnd, row.headline), 8);
            EXPECT_GT(nearest(image, wordEnd, c.accentEnd()), 60);
            // Without the mist the ground is one flat colour, so two far-apart points can be
            // compared exactly.
            EXPECT_EQ(image.pixelColor(3, 3), row.ground);
            EXPECT_EQ(image.pixelColor(596, 300), row.ground);
        } else {
            EXPECT_LT(nearest(image, wordStart, c.accentStart()), 40);
            EXPECT_LT(nearest(image, wordEnd, c.accentEnd()), 40);
            // The start must also be clearly unlike the end colour; a word painted in a single
            // colour between the two could otherwise pass.
            EXPECT_GT(nearest(image, wordStart, c.accentEnd()), 40);
        }
        testing::saveRender(image, QStringLiteral("view-esc-%1-%2").arg(row.dark ? "dark" : "light",
                                                           row.contrast ? "contrast" : "plain"));
    }
}

TEST(IntroView, SwitchingToDarkRecoloursAtOnce)
{
    Rig rig;
    rig.state.setStep(IntroStep::carryOn);
    DisplayOptions options;
    // High contrast gives a flat ground, which allows the exact comparison at a single pixel
    // before and after the switch.
    options.increaseContrast = true;
    auto env = rig.environment(false, options);
    auto view = rig.view(env);
    EXPECT_EQ(testing::renderWidget(*view, Qt::magenta).pixelColor(3, 3), QColor(0xF3, 0xF2, 0xFD));
    env.dark = true;
    view->setEnvironment(env);
    const QImage dark = testing::renderWidget(*view, Qt::magenta);
    EXPECT_EQ(dark.pixelColor(3, 3), QColor(0x13, 0x11, 0x22));
    auto* headline = view->page()->findChild<IntroHeadline*>();
    const QRect box(headline->mapTo(view.get(), QPoint(0, 0)), headline->size());
    // The limit of 8 accepts the white of dark with high contrast and rejects the plain dark
    // headline, which is 24 away. The contrast option must therefore survive the switch.
    EXPECT_LT(nearest(dark, box, Qt::white), 8);
}

TEST(IntroHintView, CapsuleInItsSchemeFillWithClearPadding)
{
    for (bool dark : {false, true}) {
        IntroHintView hint;
        hint.setColours({dark, false});
        const QImage image = testing::renderWidget(hint, Qt::transparent);
        const QRectF capsule = hint.capsuleRect();
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
        // Half the capsule's height in from the left is where a fully rounded end meets the
        // straight part, inside the fill and ahead of the words.
        const QColor fill = image.pixelColor(int(capsule.left() + capsule.height() / 2), int(capsule.center().y()));
        EXPECT_EQ(fill, IntroColours({dark, false}).hintFill()) << dark;
        // The words are drawn across the middle.
        EXPECT_LT(nearest(image, capsule.adjusted(20, 4, -20, -4).toRect(), dark ? Qt::white : Qt::black), 120);
        testing::saveRender(image, QStringLiteral("hint-%1").arg(dark ? "dark" : "light"));
    }
}

TEST(IntroView, BackdropStandsStillUnderReduceMotionAndGoesDenseAtOnce)
{
    Rig rig;
    DisplayOptions options;
    options.reduceMotion = true;
    auto view = rig.view(rig.environment(true, options));
    EXPECT_FALSE(view->backdropTicking());
    const QImage first = testing::renderWidget(*view, Qt::black);
    rig.schedule.advanceSeconds(5);
    // Time has moved on by 5 s, so equal pictures show that the drawing ignores the clock, beyond
    // the timer being off.
    EXPECT_EQ(testing::renderWidget(*view, Qt::black), first);
    rig.state.setStep(IntroStep::effects);
    // Read right after the step changes, with no animation stepped in between: under reduce motion
    // the density must jump to its final value.
    EXPECT_EQ(view->dense(), 1);
}

} // namespace
} // namespace quillet
