/*
 * Shows the sound, stats, about and telemetry panes in a real settings window and checks both the
 * widgets and the rendered pixels. The fixture keeps the fake player, schedule, chime and stats,
 * and open() builds a window around pointers to them, so they have to outlive the controller. A
 * test opens a pane, takes the current page from the controller and then looks for the pane's type
 * or measures how much accent colour a row carries.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "platform/fake/fake_sound_player.h"
#include "platform/fake/manual_schedule.h"
#include "settings/about_pane.h"
#include "settings/chime_picker_page.h"
#include "settings/chime_row.h"
#include "settings/settings_root_view.h"
#include "settings/settings_window_controller.h"
#include "settings/sound_pane.h"
#include "settings/stats_pane.h"
#include "settings/telemetry_pane.h"
#include "signals/chime.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/renders.h"
#include "timer/stats.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using P = SettingsPane;

// Share of the pixels in `area` near `colour`.
double shareNear(const QImage& image, const QRect& area, const QColor& colour)
{
    int near = 0;
    int all = 0;
    // QRect's bottom() and right() name the last row and column inside it, hence <=. The area has
    // to lie inside the image; the caller below cuts it to image.rect() first.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            const int d = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                + std::abs(c.blue() - colour.blue());
            // The three channel differences are summed: 19 off in each gives 57 and counts as
            // near, 20 off in each gives 60 and does not.
            if (d < 60)
                ++near;
        }
    }
    // An empty area gives 0 instead of a division by zero.
    return all ? double(near) / all : 0;
}

class SoundPanesWindowTest : public ::testing::Test {
protected:
    SettingsRig rig;
    FakeSoundPlayer player;
    ManualSchedule schedule;
    Chime chime {player, schedule.clock(), schedule.schedule()};
    Stats stats {StatsStoreFile::Location::memory()};
    // Declared last and so destroyed first, while the chime and stats it points to still exist.
    std::unique_ptr<SettingsWindowController> controller;

    void open(P pane)
    {
        SettingsContext ctx = rig.context();
        ctx.services.chime = &chime;
        ctx.services.stats = &stats;
        ctx.services.perform = [](const AppCommand&) {};
        ctx.services.usage = UsageSharing {[] { return true; }, [](bool) {}, [] {}};
        // The new controller is complete before the assignment destroys the old one, so a second
        // open() has two for a moment.
        controller = std::make_unique<SettingsWindowController>(std::move(ctx));
        controller->show(pane);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        controller->window()->resize(860, 600);
        settle();
    }
    QWidget* page() { return controller->rootView().page(); }
};

TEST_F(SoundPanesWindowTest, EachPaneShowsInTheWindow)
{
    stats.finishWrites();
    settle();
    const std::pair<P, const char*> panes[] {
        {P::sound, "sound"}, {P::stats, "stats"}, {P::about, "about"}, {P::telemetry, "telemetry"}};
    for (const auto& [pane, name] : panes) {
        open(pane);
        QWidget* p = page();
        ASSERT_NE(p, nullptr) << name;
        // A pane type counts just for its own enum value, so the wrong pane in the window fails.
        const bool found = (pane == P::sound && p->findChild<SoundPane*>())
            || (pane == P::stats && p->findChild<StatsPane*>()) || (pane == P::about && p->findChild<AboutPane*>())
            || (pane == P::telemetry && p->findChild<TelemetryPane*>());
        EXPECT_TRUE(found) << name;
        saveRender(renderWidget(*controller->window(), controller->window()->palette().color(QPalette::Window)),
            QStringLiteral("pane-") + QLatin1String(name));
    }
}

TEST_F(SoundPanesWindowTest, TheChimePageOpensFromTheSoundPaneWithTheChosenRowTinted)
{
    // Stored before the window opens, so the page finds knock already chosen when it is built.
    rig.preferences.setChimeSound("knock");
    open(P::sound);
    controller->navigation().openChimes();
    settle();
    auto* chimes = qobject_cast<ChimePickerPage*>(page());
    ASSERT_NE(chimes, nullptr);
    EXPECT_TRUE(chimes->headerIsFixed());
    const QImage image = renderWidget(*chimes, chimes->palette().color(QPalette::Window));
    saveRender(image, QStringLiteral("chime-page"));
    const QColor accent = chimes->palette().color(QPalette::Highlight);
    ChimeRow* chosen = nullptr;
    ChimeRow* other = nullptr;
    for (ChimeRow* row : chimes->findChildren<ChimeRow*>()) {
        const QRect viewport(chimes->scrollArea()->viewport()->mapTo(chimes, QPoint()),
            chimes->scrollArea()->viewport()->size());
        // Both rectangles are in the page's coordinates. A row partly scrolled out of the viewport
        // is skipped, because its pixels in the image would not all be its own.
        if (!viewport.contains(QRect(row->mapTo(chimes, QPoint()), row->size())))
            continue;
        (row->isSelected() ? chosen : other) = row;
    }
    ASSERT_NE(chosen, nullptr); // opened with the chosen row in sight
    ASSERT_NE(other, nullptr);
    auto areaOf = [&](ChimeRow* row) {
        return QRect(row->mapTo(chimes, QPoint()), row->size()).intersected(image.rect());
    };
    // The border and the play buttons are accent; the chosen row has more.
    EXPECT_GT(shareNear(image, areaOf(chosen), accent), shareNear(image, areaOf(other), accent) + 0.01);
}

} // namespace
} // namespace quillet
