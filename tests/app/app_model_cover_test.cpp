// The break cover as the program wires it, on fakes and an offscreen screen:
// a pomodoro focus that runs out puts the cover up with the day's rounds,
// the notch light goes off under its words, Esc heard by its window skips
// the break, and the cover fades away while the next focus runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using K = AppCommand::Kind;
using P = FocusPhase;

bool logged(const AppHarness& app, const QString& line) { return app.log.contains(QStringLiteral("effects"), line); }

// Moves on in the cover's tick steps until `done`, at most `seconds`.
bool stepUntil(AppHarness& app, double seconds, const std::function<bool()>& done)
{
    for (double t = 0; t < seconds; t += 0.1) {
        if (done())
            return true;
        app.advance(Duration::milliseconds(100));
    }
    return done();
}

TEST(AppModelCover, AFocusThatRunsOutIsCoveredUntilEscSkipsTheBreak)
{
    AppHarness::Options options;
    options.settings = [](QSettings& s) {
        s.setValue(QStringLiteral("autoStartNext"), true);
        s.setValue(QStringLiteral("focusLineOn"), true);
    };
    // The offscreen platform's one screen.
    ScreenInfo screen = FakeScreens::plain(0, 0, 800, 800, 7);
    screen.name = "";
    options.screens = {screen};
    AppHarness app(options);
    app.perform(K::start);
    ASSERT_TRUE(app.model->notchEffects().light());
    app.advance(app.model->timer().engine().remaining() - Duration::seconds(15));

    BreakCoverController& cover = app.model->cover();
    ASSERT_TRUE(stepUntil(app, 30, [&] { return cover.isShowing() && isBreak(app.phase()); }))
        << app.log.messages(QStringLiteral("effects")).size();
    ASSERT_TRUE(cover.words().rounds());
    EXPECT_FALSE(cover.words().showsQuote());

    ASSERT_TRUE(stepUntil(app, 20, [&] { return cover.isCatching(); }));
    EXPECT_TRUE(logged(app, QStringLiteral("Break cover: taking clicks and keys")));
    EXPECT_TRUE(app.model->notchEffects().coverWordsShow());
    EXPECT_FALSE(app.model->notchEffects().light());
    ASSERT_TRUE(app.coverWindows->grabbed());

    CoverWindowSystem::KeyPress escape;
    escape.escape = true;
    ASSERT_TRUE(app.coverWindows->type(escape));
    drainEvents();
    EXPECT_TRUE(logged(app, QStringLiteral("Break cover: ended by Esc, heard by the window")));
    EXPECT_THAT(commandsOf(app.log), ::testing::Contains("skip"));
    EXPECT_EQ(app.phase(), P::focus);
    EXPECT_TRUE(cover.isLeaving());
    EXPECT_FALSE(app.coverWindows->grabbed());

    ASSERT_TRUE(stepUntil(app, 3, [&] { return !cover.isShowing(); }));
    EXPECT_TRUE(logged(app, QStringLiteral("Break cover gone: the break is over")));
    EXPECT_FALSE(app.model->notchEffects().coverWordsShow());
    EXPECT_TRUE(app.model->notchEffects().light());
}

TEST(AppModelCover, AnEffectTriedFromTheSettingsPlaysOnTheCoverUntilAKey)
{
    AppHarness::Options options;
    ScreenInfo screen = FakeScreens::plain(0, 0, 800, 800, 7);
    screen.name = "";
    options.screens = {screen};
    AppHarness app(options);
    BreakCoverController& cover = app.model->cover();
    app.perform(AppCommand::previewScreenEffect(ScreenEffect::fireflies));
    ASSERT_TRUE(cover.isTryingOut());
    EXPECT_TRUE(logged(app, QStringLiteral("Break cover preview: fireflies")));
    EXPECT_FALSE(app.model->effects().stage().hasShow());
    EXPECT_TRUE(cover.holdsLock());

    // The windows take the keyboard from 3 s on; any key then ends it.
    ASSERT_TRUE(stepUntil(app, 5, [&] { return app.coverWindows->grabbed().has_value(); }));
    CoverWindowSystem::KeyPress key;
    key.character = U'a';
    ASSERT_TRUE(app.coverWindows->type(key));
    drainEvents();
    ASSERT_TRUE(cover.preview()->isLeaving());
    ASSERT_TRUE(stepUntil(app, 3, [&] { return !cover.isTryingOut(); }));
    EXPECT_TRUE(logged(app, QStringLiteral("Break cover preview gone")));
    EXPECT_FALSE(cover.holdsLock());
}

} // namespace
} // namespace quillet
