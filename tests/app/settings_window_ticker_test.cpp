// The program's settings window carries the one ticker of its pictures,
// which runs while the window can be seen and stops once it is hidden.
#include <gtest/gtest.h>

#include <QWidget>

#include "previews/preview_ticker.h"
#include "settings/settings_window_controller.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;

TEST(SettingsWindowTicker, RunsForAMovingPictureWhileTheWindowShows)
{
    AppHarness::Options options;
    options.intro = BreakModes::Intro::done;
    AppHarness app {options};
    SettingsWindowController& settings = app.model->settingsWindow();
    QWidget& window = *settings.window();
    PreviewTicker* ticker = PreviewTicker::of(&window);
    ASSERT_NE(ticker, nullptr);
    settings.show();
    drainEvents();
    auto* picture = new QWidget(&window);
    picture->show();
    ticker->subscribe(picture, PreviewTicker::Rate::thirty);
    drainEvents();
    EXPECT_TRUE(ticker->isRunning());
    window.hide();
    drainEvents();
    EXPECT_FALSE(ticker->isRunning());
    window.show();
    drainEvents();
    EXPECT_TRUE(ticker->isRunning());
    // Asking again gives the same ticker: one per window.
    EXPECT_EQ(PreviewTicker::of(picture), ticker);
    EXPECT_EQ(&app.model->settingsWindow(), &settings);
}

} // namespace
} // namespace quillet
