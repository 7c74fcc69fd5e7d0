/*
 * Shows single intro pages on a manual schedule and checks what they draw and what they write to
 * the shared state. A page is built on the rig's state and environment, shown, and told that it
 * has appeared; after that, time moves when a test advances the schedule or steps the animations.
 * The Esc and keys loops live in the state as beats, which is why tests read them there and
 * compare them with the schedule's clock. Rendered pixels back up the values the widgets report.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "intro/intro_break_page.h"
#include "intro/intro_esc_key.h"
#include "intro/intro_esc_page.h"
#include "intro/intro_filling_line.h"
#include "intro/intro_keys.h"
#include "intro/intro_keys_page.h"
#include "intro/intro_state.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// The page works on the rig's own state and environment, as the tests that change them after
// show() rely on. Declare the rig before the page, so that the page is destroyed first.
struct Rig {
    testing::ManualAnimations animations;
    ManualSchedule schedule;
    IntroState state {IntroStep::breakTimer, true};
    IntroEnvironment env;

    // Reduce motion is put into the environment here, before a page is built, because pages decide
    // about their motion as they appear.
    explicit Rig(bool reduceMotion = false)
    {
        env.clock = schedule.clock();
        env.schedule = schedule.schedule();
        env.options.reduceMotion = reduceMotion;
    }

    // Stands in for the view that would host the page: appeared() is called by hand once the page
    // is visible, and a test need not run an event loop to get there.
    template <typename Page>
    std::unique_ptr<Page> show()
    {
        auto page = std::make_unique<Page>(state, env);
        page->resize(600, 330);
        page->show();
        page->appeared();
        return page;
    }
};

// Columns of `area` holding a pixel far from the ground.
double filledShare(const QImage& image, const QRect& area, const QColor& ground)
{
    int filled = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue())
                > 60) {
                ++filled;
                break;
            }
        }
    return double(filled) / area.width();
}

TEST(IntroBreakPage, LineFillsAfterItsWaitFocusFirst)
{
    Rig rig;
    auto page = rig.show<IntroBreakPage>();
    IntroFillingLine* line = page->line();
    // The two advances straddle the half-second wait: 0.49 s is just short of it and 0.51 s just
    // past.
    rig.schedule.advanceSeconds(0.49);
    EXPECT_FALSE(page->filling());
    EXPECT_EQ(line->progress(), 0);
    rig.schedule.advanceSeconds(0.02);
    EXPECT_TRUE(page->filling());
    rig.animations.step(0);
    // The fill runs on the animation driver and not on the schedule, so it needs its own steps;
    // 2300 ms is enough to complete it.
    rig.animations.step(2300);
    EXPECT_EQ(line->progress(), 1);
    testing::saveRender(testing::renderWidget(*page, QColor(0xF3, 0xF2, 0xFD)), QStringLiteral("break-page-filled"));

    // Drawn: at half the focus part is 60 % filled and the break part empty.
    IntroFillingLine probe;
    // Focus takes 278.333 of 334 units, which is five sixths of the line. Half of the whole
    // progress is therefore 0.5 / (5/6) = 0.6 of the focus part, the share expected below.
    probe.setLine(IntroTimeline {278.333, 55.667});
    probe.setColours(QColor(136, 67, 219), QColor(198, 21, 131), QColor(24, 20, 46), 0.35);
    probe.resize(probe.sizeHint());
    const auto share = [&](double progress, const QRectF& part) {
        probe.setProgress(progress);
        // The aligned rectangle rounds outwards, so its outer columns may be covered in part or
        // belong to a neighbour; one column is dropped at either side.
        return filledShare(testing::renderWidget(probe, Qt::white), part.toAlignedRect().adjusted(1, 0, -1, 0), Qt::white);
    };
    EXPECT_NEAR(share(0.5, probe.focusRect()), 0.6, 0.03);
    EXPECT_EQ(share(0.5, probe.restRect()), 0);
    EXPECT_EQ(share(0.5, probe.snowflakeRect()), 0);
    EXPECT_GT(share(1, probe.focusRect()), 0.97);
    EXPECT_GT(share(1, probe.restRect()), 0.97);
    EXPECT_GT(share(1, probe.snowflakeRect()), 0.3);
    probe.setProgress(1);
    testing::saveRender(testing::renderWidget(probe, Qt::white), QStringLiteral("filling-line-full"));
}

TEST(IntroBreakPage, LeavingWithinTheWaitStartsNoFill)
{
    Rig rig;
    auto page = rig.show<IntroBreakPage>();
    rig.schedule.advanceSeconds(0.4);
    page->hide();
    // This goes to 1.4 s, well past the wait. A wait that survived hide() would run out here and
    // start the fill.
    rig.schedule.advanceSeconds(1);
    EXPECT_FALSE(page->filling());
    EXPECT_EQ(page->line()->progress(), 0);
}

TEST(IntroBreakPage, ReduceMotionFillsAtOnce)
{
    Rig rig(true);
    auto page = rig.show<IntroBreakPage>();
    EXPECT_EQ(page->line()->progress(), 1);
    // Nothing may be left on the schedule either: a wait still pending would start a fill on a
    // line that is already full.
    EXPECT_EQ(rig.schedule.waiting(), 0u);
}

TEST(IntroEscPage, LoopStartsOnShowAndWindsDownAsThePageGoes)
{
    Rig rig;
    rig.state.setStep(IntroStep::carryOn);
    auto page = rig.show<IntroEscPage>();
    ASSERT_TRUE(rig.state.escBeat());
    EXPECT_EQ(rig.state.escBeat()->start, rig.schedule.clock()->now());
    EXPECT_TRUE(page->key()->ticking());
    // The loop's cycle is 6 s, so 3.9 s is 65 %, inside the press, and 4.2 s is 70 %, after the
    // release.
    rig.schedule.advanceSeconds(3.9);
    EXPECT_TRUE(page->key()->isDown());
    const QImage down = testing::renderWidget(*page->key(), Qt::white);
    rig.schedule.advanceSeconds(0.3);
    EXPECT_FALSE(page->key()->isDown());
    // The picture is compared as well as isDown(), so a key that changes its state without being
    // redrawn differently fails.
    EXPECT_NE(testing::renderWidget(*page->key(), Qt::white), down);
    // 4.2 s in: the press is done, the loop runs to the end of its cycle.
    page->hide();
    ASSERT_TRUE(rig.state.escBeat()->end);
    // The end is set at the close of the running cycle: 6 - 4.2 = 1.8 s from now. The key itself
    // stops ticking at once, because its page is hidden.
    EXPECT_NEAR((*rig.state.escBeat()->end - rig.schedule.clock()->now()).toSeconds(), 1.8, 1e-9);
    EXPECT_FALSE(page->key()->ticking());
}

TEST(IntroEscPage, KeyClockStopsOnceTheLoopHasEnded)
{
    Rig rig;
    rig.state.setStep(IntroStep::carryOn);
    auto page = rig.show<IntroEscPage>();
    rig.schedule.advanceSeconds(4.5);
    // Winding down while the page stays, as the controller's Esc does not.
    rig.state.setEscBeat(IntroBeats::woundDown(*rig.state.escBeat(), rig.schedule.clock()->now(), 61));
    EXPECT_TRUE(page->key()->ticking());
    // The wind-down began at 4.5 s and the cycle closes at 6 s, so 4.5 + 1.6 = 6.1 s lies just
    // after the end. The key must tick up to that end, or the last part of the cycle would freeze.
    rig.schedule.advanceSeconds(1.6);
    page->key()->refreshTimer();
    EXPECT_FALSE(page->key()->ticking());
}

TEST(IntroEscPage, ReduceMotionStartsNoLoopButTheHeldKeyShowsDown)
{
    Rig rig(true);
    rig.state.setStep(IntroStep::carryOn);
    auto page = rig.show<IntroEscPage>();
    EXPECT_EQ(rig.state.escBeat(), std::nullopt);
    IntroEscKey* key = page->key();
    // With no beat in the state the down position can come from the mouse alone, and neither press
    // nor release may create a beat.
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
    EXPECT_TRUE(key->isDown());
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    EXPECT_FALSE(key->isDown());
    EXPECT_EQ(rig.state.escBeat(), std::nullopt);
}

// Mean lightness over the middle of each cap's face.
std::vector<double> capLightness(IntroKeys& keys)
{
    const QImage image = testing::renderWidget(keys, Qt::white);
    std::vector<double> out;
    double x = 0;
    for (const auto& cap : keys.caps()) {
        const double w = IntroKeyCap::pictureWidth(cap.width);
        double sum = 0;
        int n = 0;
        for (int y = 20; y < 40; ++y)
            for (int px = int(x + w / 2 - 20); px < int(x + w / 2 + 20); ++px, ++n)
                sum += image.pixelColor(px, y).lightness();
        out.push_back(sum / n);
        x += w + IntroKeyCap::kSpacing;
    }
    return out;
}

TEST(IntroKeysPage, CapsLightOneAfterAnotherAndAClickHoldsThemAll)
{
    Rig rig;
    rig.state.setStep(IntroStep::playKeys);
    auto page = rig.show<IntroKeysPage>();
    IntroKeys* keys = page->keys();
    ASSERT_EQ(keys->caps().size(), 4u);
    const auto rest = capLightness(*keys);
    // 45 % of the 6 s loop, where three caps are down and the fourth has yet to follow.
    rig.schedule.advanceSeconds(0.45 * 6);
    EXPECT_EQ(keys->downCount(), 3);
    const auto pressed = capLightness(*keys);
    testing::saveRender(testing::renderWidget(*keys, Qt::white), QStringLiteral("keys-three-down"));
    // A pressed cap must be darker by more than 3 steps of lightness, while the fourth may differ
    // by half a step at most.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(pressed[std::size_t(i)] + 3, rest[std::size_t(i)]) << i;
    EXPECT_NEAR(pressed[3], rest[3], 0.5);

    rig.schedule.advanceSeconds(0.36 * 6);
    EXPECT_EQ(keys->downCount(), 0);
    // At 81 % the glow is full: the press keeps it, at 62 %.
    const auto before = rig.state.keysBeat();
    QTest::mousePress(keys, Qt::LeftButton, {}, keys->rect().center());
    EXPECT_EQ(keys->downCount(), 4);
    EXPECT_EQ(rig.state.keysBeat(), before);
    QTest::mouseRelease(keys, Qt::LeftButton, {}, keys->rect().center());
    ASSERT_TRUE(rig.state.keysBeat());
    EXPECT_NEAR(IntroBeats::loopPosition(*rig.state.keysBeat(), rig.schedule.clock()->now()), 62, 1e-6);
    EXPECT_EQ(keys->downCount(), 4);
}

TEST(IntroKeysPage, ShortcutRefusedWhileShownTakesTheCapsAway)
{
    Rig rig;
    rig.state.setStep(IntroStep::playKeys);
    auto page = rig.show<IntroKeysPage>();
    ASSERT_EQ(page->keys()->caps().size(), 4u);
    // Changed behind the page's back: restyle() has to read the environment again and drop the
    // caps along with their ticking.
    rig.env.shortcutRefused = true;
    page->restyle();
    EXPECT_TRUE(page->keys()->caps().empty());
    EXPECT_FALSE(page->keys()->ticking());
}

TEST(IntroKeysPage, RefusedShortcutShowsNoCaps)
{
    Rig rig;
    rig.env.shortcutRefused = true;
    rig.state.setStep(IntroStep::playKeys);
    auto page = rig.show<IntroKeysPage>();
    EXPECT_TRUE(page->keys()->caps().empty());
    EXPECT_EQ(page->keys()->sizeHint(), QSize(0, 0));
    EXPECT_FALSE(page->keys()->ticking());
}

TEST(IntroKeys, LongKeyNamesShrinkToTheirFace)
{
    for (const char* name : {"F5", "Scroll Lock", "Pause", "Backspace"}) {
        // The named key comes last in the list, after any modifiers, hence back().
        const IntroKeyCap cap = IntroKeyCap::caps({}, name).back();
        const QFont font = IntroKeys::legendFont(cap);
        const double room = IntroKeyCap::faceWidth(cap.width) - 18;
        // Long names are allowed half a pixel over the room for rounding, and the font may not go
        // below 11 pixels to get there.
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(name)), room + 0.5) << name;
        EXPECT_GE(font.pixelSize(), 11) << name;
    }
    // Short names keep fixed sizes: 36 pixels for a single letter, 22 for a name such as F5.
    EXPECT_EQ(IntroKeys::legendFont(IntroKeyCap::caps({}, "E").back()).pixelSize(), 36);
    EXPECT_EQ(IntroKeys::legendFont(IntroKeyCap::caps({}, "F5").back()).pixelSize(), 22);
}

} // namespace
} // namespace quillet
