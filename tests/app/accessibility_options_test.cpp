/*
 * Checks how DisplayOptions compares and describes its four flags, and that AccessibilityOptions
 * starts from the desktop settings, follows their changes and drops its listener when destroyed.
 * The tests alter a fake desktop with set(), call announceChange(), then look at the current
 * value, the number of changed signals and the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/accessibility_options.h"
#include "platform/fake/fake_desktop_settings.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

class AccessibilityOptionsTest : public ::testing::Test {
protected:
    // Shared with the object under test, so a test can still drive the desktop after that object
    // is gone.
    std::shared_ptr<FakeDesktopSettings> desktop = std::make_shared<FakeDesktopSettings>();
    LogCapture logs;
};

TEST(DisplayOptions, DefaultsAndDescription)
{
    const DisplayOptions none;
    EXPECT_EQ(none, (DisplayOptions {false, false, false, false}));
    // The initialisers go by position, in the order the description prints them, so {true} sets
    // reduceMotion and leaves the other three false.
    EXPECT_EQ(DisplayOptions {true}.description(),
        "DisplayOptions(reduceMotion: true, reduceTransparency: false, increaseContrast: false, "
        "differentiateWithoutColor: false)");
    EXPECT_EQ((DisplayOptions {false, true, true, true}.description()),
        "DisplayOptions(reduceMotion: false, reduceTransparency: true, increaseContrast: true, "
        "differentiateWithoutColor: true)");
    EXPECT_NE((DisplayOptions {false, false, false, true}), none);
}

TEST_F(AccessibilityOptionsTest, StartsFromTheDesktopAndFollowsItsChanges)
{
    // Set before the object is built, so the value checked below comes from its first reading.
    desktop->set({false, false, true, false});
    AccessibilityOptions options(desktop);
    EXPECT_EQ(options.current(), (DisplayOptions {false, false, true, false}));
    EXPECT_TRUE(logs.messages("app").empty()) << "the first reading is not a change";

    int heard = 0;
    QObject::connect(&options, &AccessibilityOptions::changed, [&] { ++heard; });
    desktop->set({true, false, true, false});
    desktop->announceChange();
    EXPECT_TRUE(options.current().reduceMotion);
    EXPECT_EQ(heard, 1);
    EXPECT_THAT(logs.messages("app"),
        ::testing::ElementsAre("Display options changed: DisplayOptions(reduceMotion: true, reduceTransparency: "
                               "false, increaseContrast: true, differentiateWithoutColor: false)"));

    // The same again, or a change of some other desktop setting: nothing.
    desktop->announceChange();
    desktop->announceChange();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(logs.messages("app").size(), 1u);
}

TEST_F(AccessibilityOptionsTest, SetCurrentTellsObserversOnlyOfDifferences)
{
    AccessibilityOptions options(desktop);
    int heard = 0;
    QObject::connect(&options, &AccessibilityOptions::changed, [&] { ++heard; });
    // All four flags false is already the current value here, so no signal is due.
    options.setCurrent({});
    EXPECT_EQ(heard, 0);
    // The first call turns on reduceTransparency and signals; the second brings no difference, so
    // the count stays at 1.
    options.setCurrent({false, true});
    options.setCurrent({false, true});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(logs.messages("app").empty()) << "only a desktop change is logged";
}

TEST_F(AccessibilityOptionsTest, LetsGoOfTheDesktopWhenGone)
{
    {
        AccessibilityOptions options(desktop);
        EXPECT_TRUE(desktop->hasListener());
    }
    EXPECT_FALSE(desktop->hasListener());
    // Announced once more after the object is gone, to show that nothing still calls into it.
    desktop->announceChange();
}

} // namespace
} // namespace quillet
