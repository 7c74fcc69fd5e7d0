/*
 * Prepares a private display in startDisplay and then runs this test binary on it as a child,
 * turning the child's result into one expectation of the parent. startDisplay has to succeed
 * first, because the run methods use the display it creates.
 */
#include "tests/support/display_parent_fixture.h"

#include "tests/support/display_compositor.h"

namespace quillet::testing {

DisplayParentTest::DisplayParentTest(const char* childSwitch, const QString& childFilter)
    : childSwitch_(childSwitch), childFilter_(childFilter)
{
}

void DisplayParentTest::startDisplay(
    std::initializer_list<const char*> tools, const QString& screen, const std::vector<Monitor>& monitors)
{
    // The child is this same binary, so without the skip a parent test matched in the child would
    // start another display and another child.
    if (qEnvironmentVariableIsSet(childSwitch_))
        GTEST_SKIP();
    const QString missing = missingTool(tools);
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    display = std::make_unique<PrivateDisplay>(screen);
    ASSERT_TRUE(display->isUp());
    for (const Monitor& monitor : monitors)
        ASSERT_TRUE(display->setMonitor(monitor.name, monitor.geometry, monitor.output));
    ASSERT_TRUE(display->startWindowManager());
}

void DisplayParentTest::runChild(const QString& mode, int tests)
{
    const auto child = display->runThisBinary(childFilter_, childSwitch_, mode);
    EXPECT_TRUE(child.passed(tests)) << "exit " << child.exitCode << ": " << child.output.toStdString();
}

void DisplayParentTest::runChildUnderCompositor(const QString& mode, int tests)
{
    DisplayCompositor compositor(*display);
    // A failed assertion returns here, so the child does not run on an uncomposited screen.
    ASSERT_TRUE(compositor.isUp());
    runChild(mode, tests);
}

} // namespace quillet::testing
