/*
 * Checks how release versions are ordered and how an update feed is parsed and searched. Builders
 * nest a download in an item and items in a payload, with valid defaults, so a test spells out
 * just the part it varies. parse() must accept the payload before newest() can pick a release from
 * it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/update_catalog.h"

namespace quillet {
namespace {

// A text that does not parse is reported as a failure, and a default version is returned so that
// the calling test can go on without reading an empty optional.
UpdateVersion v(const std::string& version, const std::string& build = "")
{
    const auto parsed = UpdateVersion::parse(version, build);
    EXPECT_TRUE(parsed.has_value()) << version;
    return parsed.value_or(UpdateVersion {});
}

TEST(UpdateVersion, ComparesNumericallyWithTheBuildAsTieBreak)
{
    EXPECT_LT(v("1.9"), v("1.10"));
    EXPECT_EQ(v("1.2"), v("1.2.0"));
    EXPECT_LT(v("1.2", "7"), v("1.2.0", "8"));
    EXPECT_GT(v("2"), v("1.99.99.99", "999"));
    // Four parts are the most allowed, signs and spaces are refused, and the last text is too
    // large for 64 bits.
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2.3.4.5", "1.a", "-1", "+1", " 1", "1.2 ", "99999999999999999999"})
        EXPECT_FALSE(UpdateVersion::parse(bad, "")) << bad;
    EXPECT_FALSE(UpdateVersion::parse("1.2", "12b"));
}

nlohmann::json download(std::string kind = "appimage", std::string url = "https://example.test/q.AppImage",
    std::uint64_t length = 10)
{
    return {{"kind", kind}, {"arch", "x86_64"}, {"url", url}, {"length", length}, {"sha256", std::string(64, 'a')}};
}

nlohmann::json item(std::string version, std::string build = "1", nlohmann::json downloads = nullptr)
{
    // Null stands for "use the default download". An empty array is different and gives a release
    // with nothing to install.
    if (downloads.is_null())
        downloads = nlohmann::json::array({download()});
    return {{"version", version}, {"build", build}, {"critical", false}, {"notes", "n"}, {"downloads", downloads}};
}

std::string payload(nlohmann::json items, std::string product = "com.quillet.app")
{
    return nlohmann::json {{"feedFormat", 1}, {"product", product}, {"items", items}}.dump();
}

// One bad item is enough to refuse the whole payload. The size limit is inclusive at 512 MiB, or
// 536870912 bytes, and the case here is one byte over.
TEST(UpdateCatalog, RefusesPayloadsThatBreakTheFormat)
{
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"another product", payload(nlohmann::json::array({item("2.0")}), "com.other.app")},
        {"http download", payload({item("2.0", "1", {download("appimage", "http://example.test/q")})})},
        {"unknown kind", payload({item("2.0", "1", {download("deb")})})},
        {"zero length", payload({item("2.0", "1", {download("appimage", "https://e.test/q", 0)})})},
        {"over 512 MiB", payload({item("2.0", "1", {download("appimage", "https://e.test/q", 512ull * 1024 * 1024 + 1)})})},
        {"bad version", payload({item("2.0-beta")})},
        {"not json", "{"},
        {"format 2", R"({"feedFormat":2,"product":"com.quillet.app","items":[]})"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(UpdateCatalog::parse(c.payload, "com.quillet.app").hasValue()) << c.what;
}

TEST(UpdateCatalog, OffersOnlyStrictlyNewerReleasesAndKeepsASkipForScheduledChecks)
{
    const auto catalog = UpdateCatalog::parse(
        payload({item("1.4.0"), item("1.5.0", "150"), item("1.5.0", "151"), item("1.6.0", "1", nlohmann::json::array())}),
        "com.quillet.app");
    ASSERT_TRUE(catalog.hasValue()) << catalog.error();
    const auto newest = [&](const std::string& running, const std::string& build, const std::string& skipped,
                            bool scheduled) -> std::string {
        // The result is null when nothing fits, which the lambda turns into "none" so that rows
        // can compare plain text.
        const UpdateItem* found = catalog->newest(v(running, build), "x86_64", skipped, scheduled);
        return found ? found->version + "/" + found->build : "none";
    };
    EXPECT_EQ(newest("1.4.0", "1", "", true), "1.5.0/151");
    EXPECT_EQ(newest("1.5.0", "150", "", true), "1.5.0/151");
    EXPECT_EQ(newest("1.5.0", "151", "", true), "none"); // 1.6.0 has nothing for this machine
    EXPECT_EQ(newest("1.6.0", "", "", false), "none");   // no downgrade
    EXPECT_EQ(newest("1.3", "", "1.5.0", true), "none"); // nor the lesser release after a skip
    // A check that is not scheduled ignores the skip.
    EXPECT_EQ(newest("1.3", "", "1.5.0", false), "1.5.0/151");
    // Skipping an older release does not hide a newer one.
    EXPECT_EQ(newest("1.3", "", "1.4", true), "1.5.0/151");
}

} // namespace
} // namespace quillet
