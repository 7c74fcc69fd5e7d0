#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/chime_sound.h"

namespace quillet {
namespace {

TEST(ChimeCatalog, ThirtyUniqueSoundsGroupedInOrder)
{
    const auto& catalog = ChimeSound::catalog();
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
        EXPECT_TRUE(ids.insert(sound.id).second) << sound.id;
        inOrder.push_back(sound.id);
        EXPECT_FALSE(sound.name.empty()) << sound.id;
        EXPECT_FALSE(sound.summary.empty()) << sound.id;
        EXPECT_GT(sound.length, 0) << sound.id;
        for (char c : sound.id)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-') << sound.id;
    }
    EXPECT_EQ(ChimeSound::allIDs(), inOrder);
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
    EXPECT_EQ(summary(ChimeGroup::classic), "The sound style of early Mac and Windows.");
}

TEST(ChimeCatalog, FindMatchesTheIdentifierExactly)
{
    ASSERT_NE(ChimeSound::find("hard-drive"), nullptr);
    EXPECT_EQ(ChimeSound::find("hard-drive")->name, "Hard drive");
    for (const char* miss : {"Hard-drive", "QUILLET", "hard drive", " quillet", "", "glass"})
        EXPECT_EQ(ChimeSound::find(miss), nullptr) << miss;
}

TEST(ChimeCatalog, ResolveFallsBackToTheDefaultThenTheFirstSound)
{
    EXPECT_EQ(ChimeSound::resolve("laser").id, "laser");
    EXPECT_EQ(ChimeSound::resolve("Laser").id, "quillet");
    EXPECT_EQ(ChimeSound::resolve("glass").id, "quillet"); // a sound of an earlier version
    EXPECT_EQ(ChimeSound::resolve(std::nullopt).id, "quillet");

    const std::vector<ChimeSound> withoutDefault {ChimeSound::catalog()[4], ChimeSound::catalog()[9]};
    EXPECT_EQ(ChimeSound::resolve("touch-tone", withoutDefault).id, "touch-tone");
    EXPECT_EQ(ChimeSound::resolve("glass", withoutDefault).id, "laser");
    EXPECT_EQ(ChimeSound::resolve(std::nullopt, withoutDefault).id, "laser");
}

} // namespace
} // namespace quillet
