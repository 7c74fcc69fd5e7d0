/*
 * Checks the choice of Qt platform as a pure function of four inputs, one table row per situation.
 * A platform named by the user is kept, with the argument ahead of the variable; otherwise xcb is
 * chosen. Either way xcb without an X display ends as noDisplay.
 */
#include <gtest/gtest.h>

#include "app/platform_choice.h"

namespace quillet {
namespace {

using Outcome = PlatformChoice::Outcome;

// choosesXcb is true where the user named no platform, even if no display is found.
// throughXWayland needs the x11 outcome and a Wayland display as well.
struct Case {
    const char* what;
    PlatformChoice::Inputs inputs; // variable, argument, display, Wayland display
    Outcome outcome;
    bool choosesXcb;
    bool throughXWayland;
};

TEST(PlatformChoice, X11WhereverADisplayIsAndTheUsersOwnChoiceStands)
{
    const QString x = QStringLiteral(":0");
    const QString wayland = QStringLiteral("wayland-0");
    const Case cases[] = {
        {"an X11 desktop", {{}, {}, x, {}}, Outcome::x11, true, false},
        {"a Wayland desktop with XWayland", {{}, {}, x, wayland}, Outcome::x11, true, true},
        {"Wayland without XWayland", {{}, {}, {}, wayland}, Outcome::noDisplay, true, false},
        {"no display at all", {}, Outcome::noDisplay, true, false},
        {"the user's Wayland", {QStringLiteral("wayland"), {}, x, wayland}, Outcome::asAsked, false, false},
        {"the user's offscreen, no display", {QStringLiteral("offscreen"), {}, {}, {}}, Outcome::asAsked, false, false},
        {"the user's xcb needs a display too", {QStringLiteral("xcb"), {}, {}, wayland}, Outcome::noDisplay, false, false},
        {"xcb with plugin options", {QStringLiteral("xcb:nograb"), {}, x, {}}, Outcome::x11, false, false},
        {"-platform wins over the variable", {QStringLiteral("xcb"), QStringLiteral("offscreen"), {}, {}},
            Outcome::asAsked, false, false},
        {"-platform xcb over a Wayland variable", {QStringLiteral("wayland"), QStringLiteral("xcb"), x, wayland},
            Outcome::x11, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlatformChoice choice = PlatformChoice::choose(c.inputs);
        EXPECT_EQ(choice.outcome, c.outcome);
        EXPECT_EQ(choice.choosesXcb, c.choosesXcb);
        EXPECT_EQ(choice.throughXWayland, c.throughXWayland);
        // The display name is compared for x11 alone, as bytes in the local encoding; for the
        // other outcomes the test makes no claim about it.
        if (c.outcome == Outcome::x11) {
            EXPECT_EQ(choice.display, c.inputs.display.toLocal8Bit());
        }
    }
}

} // namespace
} // namespace quillet
