// Keeps one island on every screen: a panel at the top centre of the screen
// (over the camera housing where there is one) carrying the island's view
// and state. Rebuilds the islands 0.25 s after the last screen change,
// widens or narrows closed islands when the timer's ears change, wires the
// islands' buttons to the commands and the "More" button to the app menu,
// and follows the settings. The visibility rules live in IslandVisibility,
// the note and the drawings' windows in NoteScene; this class owns the
// windows they work on, each island's behind an IslandSurface. Main thread
// only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/duration.h"
#include "notch/island_visibility.h"
#include "notch/notch_frame_clock.h"
#include "notch/note_scene.h"
#include "platform/fullscreen_watch.h"
#include "platform/window_hints.h"
#include "timer/timer_display.h"

class QMenu;

namespace quillet {

class AppMenu;
class AppModel;
class FullScreenSpaces;
class IslandPanel;
class IslandState;
class IslandSurface;
class IslandView;
class NotchEffectWindow;

class NotchController final : public QObject {
    Q_OBJECT

public:
    static constexpr Duration kRebuildDelay = Duration::milliseconds(250);
    static constexpr double kOpenSeconds = 0.32;
    static constexpr Duration kEarsSettle = Duration::milliseconds(370);

    struct Options {
        // Optional. Window-manager hints for the panels and their effect windows.
        std::shared_ptr<WindowHints> hints;
        // Optional. Without it no display ever counts as full screen.
        std::shared_ptr<FullScreenWatch> fullScreen;
        // Optional. The continuous clock's waits; a single-shot QTimer when empty.
        IslandVisibility::Schedule schedule;
        // Optional. Runs the menu at a global position and returns when it
        // closes; QMenu::exec when empty.
        std::function<void(QMenu& menu, QPoint at)> runMenu;
        // Optional. The pointer's global position; QCursor::pos when empty.
        std::function<QPoint()> pointer;
    };

    NotchController(AppModel& model, AppMenu& menu, Options options = {}, QObject* parent = nullptr);
    ~NotchController() override;

    void rebuildIslands();
    void scheduleRebuild();
    bool rebuildPending() const { return bool(rebuildToken_); }
    TimerDisplay::Ears currentEars() const;
    void applyEars(TimerDisplay::Ears ears);
    void showMenu(std::uint32_t displayId);

    // "notch 200×32", "pill 150×30".
    static QString describe(const NotchGeometry& geometry);

    // Read access for the program and its tests.
    std::vector<std::uint32_t> displays() const;
    IslandPanel* panel(std::uint32_t displayId) const;
    IslandState* state(std::uint32_t displayId) const;
    IslandView* view(std::uint32_t displayId) const;
    NotchEffectWindow* effectWindow(std::uint32_t displayId) const;
    IslandVisibility& visibility() { return *visibility_; }
    NoteScene& noteScene() { return *scene_; }
    // The one frame clock every island's moving drawings share.
    NotchFrameClock& frameClock() { return frameClock_; }
    std::optional<std::uint32_t> mainIsland() const;

private:
    struct Island;

    Island* find(std::uint32_t displayId) const;
    void makeIsland(std::uint32_t displayId, const NotchGeometry& geometry);
    void removeIsland(std::uint32_t displayId);
    void placeIsland(Island& island);
    void installTriggers();
    void preferencesChanged();
    void breadcrumbChanged();
    void refreshViews();

    AppModel& model_;
    AppMenu& menu_;
    Options options_;
    std::shared_ptr<FullScreenSpaces> spaces_;
    NotchFrameClock frameClock_;
    std::unique_ptr<IslandVisibility> visibility_;
    std::unique_ptr<NoteScene> scene_;
    std::map<std::uint32_t, std::unique_ptr<Island>> islands_;
    std::shared_ptr<int> rebuildToken_;
    NoteScene::Scene lastScene_;
    bool lastHideFromCapture_ = false;
    bool lastHideInFullScreen_ = false;
    PillHiding lastPillHiding_ = PillHiding::show;
};

} // namespace quillet
