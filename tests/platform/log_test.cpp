/*
 * Checks what callers of the logging layer rely on: category names under one prefix, one shared
 * category object per name, the text of described errors, and first-frame marks. Lines are read
 * back through a LogCapture that must exist before they are logged. The signpost tests install a
 * recorder in a process-wide slot, which their fixture clears afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/describe_error.h"
#include "core/timer_snapshot.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/recording_signposter.h"
#include "platform/log.h"

namespace quillet {
namespace {

TEST(Log, CategoriesLiveUnderTheSubsystem)
{
    struct Case {
        const QLoggingCategory& category;
        const char* name;
    };
    const Case cases[] = {
        {Log::app(), "com.quillet.app.app"},
        {Log::persistence(), "com.quillet.app.persistence"},
        {Log::timer(), "com.quillet.app.timer"},
        {Log::effects(), "com.quillet.app.effects"},
        {Log::sound(), "com.quillet.app.sound"},
        {Log::smartPause(), "com.quillet.app.smartPause"},
        {Log::breadcrumb(), "com.quillet.app.breadcrumb"},
        {Log::stats(), "com.quillet.app.stats"},
        {Log::updates(), "com.quillet.app.updates"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.category.categoryName(), c.name);
}

TEST(Log, MakeLoggerSharesOneCategoryPerName)
{
    // Addresses are compared, not names: a category asked for by name must be the very object that
    // the accessor returns.
    EXPECT_EQ(&Log::makeLogger("timer"), &Log::timer());
    EXPECT_EQ(&Log::makeLogger("custom"), &Log::makeLogger("custom"));
    EXPECT_STREQ(Log::makeLogger("custom").categoryName(), "com.quillet.app.custom");
}

TEST(Log, LinesReachTheirCategoryAtTheirLevel)
{
    LogCapture capture;
    qCInfo(Log::app()).noquote() << "Launched (test)";
    qCWarning(Log::persistence()).noquote() << "Timer state could not be read: x";
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, QtInfoMsg);
    EXPECT_EQ(lines[1].type, QtWarningMsg);
    EXPECT_TRUE(capture.contains("app", "Launched (test)"));
    EXPECT_EQ(capture.messages("persistence").size(), 1u);
}

TEST(DescribeError, GivesDomainSpaceCode)
{
    std::error_code missing;
    // The overload with an error code reports the missing file without throwing. The size has no
    // meaning then.
    [[maybe_unused]] auto size = std::filesystem::file_size("/nonexistent/quillet", missing);
    ASSERT_TRUE(missing);
    // The 2 is ENOENT. The category's name is taken from the error itself, so the test does not
    // fix its wording.
    EXPECT_EQ(describeError(missing), std::string(missing.category().name()) + " 2");
    EXPECT_EQ(describeError(TimerSnapshotError::unreadable()), "Quillet.TimerSnapshotError 2");
    // The 3 is the version that was read and does not show in the text; the 0 is the error's code.
    EXPECT_EQ(describeError(TimerSnapshotError::unsupportedVersion(3)), "Quillet.TimerSnapshotError 0");
}

class Signposts : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a recorder does not stay installed and collect the marks
    // of later tests.
    void TearDown() override { Log::setSignposter(nullptr); }
};

TEST_F(Signposts, FirstFrameEventsHaveDistinctIds)
{
    auto recorder = std::make_shared<RecordingSignposter>();
    Log::setSignposter(recorder);
    Log::markFirstFrame("cloudyFog on L");
    Log::markFirstFrame("cloudyFog on R");
    auto marks = recorder->marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].name, "First frame");
    EXPECT_EQ(marks[0].message, "cloudyFog on L");
    // Both marks share the name "First frame", so the id has to keep them apart.
    EXPECT_NE(marks[0].id, marks[1].id);
}

TEST_F(Signposts, NothingIsEmittedWhenSignpostsAreOff)
{
    auto recorder = std::make_shared<RecordingSignposter>(false);
    Log::setSignposter(recorder);
    Log::markFirstFrame("x");
    EXPECT_TRUE(recorder->marks().empty());
}

TEST_F(Signposts, DefaultSignposterLogsAtDebugLevel)
{
    LogCapture capture;
    // Filter rules hold for the whole process and are replaced as a set, so the call at the end
    // drops this one again.
    QLoggingCategory::setFilterRules(QStringLiteral("com.quillet.app.signpost.debug=true"));
    Log::markFirstFrame("wildfire");
    auto lines = capture.messages("signpost");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].toStdString(), ::testing::HasSubstr("First frame"));
    EXPECT_THAT(lines[0].toStdString(), ::testing::HasSubstr("wildfire"));
    QLoggingCategory::setFilterRules(QString());
}

} // namespace
} // namespace quillet
