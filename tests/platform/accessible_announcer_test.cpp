#include <gtest/gtest.h>

#include <QAccessible>

#include "platform/linux/accessible_announcer.h"

namespace quillet {
namespace {

// The offscreen platform has no accessibility bridge, so the alert itself
// cannot be heard here; what the bridge would read is checked instead.
TEST(AccessibleAnnouncer, ItsTextObjectCarriesTheLastWords)
{
    AccessibleAnnouncer announcer;
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(&announcer);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->childCount(), 0);

    announcer.announce(QStringLiteral("Focus ended. Break for 5 minutes."));
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Focus ended. Break for 5 minutes."));
    announcer.announce(QStringLiteral("Second"));
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Second"));
    EXPECT_TRUE(label->isValid());
}

} // namespace
} // namespace quillet
