/*
 * Checks how a list of displays and their current spaces becomes the set of displays that are full
 * screen. The table of cases runs the static parser on well-formed and malformed lists. The
 * fixture tests then put a fake watch and two fake screens behind FullScreenSpaces, which matches
 * the parsed identifiers against the names of the screens asked about. They also cover a reading
 * that fails and a system that cannot give the list at all.
 */
#include <gtest/gtest.h>

#include "notch/fullscreen_detector.h"
#include "platform/fake/fake_fullscreen_watch.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

using nlohmann::json;
using Uuids = std::set<std::string>;

// Both parts are taken as json, not as text and object, so that a case can pass the wrong kind,
// such as 7 for the identifier or 4 for the space.
json entry(json identifier, json space)
{
    return {{"Display Identifier", std::move(identifier)}, {"Current Space", std::move(space)}};
}

struct UuidCase {
    // Used as the name of the generated test, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    json list;
    std::optional<std::string> mainUUID;
    Uuids expected;
};

class FullScreenDisplayUUIDs : public ::testing::TestWithParam<UuidCase> {};

TEST_P(FullScreenDisplayUUIDs, ReadsOnlyWellFormedFullScreenEntries)
{
    const auto& c = GetParam();
    EXPECT_EQ(FullScreenSpaces::fullScreenDisplayUUIDs(c.list, c.mainUUID), c.expected);
}

// Only a whole-number type of 4 counts; 0, 4.5 and the text "4" do not. The main display's
// identifier is upper-cased as well: "dp-1" comes back as "DP-1". A malformed entry drops out
// alone and leaves its neighbours in place.
INSTANTIATE_TEST_SUITE_P(Lists, FullScreenDisplayUUIDs,
    ::testing::Values(
        UuidCase {"MainStandsForTheMainDisplay", json::array({entry("Main", {{"type", 4}})}), "dp-1", {"DP-1"}},
        UuidCase {"MainWithoutAMainDisplayIsSkipped", json::array({entry("Main", {{"type", 4}})}), std::nullopt, {}},
        UuidCase {"IdentifiersAreUpperCased", json::array({entry("hdmi-a-1", {{"type", 4}})}), "DP-1",
            {"HDMI-A-1"}},
        UuidCase {"AnOrdinarySpaceIsNotFullScreen", json::array({entry("DP-2", {{"type", 0}})}), "DP-1", {}},
        UuidCase {"ATypeGivenAsTextCountsAsMissing", json::array({entry("DP-2", {{"type", "4"}})}), "DP-1", {}},
        UuidCase {"ATypeGivenAsAFractionCountsAsMissing", json::array({entry("DP-2", {{"type", 4.5}})}), "DP-1", {}},
        UuidCase {"AnIdentifierThatIsNoTextIsSkipped", json::array({entry(7, {{"type", 4}})}), "DP-1", {}},
        UuidCase {"ACurrentSpaceThatIsNoDictionaryIsSkipped", json::array({entry("DP-2", 4)}), "DP-1", {}},
        UuidCase {"OtherEntriesStillCount",
            json::array({json("stray"), entry("DP-2", {{"type", 4}}), json::object(), entry("DP-3", {{"type", 4}})}),
            "DP-1", {"DP-2", "DP-3"}},
        UuidCase {"AListThatIsNoArrayGivesNothing", json {{"Display Identifier", "DP-2"}}, "DP-1", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class FullScreenSpacesTest : public ::testing::Test {
protected:
    FullScreenSpacesTest()
    {
        auto main = FakeScreens::plain(0, 0, 1920, 1080, 1);
        main.name = "DP-1";
        auto side = FakeScreens::plain(1920, 0, 1280, 800, 2);
        // Lower case on purpose of the comparison: the list below says "HDMI-A-1", so the match
        // works only if screen names are upper-cased too.
        side.name = "hdmi-a-1";
        screens->set({main, side});
    }

    std::shared_ptr<FakeFullScreenWatch> watch = std::make_shared<FakeFullScreenWatch>();
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    FullScreenSpaces spaces {watch, screens};
};

TEST_F(FullScreenSpacesTest, KeepsOnlyTheGivenDisplaysThatAreMarked)
{
    watch->setSpaces(json::array({entry("DP-1", {{"type", 0}}), entry("HDMI-A-1", {{"type", 4}})}));
    EXPECT_EQ(spaces.fullScreenDisplays({1, 2}), (std::set<std::uint32_t> {2}));
    // Display 2 is the marked one but was not asked for, so it must not appear.
    EXPECT_EQ(spaces.fullScreenDisplays({1}), (std::set<std::uint32_t> {}));
    // A display no screen knows has no identifier and is left out.
    EXPECT_EQ(spaces.fullScreenDisplays({2, 99}), (std::set<std::uint32_t> {2}));
    EXPECT_TRUE(spaces.fullScreenDisplays({}).empty());
}

TEST_F(FullScreenSpacesTest, MainMarksTheFirstScreenOnlyWhenItIsAsked)
{
    watch->setSpaces(json::array({entry("Main", {{"type", 4}})}));
    EXPECT_EQ(spaces.fullScreenDisplays({1, 2}), (std::set<std::uint32_t> {1}));
    EXPECT_TRUE(spaces.fullScreenDisplays({2}).empty());
}

TEST_F(FullScreenSpacesTest, AFailedReadingGivesTheEmptySetWithoutALog)
{
    LogCapture log;
    // The watch is available here but its reading gives nothing, which is a different case from a
    // system without the list.
    watch->setSpaces(std::nullopt);
    EXPECT_TRUE(spaces.fullScreenDisplays({1, 2}).empty());
    EXPECT_TRUE(log.messages(QStringLiteral("app")).empty());
}

TEST_F(FullScreenSpacesTest, WhenTheSystemCannotTellItSaysSoOnceAndNeverReads)
{
    LogCapture log;
    watch->setAvailable(false);
    // A full-screen entry is on offer, so an empty answer shows that the list was not used.
    watch->setSpaces(json::array({entry("DP-1", {{"type", 4}})}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(spaces.fullScreenDisplays({1, 2}).empty());
    // Decided once: the system coming back later changes nothing.
    watch->setAvailable(true);
    EXPECT_TRUE(spaces.fullScreenDisplays({1, 2}).empty());
    // The whole log is compared, so four calls must leave exactly one message.
    EXPECT_EQ(log.messages(QStringLiteral("app")),
        std::vector<QString> {QStringLiteral("Spaces list not available: full-screen hiding is off")});
    EXPECT_EQ(watch->availabilityQueries(), 1);
    EXPECT_EQ(watch->readings(), 0);
}

} // namespace
} // namespace quillet
