// The program's settings window with its real panes: each pane picked in
// the sidebar shows whole at the standard size, nothing cut and nothing laid
// over anything else.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "app/mode_settings_view.h"
#include "settings/settings_root_view.h"
#include "settings/settings_sidebar.h"
#include "settings/settings_window_controller.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;

// What does not fit: a text or control narrower or shorter than it asks,
// or two texts over each other.
std::vector<std::string> cutOrOverlapping(QWidget& window)
{
    std::vector<std::string> faults;
    std::vector<std::pair<QRect, QString>> texts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        if ((!label && !button) || !w->isVisibleTo(&window))
            continue;
        const QString name = label ? label->text() : button->text();
        const QSize size = w->size();
        // A wrapped text may take any width: it asks only for the height it
        // needs at the width it has.
        const bool wraps = label && label->wordWrap();
        const int height = w->hasHeightForWidth() ? w->heightForWidth(size.width()) : w->sizeHint().height();
        if ((!wraps && size.width() < w->sizeHint().width()) || size.height() < height)
            faults.push_back(name.toStdString() + ": " + std::to_string(size.width()) + "x" + std::to_string(size.height())
                + " of " + std::to_string(w->sizeHint().width()) + "x" + std::to_string(height));
        if (label)
            texts.push_back({QRect(w->mapTo(&window, QPoint()), size), name});
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].first.intersects(texts[j].first))
                faults.push_back(texts[i].second.toStdString() + " over " + texts[j].second.toStdString());
    return faults;
}

class SettingsWindowFitTest : public ::testing::TestWithParam<BreakMode> {
protected:
    static AppHarness::Options options()
    {
        AppHarness::Options o;
        o.mode = GetParam();
        o.intro = BreakModes::Intro::done;
        return o;
    }
    AppHarness app {options()};
};

TEST_P(SettingsWindowFitTest, EveryPanePickedInTheSidebarShowsWhole)
{
    app.model->preferences().setLastSettingsPane("general");
    SettingsWindowController& settings = app.model->settingsWindow();
    settings.show();
    drainEvents();
    ASSERT_EQ(settings.pane(), SettingsPane::general);
    QWidget& window = *settings.window();
    EXPECT_EQ(window.size(), SettingsWindowController::kStandardSize);

    SettingsSidebar& sidebar = *settings.rootView().sidebar();
    for (const SettingsPane pane : sidebar.listedPanes()) {
        SCOPED_TRACE(std::string(toString(pane)));
        sidebar.setCurrentIndex(sidebar.indexOf(pane));
        drainEvents();
        EXPECT_EQ(settings.pane(), pane);
        EXPECT_EQ(cutOrOverlapping(window), std::vector<std::string> {});
    }

    // The other mode shows or hides the reminder's section within the pane.
    settings.show(SettingsPane::timer);
    drainEvents();
    auto* timer = window.findChild<ModeSettingsView*>();
    ASSERT_NE(timer, nullptr);
    (GetParam() == BreakMode::pomodoro ? timer->breakReminderTile() : timer->pomodoroTile())->click();
    drainEvents();
    EXPECT_NE(app.model->modes().mode(), GetParam());
    EXPECT_EQ(cutOrOverlapping(window), std::vector<std::string> {});
    // At the smallest size the rows wrap and narrow, but none reaches past
    // the window's side; a long pane scrolls, so rows may lie below it.
    window.resize(SettingsWindowController::kMinimumSize);
    drainEvents();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && w->isVisibleTo(&window)) {
            const int left = w->mapTo(&window, QPoint()).x();
            EXPECT_TRUE(left >= 0 && left + w->width() <= window.width())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " at x " << left << ", "
                << w->width() << " wide";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsWindowFitTest, ::testing::Values(BreakMode::pomodoro, BreakMode::breakReminder),
    [](const ::testing::TestParamInfo<BreakMode>& info) { return std::string(toString(info.param)); });

} // namespace
} // namespace quillet
