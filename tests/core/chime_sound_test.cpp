/*
 * Pins the chime catalogue, the lookup of a chime by id and the arithmetic that turns samples into
 * a drawable shape. The catalogue tests read one shared list, and allIDs, the groups, find and
 * resolve must agree with it on content and order. The shape tests need no catalogue: measureShape
 * reduces samples to a loudness per slice, and resampleShape fits such a list to a number of bars.
 * Both are compared with values worked out by hand or by a second, plainer calculation in the
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/chime_shape.h"
#include "core/chime_sound.h"

namespace quillet {
namespace {

TEST(ChimeCatalog, ThirtyUniqueSoundsGroupedInOrder)
{
    const auto& catalog = ChimeSound::catalog();
    // Stops the test on a wrong size, since the lines below index the list directly. Entry 23 is
    // the first gentle sound: 8 games, 8 computers and 7 classic ones come before it.
    ASSERT_EQ(catalog.size(), 30u);
    EXPECT_EQ(catalog.front().id, "pickup");
    EXPECT_EQ(catalog.back().id, "strum");
    EXPECT_EQ(catalog[23].id, "quillet");
    EXPECT_EQ(catalog[23].name, "Quillet");
    EXPECT_EQ(catalog[23].group, ChimeGroup::gentle);
    EXPECT_EQ(catalog[23].summary, "Today's chime, softer. Two soft bell notes.");
    EXPECT_DOUBLE_EQ(catalog[23].length, 1.6);
    EXPECT_EQ(catalog[23].fileName(), "QuilletChime-quillet.wav");
    EXPECT_EQ(&ChimeSound::catalog(), &catalog); // built once

    std::set<std::string> ids;
    std::vector<std::string> inOrder;
    for (const auto& sound : catalog) {
        // The second part of insert's result is false for an id already in the set, so a duplicate
        // fails and prints itself.
        EXPECT_TRUE(ids.insert(sound.id).second) << sound.id;
        inOrder.push_back(sound.id);
        EXPECT_FALSE(sound.name.empty()) << sound.id;
        EXPECT_FALSE(sound.summary.empty()) << sound.id;
        EXPECT_GT(sound.length, 0) << sound.id;
        EXPECT_GE(sound.length, 0.6) << sound.id;
        EXPECT_LE(sound.length, 2.8) << sound.id;
        for (char c : sound.id)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-') << sound.id;
        // The stored shape: 192 values in 0...1, loudest exactly 1, ending quiet.
        ASSERT_EQ(sound.shape.size(), kChimeShapeBins) << sound.id;
        // The size assertion has to come first: on an empty shape max_element returns the end
        // iterator, which must not be dereferenced.
        EXPECT_EQ(*std::max_element(sound.shape.begin(), sound.shape.end()), 1.0) << sound.id;
        EXPECT_GE(*std::min_element(sound.shape.begin(), sound.shape.end()), 0.0) << sound.id;
        EXPECT_LE(sound.shape.back(), 0.05) << sound.id;
    }
    EXPECT_EQ(ChimeSound::allIDs(), inOrder);

    // Usable as a set element; a changed field makes another sound.
    std::unordered_set<ChimeSound> all(catalog.begin(), catalog.end());
    // Thirty elements survive, so no two sounds compare equal. The lookup of the longer copy must
    // miss even if the hash were to ignore the length, because a hit in the set also needs
    // equality.
    EXPECT_EQ(all.size(), 30u);
    ChimeSound longer = catalog[23];
    longer.length = 1.7;
    EXPECT_NE(longer, catalog[23]);
    EXPECT_FALSE(all.contains(longer));
}

TEST(ChimeCatalog, GroupsTogetherListEverySoundOnceInCatalogOrder)
{
    struct Case {
        ChimeGroup group;
        std::size_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {ChimeGroup::games, 8, "pickup", "chiptune"},
        {ChimeGroup::computers, 8, "watch", "buzz"},
        {ChimeGroup::classic, 7, "spring", "typewriter"},
        {ChimeGroup::gentle, 7, "quillet", "strum"},
    };
    // Joined in the order of the table above, the groups must rebuild the catalogue exactly. That
    // catches a sound that is left out, listed twice or stored among another group's sounds.
    std::vector<std::string> joined;
    for (const auto& c : cases) {
        const auto sounds = ChimeSound::sounds(c.group);
        ASSERT_EQ(sounds.size(), c.count) << toString(c.group);
        EXPECT_EQ(sounds.front().id, c.first);
        EXPECT_EQ(sounds.back().id, c.last);
        for (const auto& s : sounds) {
            EXPECT_EQ(s.group, c.group) << s.id;
            joined.push_back(s.id);
        }
    }
    EXPECT_EQ(joined, ChimeSound::allIDs());
}

TEST(ChimeCatalog, GroupNamesAndTexts)
{
    EXPECT_EQ(allCases<ChimeGroup>().size(), 4u);
    EXPECT_EQ(fromString<ChimeGroup>("gentle"), ChimeGroup::gentle);
    EXPECT_EQ(fromString<ChimeGroup>("Gentle"), std::nullopt);
    EXPECT_EQ(fromString<ChimeGroup>(""), std::nullopt);
    EXPECT_EQ(title(ChimeGroup::games), "Games");
    EXPECT_EQ(summary(ChimeGroup::games), "Little tunes and zaps from 8-bit games.");
    EXPECT_EQ(summary(ChimeGroup::classic), "The sound style of early desktop computers.");
}

TEST(ChimeCatalog, FindMatchesTheIdentifierExactly)
{
    ASSERT_NE(ChimeSound::find("hard-drive"), nullptr);
    EXPECT_EQ(ChimeSound::find("hard-drive")->name, "Hard drive");
    // A different case, a leading space or a space in place of the hyphen is enough to miss;
    // nothing is trimmed or folded.
    for (const char* miss : {"Hard-drive", "QUILLET", "hard drive", " quillet", "", "glass"})
        EXPECT_EQ(ChimeSound::find(miss), nullptr) << miss;
}

TEST(ChimeCatalog, ResolveFallsBackToTheDefaultThenTheFirstSound)
{
    EXPECT_EQ(ChimeSound::resolve("laser").id, "laser");
    // Matching is exact here too, so one capital letter loses laser and gives the default.
    EXPECT_EQ(ChimeSound::resolve("Laser").id, "quillet");
    EXPECT_EQ(ChimeSound::resolve("glass").id, "quillet"); // a sound of an earlier version
    EXPECT_EQ(ChimeSound::resolve(std::nullopt).id, "quillet");

    // Entry 4 is laser and entry 9 is touch-tone. With quillet absent, the fallback is the first
    // entry of the list passed in, not pickup from the full catalogue.
    const std::vector<ChimeSound> withoutDefault {ChimeSound::catalog()[4], ChimeSound::catalog()[9]};
    EXPECT_EQ(ChimeSound::resolve("touch-tone", withoutDefault).id, "touch-tone");
    EXPECT_EQ(ChimeSound::resolve("glass", withoutDefault).id, "laser");
    EXPECT_EQ(ChimeSound::resolve(std::nullopt, withoutDefault).id, "laser");
}

TEST(ChimeCatalog, TheTapAndTheSwellKeepTheirDescribedOpenings)
{
    // A tap that dies away, and a drive that swells as it spins up.
    const std::vector<double> knock {1.00, 0.87, 0.74, 0.64, 0.54, 0.46, 0.40, 0.33, 0.29, 0.25, 0.21, 0.18, 0.15,
        0.13, 0.11, 0.10};
    const std::vector<double> hardDrive {0.00, 0.05, 0.08, 0.12, 0.16, 0.20, 0.25, 0.28, 0.33, 0.37, 0.41, 0.45,
        0.50, 0.53, 0.57, 0.60};
    for (const auto& [id, opening] : {std::pair {"knock", knock}, std::pair {"hard-drive", hardDrive}}) {
        const auto& shape = ChimeSound::find(id)->shape;
        // The tables have two decimals, and the tolerance lets a stored value differ from them by
        // two hundredths.
        for (std::size_t i = 0; i < opening.size(); ++i)
            EXPECT_NEAR(shape[i], opening[i], 0.021) << id << " value " << i;
    }
    // The second tap comes later and is no louder than the first.
    const auto& knockShape = ChimeSound::find("knock")->shape;
    EXPECT_EQ(knockShape[0], 1.0);
    // Skips the first 40 values, because the opening tap alone would satisfy the check. It has
    // already fallen to 0.10 by value 15, so a peak above 0.3 this late must be the second tap.
    EXPECT_GT(*std::max_element(knockShape.begin() + 40, knockShape.end()), 0.3);
}

TEST(ChimeSelection, OneChimeOrRandom)
{
    EXPECT_FALSE(ChimeSelection::one("piano").isRandom());
    EXPECT_EQ(ChimeSelection::one("piano").id(), "piano");
    EXPECT_TRUE(ChimeSelection::random().isRandom());
    // A random selection carries no id, so code that reads one must handle nullopt.
    EXPECT_EQ(ChimeSelection::random().id(), std::nullopt);
    EXPECT_EQ(ChimeSelection::one("piano"), ChimeSelection::one("piano"));
    EXPECT_NE(ChimeSelection::one("piano"), ChimeSelection::one("knock"));
    EXPECT_NE(ChimeSelection::one("piano"), ChimeSelection::random());
}

TEST(ChimeShape, MeasuresRmsPerSliceScaledToTheLoudest)
{
    // Four slices of 3 samples: silence, a square of 0.5, a square of 1, 0.25.
    const std::vector<double> samples {0, 0, 0, 0.5, -0.5, 0.5, 1, -1, 1, 0.25, -0.25, 0.25};
    // Squaring removes the signs, so a square wave measures its own amplitude: the slice 0.5,
    // -0.5, 0.5 gives 0.5, where a plain mean would give 0.17. The loudest slice is 1, so scaling
    // changes nothing here.
    EXPECT_EQ(measureShape(samples, 4), (std::vector<double> {0, 0.5, 1, 0.25}));
    // Uneven slices start at floor(k * count / bins): 5 samples in 2 slices are 2 + 3.
    EXPECT_EQ(measureShape({2, -2, 1, 1, -1}, 2), (std::vector<double> {1, 0.5}));
    // Silence has no loudest slice to scale by. Dividing 0 by 0 would give NaN, which does not
    // equal the expected zeros.
    EXPECT_EQ(measureShape(std::vector<double>(10, 0.0), 5), std::vector<double>(5, 0.0));
    EXPECT_TRUE(measureShape({}, 4).empty());
}

// Repeats 0, 0.1 ... 0.6 with a period of 7, which shares no factor with the runs of 4 used below,
// so neighbouring bars get different means. A top of 0.6 rather than 1 makes any scaling visible.
std::vector<double> ramp(std::size_t n)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(double(i % 7) / 10.0);
    return out;
}

TEST(ChimeShape, ResampleToFewerBarsTakesMeansOfRuns)
{
    const auto values = ramp(192);
    const auto bars = resampleShape(values, 48);
    ASSERT_EQ(bars.size(), 48u);
    std::vector<double> means;
    for (std::size_t i = 0; i < 48; ++i)
        means.push_back((values[4 * i] + values[4 * i + 1] + values[4 * i + 2] + values[4 * i + 3]) / 4);
    // Scaling divides by the tallest mean, not the tallest input. The best run is 0.3, 0.4, 0.5,
    // 0.6 with a mean of 0.45, so bar 0, with a mean of 0.15, becomes a third.
    const double tallest = *std::max_element(means.begin(), means.end());
    for (std::size_t i = 0; i < 48; ++i)
        EXPECT_DOUBLE_EQ(bars[i], means[i] / tallest) << i;

    // A ratio that is not whole: 5 values in 2 bars are [0, 3) and [2, 5).
    EXPECT_EQ(resampleShape({1, 2, 3, 4, 5}, 2), (std::vector<double> {0.5, 1}));
}

TEST(ChimeShape, ResampleToMoreBarsInterpolatesAndScales)
{
    const auto values = ramp(192);
    const auto bars = resampleShape(values, 400);
    ASSERT_EQ(bars.size(), 400u);
    EXPECT_DOUBLE_EQ(*std::max_element(bars.begin(), bars.end()), 1.0);
    // Bar 1 of 400 sits at c = 0.48 * 1.5 - 0.5 = 0.22 between values 0 and 1.
    const double raw1 = 0.78 * values[0] + 0.22 * values[1];
    std::vector<double> raw;
    for (int i = 0; i < 400; ++i) {
        // Places the centre of bar i on the scale of the values, 192 / 400 = 0.48 values per bar.
        // The last bar would land at 191.26, past the last value, hence the clamp.
        const double c = std::clamp(0.48 * (i + 0.5) - 0.5, 0.0, 191.0);
        const auto lo = std::size_t(c);
        // At c = 191 the right neighbour has weight 0 but is still read, so its index must be held
        // at 191.
        raw.push_back((1 - (c - double(lo))) * values[lo] + (c - double(lo)) * values[std::min<std::size_t>(lo + 1, 191)]);
    }
    const double tallest = *std::max_element(raw.begin(), raw.end());
    EXPECT_NEAR(bars[1], raw1 / tallest, 1e-12);
    EXPECT_EQ(bars[0], 0.0); // clamped to the first value
    EXPECT_NEAR(bars[399], values[191] / tallest, 1e-12); // clamped to the last

    // Two values over four bars: c = -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
    EXPECT_EQ(resampleShape({0.5, 0.25}, 4), (std::vector<double> {1, 0.875, 0.625, 0.5}));
}

TEST(ChimeShape, ResampleLeavesSomeInputsAlone)
{
    // The tallest value here is 0.6, so getting the list back unchanged shows that an equal, zero
    // or negative bar count skips the scaling as well.
    const auto values = ramp(192);
    EXPECT_EQ(resampleShape(values, 192), values); // not even scaled
    EXPECT_EQ(resampleShape(values, 0), values);
    EXPECT_EQ(resampleShape(values, -3), values);
    EXPECT_TRUE(resampleShape({}, 48).empty());
    // All zeros stay zeros rather than dividing by nothing.
    EXPECT_EQ(resampleShape(std::vector<double>(8, 0.0), 4), std::vector<double>(4, 0.0));
}

} // namespace
} // namespace quillet
