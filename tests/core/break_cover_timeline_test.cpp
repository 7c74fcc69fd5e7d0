/*
 * Checks how strongly each layer of the break cover shows at a given second, for the full cover
 * and for its shorter preview. A layer rises from 0 to 1 along a smoothstep inside its own time
 * window, and the windows come from knobs that a LookTable can override. The cases name a time and
 * the levels expected there, and expectLevels() compares them through levelOf().
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/break_cover_timeline.h"

namespace quillet {
namespace {

using Timeline = BreakCoverTimeline;
using Levels = BreakCoverTimeline::Levels;

// Stands for the fields of Levels, so that a case can list just the layers it cares about as
// pairs.
enum class Layer { effect, blur, tone, wallpaper, timer, quote, escape };

// Only the levels a case names are checked.
using Expected = std::vector<std::pair<Layer, double>>;

struct LevelsCase {
    double t;
    Expected expected;
    double tolerance = 1e-12;
};

// Without a default label the compiler can warn when a new layer is not handled. The -1 after the
// switch lies outside the range of 0 to 1, so such a layer would fail its check and not pass by
// chance.
double levelOf(const Levels& l, Layer layer)
{
    switch (layer) {
    case Layer::effect:
        return l.effect;
    case Layer::blur:
        return l.blur;
    case Layer::tone:
        return l.tone;
    case Layer::wallpaper:
        return l.wallpaper;
    case Layer::timer:
        return l.timer;
    case Layer::quote:
        return l.quote;
    case Layer::escape:
        return l.escape;
    }
    return -1;
}

void expectLevels(const Levels& got, const LevelsCase& c, const std::string& where)
{
    for (const auto& [layer, level] : c.expected)
        EXPECT_NEAR(levelOf(got, layer), level, c.tolerance) << where << " t=" << c.t << " layer " << int(layer);
}

Expected every(double level)
{
    return {{Layer::effect, level}, {Layer::blur, level}, {Layer::tone, level}, {Layer::wallpaper, level},
        {Layer::timer, level}, {Layer::quote, level}, {Layer::escape, level}};
}

const Expected allZero = every(0);
const Expected allOne = every(1);
using L = Layer;

TEST(BreakCoverTimeline, WindowsAreTheKnobDefaults)
{
    // In the order effect, blur, tone, wallpaper, timer, quote, escape, each as start and end in
    // seconds. The latest end, 13.5, is when the cover is settled; 7.5 more seconds give the 21 at
    // which the escape row hides.
    const std::array<Timeline::Window, 7> expected {{
        {1.5, 8}, {3.5, 9}, {5, 11}, {7, 11.5}, {8.5, 11}, {11.4, 13}, {12, 13.5},
    }};
    EXPECT_EQ(Timeline::windows(), expected);
    EXPECT_EQ(Timeline::settledAt(), 13.5);
    EXPECT_EQ(Timeline::escapeStays(), 7.5);
    EXPECT_EQ(Timeline::escapeFade(), 1);
    EXPECT_EQ(Timeline::carriedStart(), 2);
    EXPECT_EQ(Timeline::previewSettled(), 6);
    EXPECT_EQ(Timeline::escapeHidesAt(), 21);
}

TEST(BreakCoverTimeline, LevelsFollowTheirWindows)
{
    // At 4.75 s the effect is halfway from 1.5 to 8, so its level is 0.5. The blur is at u = 1.25
    // / 5.5 = 0.227, and 3u² - 2u³ gives 0.1315. The rough figures carry a wider tolerance.
    const LevelsCase cases[] = {
        {-1, allZero},
        {0, allZero},
        {1.5, allZero},
        {4.75, {{L::effect, 0.5}}},
        {4.75, {{L::blur, 0.13}}, 0.005},
        {4.75, {{L::blur, 0.13148009}}, 1e-8},
        {8, {{L::effect, 1}, {L::blur, 0.912847}, {L::timer, 0}}, 0.001},
        {11, {{L::tone, 1}, {L::timer, 1}, {L::quote, 0}, {L::escape, 0}}},
        {12.2, {{L::quote, 0.5}}},
        {12.2, {{L::escape, 0.05}}, 0.002},
        {13.5, allOne},
        {100, allOne},
    };
    for (const auto& c : cases)
        expectLevels(Timeline::levels(c.t), c, "cover");
}

TEST(BreakCoverTimeline, SmoothstepIsFlatAtBothEnds)
{
    // The curve is 3u² - 2u³ with u held to 0 to 1: 0.25 gives 0.1875 - 0.03125 = 0.15625. Times
    // before or after a window therefore stay at exactly 0 or 1.
    const std::pair<double, double> cases[] = {
        {-0.5, 0}, {0, 0}, {0.25, 0.15625}, {0.5, 0.5}, {0.75, 0.84375}, {1, 1}, {2, 1},
    };
    for (const auto& [u, level] : cases)
        EXPECT_DOUBLE_EQ(Timeline::smoothstep(u), level) << u;
}

TEST(BreakCoverTimeline, AStartPastItsEndGivesTheShortestWindow)
{
    LookTable look;
    look.knobs[LookKnob::timerStart] = 12;
    look.knobs[LookKnob::timerEnd] = 10;
    // The end of 10 lies before the start of 12, so the window becomes 0.05 s long, from 12 to
    // 12.05. It keeps a length above zero, and its middle is 12.025.
    const auto w = Timeline::window(LookKnob::timerStart, LookKnob::timerEnd, look);
    EXPECT_EQ(w.start, 12);
    EXPECT_DOUBLE_EQ(w.end, 12.05);

    const LevelsCase cases[] = {
        {12, {{L::timer, 0}}},
        {12.025, {{L::timer, 0.5}}, 1e-9},
        {12.05, {{L::timer, 1}}, 1e-9},
        {12.5, {{L::timer, 1}}},
    };
    for (const auto& c : cases)
        expectLevels(Timeline::levels(c.t, look), c, "short window");
}

TEST(BreakCoverTimeline, SettledAtIsTheLatestEnd)
{
    LookTable longerQuote;
    longerQuote.knobs[LookKnob::quoteEnd] = 20;
    // A later quote moves the settled time to 20 but not the hiding of the escape row, which
    // counts from that row's own end: 13.5 + 7.5 = 21.
    EXPECT_EQ(Timeline::settledAt(longerQuote), 20);
    EXPECT_EQ(Timeline::escapeHidesAt(longerQuote), 21);
    EXPECT_LT(Timeline::levels(19, longerQuote).quote, 1);

    LookTable earlier;
    // With the escape row done at 12.5, the quote's end at 13 is the latest, and the row hides at
    // 12.5 + 7.5 = 20.
    earlier.knobs[LookKnob::escapeEnd] = 12.5;
    EXPECT_EQ(Timeline::settledAt(earlier), 13);
    EXPECT_EQ(Timeline::escapeHidesAt(earlier), 20);
}

TEST(BreakCoverTimeline, PreviewIsQuicker)
{
    // The effect is halfway at 0.3 s and full at 0.6 s, long before the rest. Timer, quote and
    // escape stand together at one half at 5 s, where the cover staggers them.
    const LevelsCase cases[] = {
        {0, allZero},
        {0.3,
            {{L::effect, 0.5}, {L::blur, 0.05}, {L::tone, 0}, {L::wallpaper, 0}, {L::timer, 0}, {L::quote, 0},
                {L::escape, 0}}},
        {0.6, {{L::effect, 1}, {L::blur, 0.1}}},
        {3.25, {{L::tone, 0.5}, {L::wallpaper, 0.3125}, {L::timer, 0}}},
        {5, {{L::effect, 1}, {L::timer, 0.5}, {L::quote, 0.5}, {L::escape, 0.5}}},
        {6, allOne},
        {60, allOne},
    };
    for (const auto& c : cases)
        expectLevels(Timeline::previewLevels(c.t), c, "preview");
}

TEST(BreakCoverTimeline, PreviewStartsStayInsideItsLength)
{
    LookTable look;
    // The words are set to start at 4 s in a preview of 1 s, so their start is pulled back to 0.95
    // and their middle is 0.975. The effect runs from 0 to 0.05, with its middle at 0.025.
    look.knobs[LookKnob::previewSettled] = 1;
    look.knobs[LookKnob::previewWordsStart] = 4;
    look.knobs[LookKnob::previewEffectEnd] = 0;
    // Words start 0.05 s before the end; an effect end of 0 counts as 0.05.
    const LevelsCase cases[] = {
        {0.95, {{L::timer, 0}}},
        {0.975, {{L::timer, 0.5}}, 1e-9},
        {0.025, {{L::effect, 0.5}}, 1e-9},
        {1, allOne},
    };
    for (const auto& c : cases)
        expectLevels(Timeline::previewLevels(c.t, look), c, "short preview");
}

} // namespace
} // namespace quillet
