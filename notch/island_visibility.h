// When each island opens and closes, slides away and comes back, and leaves
// the screen while its display shows a full-screen window:
// - hover: opens 0.2 s after the pointer enters its closed area (plus what is
//   left of a running reveal), closes 0.35 s after it leaves, unless its menu
//   is open or it shows the after-focus note;
// - pill auto-hide: under PillHiding hint/hidden, a closed pill slides out of
//   sight 1 s after it was last needed, leaving a 64 x 8 line or a strip of
//   its width x 2, and comes back when the pointer reaches that spot;
// - full-screen hiding: under "hide in full screen", an island is ordered out
//   while its display shows a full-screen window, read at once after every
//   workspace or active-window change and again 0.7 s later; it shows again
//   only after a second reading without one, at least 0.3 s after the first.
//
// The notch controller owns the islands' windows and states and lends them
// here through Surface; every wait is a cancellable task on the continuous
// clock, so tests drive all of it with a manual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/duration.h"
#include "core/focus_clock.h"
#include "core/screen_effect.h"
#include "core/notch_geometry.h"
#include "platform/fullscreen_watch.h"

namespace quillet {

class IslandState;

class IslandVisibility {
public:
    static constexpr Duration kOpenDelay = Duration::milliseconds(200);
    static constexpr Duration kCloseDelay = Duration::milliseconds(350);
    static constexpr double kOpenSeconds = 0.32;
    static constexpr double kCloseSeconds = 0.28;
    static constexpr Duration kRevealDuration = Duration::milliseconds(320);
    static constexpr Duration kSettleAfterShrink = Duration::milliseconds(330);
    static constexpr Duration kAutoHideDelay = Duration::seconds(1);
    static constexpr Duration kSecondLook = Duration::milliseconds(700);
    static constexpr Duration kConfirmAfter = Duration::milliseconds(300);
    static constexpr Duration kConfirmReadingDelay = Duration::milliseconds(350);
    static constexpr NotchGeometry::Size kHintSize {64, 8};
    static constexpr double kHiddenStripHeight = 2;

    // Reasons of a full-screen reading, as logged.
    static constexpr const char* kScreensRebuilt = "screens rebuilt";
    static constexpr const char* kIslandMade = "island made";
    static constexpr const char* kSpaceChanged = "Space changed";
    static constexpr const char* kAppActivated = "app activated";
    static constexpr const char* kSettingChanged = "setting changed";
    static constexpr const char* kSecondLookReason = "second look";
    static constexpr const char* kConfirming = "confirming";

    // Runs `action` on the main thread once `delay` has passed on the
    // continuous clock.
    using Schedule = std::function<void(Duration delay, std::function<void()> action)>;

    // A pending wait. Cancelling it, or starting its successor in the same
    // slot, makes its action do nothing when it wakes.
    class Task {
    public:
        bool pending() const { return state_ && !state_->cancelled && !state_->done; }
        void cancel();

    private:
        friend class IslandVisibility;
        struct State {
            bool cancelled = false;
            bool done = false;
        };
        std::shared_ptr<State> state_;
    };

    // One island's window and views, as the notch controller keeps them.
    class Surface {
    public:
        enum class Animated { openness, hiddenAmount };
        virtual ~Surface() = default;
        // The panel is ordered in.
        virtual bool isVisible() const = 0;
        virtual void orderOut() = 0;
        // Ordered in without activating the program.
        virtual void orderFront() = 0;
        // The panel's frame at this size, centred on the island, hanging from
        // the screen's top edge, redrawn.
        virtual void setFrameSize(NotchGeometry::Size size) = 0;
        virtual void recheckPointer() = 0;
        virtual void setHoverTarget(NotchGeometry::Size size) = 0;
        virtual bool isPointerInside() const = 0;
        virtual void setAcceptsKeyboard(bool accepts) = 0;
        // Moves the state's value to `to` on the island curve over `seconds`;
        // 0 seconds (or reduce motion) sets it at once and ends a running run.
        virtual void animate(Animated what, double to, double seconds) = 0;
        // Left out of screen capture or not (windows and effect windows).
        virtual void applySharing(bool hideFromCapture) = 0;
    };

    // The fields the rules keep for one island.
    struct Island {
        std::uint32_t displayId = 0;
        IslandState* state = nullptr;
        Surface* surface = nullptr;
        Task hoverTask;
        bool isAutoHidden = false;
        std::optional<Duration> revealEnds;
        Task hideTask;
        // Bumped at every frame change a pending settle must not undo.
        std::int64_t frameGeneration = 0;
        bool isShowingMenu = false;
        bool hiddenForFullScreen = false;
        std::optional<Duration> fullScreenAgreeSince;
        bool leavesHint = false;
    };

    struct Services {
        // The continuous clock.
        FocusClockPtr clock;
        // A single-shot precise QTimer when empty.
        Schedule schedule;
        // Those of the given displays that show a full-screen window.
        std::function<std::set<std::uint32_t>(const std::vector<std::uint32_t>&)> fullScreenDisplays;
        std::function<bool()> hideInFullScreen;
        std::function<PillHiding()> pillHiding;
        std::function<bool()> hideFromCapture;
        // Optional. The island was ordered out for a full-screen window, or
        // read as such while out: a note it showed must end.
        std::function<void(Island&)> islandHidden;
        // Optional. Runs after every reading of one island, last but one.
        std::function<void(Island&)> updateEffectWindow;
    };

    explicit IslandVisibility(Services services);
    ~IslandVisibility();
    IslandVisibility(const IslandVisibility&) = delete;
    IslandVisibility& operator=(const IslandVisibility&) = delete;

    // Islands, one per display. Adding does not read the full-screen state:
    // the controller follows with applyFullScreen(island, kIslandMade).
    Island& addIsland(std::uint32_t displayId, IslandState* state, Surface* surface);
    // Its pending tasks find it gone and do nothing.
    void removeIsland(std::uint32_t displayId);
    Island* island(std::uint32_t displayId);

    // Changes go to spaceChanged with "Space changed" (workspace, or the
    // active window's state) or "app activated".
    void follow(FullScreenWatch& watch);
    static const char* reasonOf(FullScreenWatch::Change change);

    void hoverChanged(Island& island, bool inside);
    void openIsland(Island& island);
    void closeIsland(Island& island);
    bool canAutoHide(const Island& island) const;
    void updateAutoHide(Island& island);
    void autoHide(Island& island);
    void reveal(Island& island);
    void applyPillHiding(PillHiding value);
    void refreshFullScreen(const std::string& reason);
    void applyFullScreen(Island& island, const std::string& reason);
    bool confirmShow(Island& island, const std::string& reason);
    void scheduleFullScreenConfirm();
    void spaceChanged(const std::string& reason);
    void applyHideFromCapture();

    // The notch drawings have something to show; pills stay while they do.
    bool effectsShowing() const { return effectsShowing_; }
    void setEffectsShowing(bool value);
    const std::set<std::uint32_t>& fullScreenDisplays() const { return fullScreenDisplays_; }
    bool secondLookPending() const { return fullScreenTask_.pending(); }
    bool confirmationPending() const { return fullScreenConfirmTask_.pending(); }

    // The panel's size when nothing is pending.
    NotchGeometry::Size panelSize(const Island& island) const;
    NotchGeometry::Size closedSize(const Island& island) const;
    // After a shrinking animation: the panel follows once `delay` has passed,
    // unless a later frame change bumped the generation.
    void settle(Island& island, Duration delay);

private:
    using Action = std::function<void(IslandVisibility&, Island&)>;
    // A task that holds this object and `island` weakly.
    Task start(Duration delay, std::weak_ptr<Island> island, Action action);
    Task start(Duration delay, std::function<void(IslandVisibility&)> action);
    std::weak_ptr<Island> weak(const Island& island) const;
    Duration now() const { return services_.clock->now(); }

    Services services_;
    std::map<std::uint32_t, std::shared_ptr<Island>> islands_;
    std::set<std::uint32_t> fullScreenDisplays_;
    bool effectsShowing_ = false;
    Task fullScreenTask_;
    Task fullScreenConfirmTask_;
    bool captureNoteLogged_ = false;
    // Tasks hold this weakly; it goes with the object.
    std::shared_ptr<IslandVisibility*> self_;
};

} // namespace quillet
