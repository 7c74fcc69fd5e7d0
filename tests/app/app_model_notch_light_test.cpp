// The notch light as the program wires it: a call on the camera or the
// microphone takes it away, and Reduce Motion from the desktop makes it still.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using K = AppCommand::Kind;

// Both settings are needed: focusLineOn gives the light something to show, and smartPause makes
// the model listen for calls.
TEST(AppModelNotchLight, ACallHidesTheLightAndReduceMotionMakesItStill)
{
    AppHarness::Options options;
    options.settings = [](QSettings& s) {
        s.setValue(QStringLiteral("focusLineOn"), true);
        s.setValue(QStringLiteral("smartPause"), true);
    };
    AppHarness app(options);
    app.perform(K::start);
    // A short step of the clock lets the change reach the notch before it is read.
    app.advance(Duration::milliseconds(10));
    ASSERT_TRUE(app.model->smartPause().isListening());
    NotchEffects& notch = app.model->notchEffects();
    ASSERT_TRUE(notch.light());
    EXPECT_TRUE(notch.light()->glide);

    struct Row {
        FakeInUseSignal* signal;
        const char* name;
    };
    // Each signal is switched off again before the next row, so the microphone is tested without
    // the camera's help, and the light's return is checked for both.
    for (const Row& r : {Row {app.camera, "camera"}, Row {app.microphone, "microphone"}}) {
        r.signal->report(true);
        app.advance(Duration::milliseconds(10));
        EXPECT_FALSE(notch.light()) << r.name;
        EXPECT_TRUE(notch.hidesEars()) << r.name;
        r.signal->report(false);
        app.advance(Duration::milliseconds(10));
        EXPECT_TRUE(notch.light()) << r.name;
    }
    EXPECT_TRUE(app.log.contains(QStringLiteral("effects"),
        QStringLiteral("Notch effect: none (ears hidden until hover) (quiet: a call is on)")));

    // The new values are set first and announced second, so whoever reacts to the change reads the
    // new state. The light stays on but trades glide for still.
    app.desktop->set({true, false, false, false});
    app.desktop->announceChange();
    drainEvents();
    ASSERT_TRUE(notch.light());
    EXPECT_TRUE(notch.light()->still);
    EXPECT_FALSE(notch.light()->glide);
}

} // namespace
} // namespace quillet
