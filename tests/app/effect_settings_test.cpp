// The effect settings over the whole program: rows and picker tiles change
// the stored choices at once, a fresh store over the same file reads them
// back, and a tile's try button starts the try-out on the cover.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QToolButton>

#include "cover/break_cover_controller.h"
#include "effects/effect_director.h"
#include "settings/effect_picker_page.h"
#include "settings/effect_tile.h"
#include "settings/notch_pane.h"
#include "settings/screen_effects_pane.h"
#include "settings/settings_window_controller.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;

template <class W>
W* shown(SettingsWindowController& settings)
{
    drainEvents();
    return settings.window()->findChild<W*>();
}

TEST(EffectSettings, ChoicesMadeInTheSettingsAreStoredAtOnce)
{
    AppHarness app;
    SettingsWindowController& settings = app.model->settingsWindow();
    settings.show(SettingsPane::screenEffects);
    auto* pane = shown<ScreenEffectsPane>(settings);
    ASSERT_NE(pane, nullptr);
    pane->effectSwitch()->click();
    EXPECT_FALSE(app.model->preferences().screenEffectOn());

    settings.navigation().openPicker(EffectPicker::screenEffect);
    auto* page = shown<EffectPickerPage>(settings);
    ASSERT_NE(page, nullptr);
    page->tile("screen.wildfire")->click();
    EXPECT_EQ(app.model->preferences().screenEffect(), ScreenEffect::wildfire);
    EXPECT_TRUE(app.model->preferences().screenEffectOn()) << "choosing turns the effect on";
    EXPECT_TRUE(page->tile("screen.wildfire")->isChecked());

    settings.show(SettingsPane::notch);
    auto* notch = shown<NotchPane>(settings);
    ASSERT_NE(notch, nullptr);
    notch->lineSwitch()->click();
    EXPECT_TRUE(app.model->preferences().focusLineOn());
    settings.navigation().openPicker(EffectPicker::companion);
    auto* companions = shown<EffectPickerPage>(settings);
    ASSERT_NE(companions, nullptr);
    companions->tile("companion.cat")->click();

    // What the next run reads.
    QSettings file(QString::fromStdString((app.folder / "Quillet.conf").string()), QSettings::IniFormat);
    Preferences again(file);
    EXPECT_EQ(again.screenEffect(), ScreenEffect::wildfire);
    EXPECT_TRUE(again.screenEffectOn());
    EXPECT_TRUE(again.focusLineOn());
    EXPECT_EQ(again.companion(), Companion::cat);
}

TEST(EffectSettings, ATilesTryButtonTriesTheEffectOnTheCover)
{
    AppHarness app;
    SettingsWindowController& settings = app.model->settingsWindow();
    settings.show(SettingsPane::screenEffects);
    settings.navigation().openPicker(EffectPicker::screenEffect);
    auto* page = shown<EffectPickerPage>(settings);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->tile("screen.fireflies")->tryButton(), nullptr);
    page->tile("screen.fireflies")->tryButton()->click();
    EXPECT_THAT(commandsOf(app.log), ::testing::Contains("previewScreenEffect(fireflies)"));
    // Played as a try-out: on the cover or, where the cover has no scene for
    // this screen, on the effect stage.
    EXPECT_TRUE(app.model->cover().isTryingOut() || app.model->effects().stage().showIsPreview());
    EXPECT_EQ(app.model->preferences().screenEffect(), ScreenEffect::snowfall) << "trying chooses nothing";
}

} // namespace
} // namespace quillet
