/*
 * Checks AppInfo's two sources, the built-in values and the JSON file named by QUILLET_INFO_FILE.
 * The variable is process-wide, so the test that sets it also unsets it at its end.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

#include "platform/app_info.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

TEST(AppInfo, TheDefaultBuildHasNoKeyAndNoFeed)
{
    const AppInfo info = AppInfo::builtIn();
    EXPECT_FALSE(info.shortVersion.empty());
    EXPECT_TRUE(info.usageKey.empty());
    EXPECT_TRUE(info.usageHost.empty());
    EXPECT_TRUE(info.updateFeed.value_or("").empty());
}

TEST(AppInfo, TheInfoFileReplacesTheBuiltInOneWhole)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("info.json").toStdString();
    // In this raw string \n stays a backslash and an n on disk, and reading the JSON turns it into
    // a newline. The temporary stream closes with the statement, so the file is complete before it
    // is read.
    std::ofstream(path) << R"({"usageHost":"https://127.0.0.1:9","usageKey":"phc_k","updateFeed":"https://f\n"})";
    ::setenv("QUILLET_INFO_FILE", path.c_str(), 1);
    AppInfo info = AppInfo::current();
    EXPECT_EQ(info.usageHost, "https://127.0.0.1:9");
    EXPECT_EQ(info.usageKey, "phc_k");
    EXPECT_EQ(info.updateFeed, "https://f\n"); // as written
    EXPECT_TRUE(info.shortVersion.empty());    // not merged with the built-in one

    // Unreadable: empty, logged without the path.
    LogCapture log;
    const std::string missing = dir.filePath("secret-place.json").toStdString();
    ::setenv("QUILLET_INFO_FILE", missing.c_str(), 1);
    // Also shows that the variable is looked up again rather than the first result kept.
    EXPECT_EQ(AppInfo::current(), AppInfo {});
    const auto lines = log.messages("app");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith("The info file could not be read: "));
    EXPECT_FALSE(lines[0].contains("secret-place"));
    ::unsetenv("QUILLET_INFO_FILE");
}

} // namespace
} // namespace quillet
