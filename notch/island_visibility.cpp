/*
 * Decides when each display's island opens, closes, slides out of sight or leaves the screen, and
 * sets its window size to match. Pointer changes enter through hoverChanged(), window-system
 * changes through spaceChanged(), which leads to refreshFullScreen() and applyFullScreen().
 * Delayed steps go through start(), whose callbacks hold weak pointers and so lapse with this
 * object or their island. Growing resizes the window before the animation, while shrinking
 * animates first and resizes in settle(), where a generation number drops outdated resizes.
 * updateAutoHide() has to run after a change to anything canAutoHide() reads, because it both arms
 * the hiding and brings the pill back.
 */
#include "notch/island_visibility.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "notch/island_state.h"
#include "platform/log.h"

namespace quillet {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// The scheduled callback is not withdrawn: it still fires, finds the flag in the state it shares
// with this task and returns. Cancelling an empty or already cancelled task does nothing.
void IslandVisibility::Task::cancel()
{
    if (state_)
        state_->cancelled = true;
    state_.reset();
}

// `self_` holds a pointer to this object in shared ownership, so callbacks can keep a weak pointer
// to it although the object itself is not owned by a shared_ptr.
IslandVisibility::IslandVisibility(Services services)
    : services_(std::move(services))
    , self_(std::make_shared<IslandVisibility*>(this))
{
    if (!services_.schedule) {
        services_.schedule = [](Duration delay, std::function<void()> action) {
            // Rounds up so the timer is not set shorter than the delay asked for: 12.5 ms becomes
            // 13. A negative delay becomes 0.
            const auto ms = std::max<qint64>(0, qint64(std::ceil(delay.toSeconds() * 1000)));
            QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, std::move(action));
        };
    }
}

// Destroying `self_` expires the weak pointers in waits still scheduled, so they end without
// touching this object.
IslandVisibility::~IslandVisibility() = default;

IslandVisibility::Task IslandVisibility::start(Duration delay, std::function<void(IslandVisibility&)> action)
{
    Task task;
    task.state_ = std::make_shared<Task::State>();
    std::weak_ptr<IslandVisibility*> self = self_;
    services_.schedule(delay, [self, state = task.state_, action = std::move(action)] {
        // Only the cancellation decides; a wait that ended early still runs.
        if (state->cancelled || state->done)
            return;
        // Set before the action runs, so that a second call of the same callback, even from inside
        // the action, does nothing.
        state->done = true;
        if (auto owner = self.lock())
            action(**owner);
    });
    return task;
}

// The wait does not keep the island alive; `held` does so only while the action runs. An empty
// weak pointer gives a wait that ends without effect.
IslandVisibility::Task IslandVisibility::start(Duration delay, std::weak_ptr<Island> island, Action action)
{
    return start(delay, [island = std::move(island), action = std::move(action)](IslandVisibility& owner) {
        if (auto held = island.lock())
            action(owner, *held);
    });
}

// The address is compared as well as the id, because the display may meanwhile have been given
// another island. In that case, or when the island was removed, the result is empty and waits
// started with it do nothing.
std::weak_ptr<IslandVisibility::Island> IslandVisibility::weak(const Island& island) const
{
    auto it = islands_.find(island.displayId);
    if (it != islands_.end() && it->second.get() == &island)
        return it->second;
    return {};
}

// An island already stored for this display is replaced, and waits aimed at the old one lapse.
// `state` and `surface` are not owned and must stay valid as long as the island is in use. The
// returned reference holds until the display's island is removed or replaced.
IslandVisibility::Island& IslandVisibility::addIsland(std::uint32_t displayId, IslandState* state, Surface* surface)
{
    auto island = std::make_shared<Island>();
    island->displayId = displayId;
    island->state = state;
    island->surface = surface;
    island->leavesHint = services_.pillHiding && services_.pillHiding() == PillHiding::hint;
    auto& slot = islands_[displayId];
    slot = std::move(island);
    return *slot;
}

void IslandVisibility::removeIsland(std::uint32_t displayId) { islands_.erase(displayId); }

IslandVisibility::Island* IslandVisibility::island(std::uint32_t displayId)
{
    auto it = islands_.find(displayId);
    return it == islands_.end() ? nullptr : it->second.get();
}

// The reason is only text for the log lines; no decision here depends on it.
const char* IslandVisibility::reasonOf(FullScreenWatch::Change change)
{
    switch (change) {
    case FullScreenWatch::Change::activeWindow:
        return kAppActivated;
    case FullScreenWatch::Change::desktop:
    case FullScreenWatch::Change::windowState:
        break;
    }
    return kSpaceChanged;
}

void IslandVisibility::follow(FullScreenWatch& watch)
{
    std::weak_ptr<IslandVisibility*> self = self_;
    watch.setOnChange([self](FullScreenWatch::Change change) {
        if (auto owner = self.lock())
            (*owner)->spaceChanged(reasonOf(change));
    });
}

NotchGeometry::Size IslandVisibility::closedSize(const Island& island) const
{
    return {island.state->closedWidth(), island.state->geometry().bodySize.height};
}

// An open island takes its open size whatever the hiding flags say. A hidden pill shrinks to the
// hint, or to a strip as wide as the closed pill that can still catch the pointer. Callers set
// isAutoHidden and leavesHint first, since the result depends on them.
NotchGeometry::Size IslandVisibility::panelSize(const Island& island) const
{
    const IslandState& state = *island.state;
    if (state.isOpen())
        return state.openSize();
    if (island.isAutoHidden && state.geometry().kind == NotchGeometry::Kind::pill)
        return island.leavesHint ? kHintSize : NotchGeometry::Size {state.closedWidth(), kHiddenStripHeight};
    return closedSize(island);
}

// Resizes the window once a shrinking animation has had its time. Callers raise frameGeneration
// before calling: if closing makes it 5 and a reopening makes it 6, the wait that captured 5
// leaves the grown window alone.
void IslandVisibility::settle(Island& island, Duration delay)
{
    const std::int64_t generation = island.frameGeneration;
    // Not kept: a later frame change voids it through the generation.
    start(delay, weak(island), [generation](IslandVisibility& owner, Island& held) {
        if (held.frameGeneration != generation)
            return;
        // Worked out when the wait ends, not when it starts, so a size that changed in between is
        // respected.
        const auto size = held.state->isOpen() ? held.state->openSize()
            : held.isAutoHidden                 ? owner.panelSize(held)
                                                : owner.closedSize(held);
        held.surface->setFrameSize(size);
        held.surface->recheckPointer();
    });
}

void IslandVisibility::hoverChanged(Island& island, bool inside)
{
    // A pointer that only brushes past cancels its own opening here, and one that returns in time
    // cancels the closing.
    island.hoverTask.cancel();
    // Comes before the delay is computed: if this reveals a hidden pill, it sets revealEnds, and
    // the opening then also waits for the slide to finish. With 0.1 s of the slide left, the wait
    // is kOpenDelay plus 0.1 s; once the slide is over, nothing is added.
    updateAutoHide(island);
    Duration left = Duration::zero();
    if (island.revealEnds)
        left = std::max(Duration::zero(), *island.revealEnds - now());
    const Duration delay = inside ? kOpenDelay + left : kCloseDelay;
    island.hoverTask = start(delay, weak(island), [inside](IslandVisibility& owner, Island& held) {
        if (inside) {
            owner.openIsland(held);
            return;
        }
        // A menu or the after-focus note keeps the island open.
        if (!held.isShowingMenu && held.state->content() == IslandContent::timer)
            owner.closeIsland(held);
    });
}

// A slid-away pill is refused here; hoverChanged() has to reveal it before its opening wait ends.
void IslandVisibility::openIsland(Island& island)
{
    IslandState& state = *island.state;
    if (state.isOpen() || !island.surface->isVisible() || island.isAutoHidden)
        return;
    // Grow the window first, so the animation is never clipped.
    ++island.frameGeneration;
    island.surface->setFrameSize(state.openSize());
    island.surface->recheckPointer();
    state.setIsOpen(true);
    island.surface->animate(Surface::Animated::openness, 1, kOpenSeconds);
    island.surface->setHoverTarget(state.openSize());
    updateAutoHide(island);
}

// The window keeps its open size while the content shrinks, but the hover target becomes the
// closed size at once, so the area being vacated no longer counts as the island.
void IslandVisibility::closeIsland(Island& island)
{
    IslandState& state = *island.state;
    if (!state.isOpen())
        return;
    state.setIsOpen(false);
    island.surface->animate(Surface::Animated::openness, 0, kCloseSeconds);
    island.surface->setHoverTarget(closedSize(island));
    ++island.frameGeneration;
    settle(island, kSettleAfterShrink);
    updateAutoHide(island);
}

// Used both to arm the hiding and to check it again when the wait ends. A false result also means
// that a hidden pill must come back, see updateAutoHide().
bool IslandVisibility::canAutoHide(const Island& island) const
{
    const IslandState& state = *island.state;
    return island.surface->isVisible() && services_.pillHiding() != PillHiding::show
        && state.geometry().kind == NotchGeometry::Kind::pill && !state.isOpen()
        && state.content() == IslandContent::timer && !island.surface->isPointerInside() && !effectsShowing_;
}

void IslandVisibility::updateAutoHide(Island& island)
{
    if (!canAutoHide(island)) {
        island.hideTask.cancel();
        reveal(island);
        return;
    }
    // A wait already running is left alone, so repeated calls do not keep pushing the hiding back.
    if (island.isAutoHidden || island.hideTask.pending())
        return;
    island.hideTask = start(kAutoHideDelay, weak(island), [](IslandVisibility& owner, Island& held) {
        if (owner.canAutoHide(held))
            owner.autoHide(held);
    });
}

void IslandVisibility::autoHide(Island& island)
{
    if (island.isAutoHidden || island.state->isOpen() || !island.surface->isVisible())
        return;
    // Set before panelSize() is asked, which otherwise would still give the closed size for the
    // hover target.
    island.isAutoHidden = true;
    island.surface->animate(Surface::Animated::hiddenAmount, 1, kCloseSeconds);
    // Only a pointer at that spot on the top edge brings it back.
    island.surface->setHoverTarget(panelSize(island));
    ++island.frameGeneration;
    settle(island, kSettleAfterShrink);
}

// The flag is cleared first so that panelSize() gives the full size, and the window grows before
// the pill slides in. Raising the generation voids the resize still pending from autoHide().
void IslandVisibility::reveal(Island& island)
{
    if (!island.isAutoHidden)
        return;
    island.isAutoHidden = false;
    island.revealEnds = now() + kRevealDuration;
    ++island.frameGeneration;
    const auto size = panelSize(island);
    island.surface->setFrameSize(size);
    island.surface->recheckPointer();
    island.surface->setHoverTarget(size);
    island.surface->animate(Surface::Animated::hiddenAmount, 0, kOpenSeconds);
}

void IslandVisibility::applyPillHiding(PillHiding value)
{
    // Snapshots: a surface call may reach back into these rules.
    std::vector<std::weak_ptr<Island>> all;
    for (const auto& [id, island] : islands_)
        all.push_back(island);
    for (const auto& entry : all) {
        auto island = entry.lock();
        if (!island)
            continue;
        // Updated before panelSize(), which picks the hint or the strip by it.
        island->leavesHint = value == PillHiding::hint;
        if (island->isAutoHidden && value != PillHiding::show) {
            // hint <-> hidden resizes the hidden pill at once.
            const auto size = panelSize(*island);
            island->surface->setFrameSize(size);
            island->surface->recheckPointer();
            island->surface->setHoverTarget(size);
        }
        // Reads the setting through services_.pillHiding(), not `value`, so that service must
        // already return the new value. With `show` this call is what reveals a hidden pill.
        updateAutoHide(*island);
    }
}

void IslandVisibility::refreshFullScreen(const std::string& reason)
{
    std::set<std::uint32_t> displays;
    // With the setting off the set stays empty, so every display counts as free of full-screen
    // apps.
    if (services_.hideInFullScreen()) {
        std::vector<std::uint32_t> ids;
        for (const auto& [id, island] : islands_)
            ids.push_back(id);
        displays = services_.fullScreenDisplays(ids);
    }
    if (displays != fullScreenDisplays_) {
        fullScreenDisplays_ = displays;
        qCInfo(Log::app()).noquote()
            << QStringLiteral("Full-screen displays: %1").arg(qlonglong(fullScreenDisplays_.size()));
    }
    std::vector<std::weak_ptr<Island>> all;
    for (const auto& [id, island] : islands_)
        all.push_back(island);
    // Runs even when the set is unchanged, because an island waiting for confirmation needs a
    // further reading with the same result.
    for (const auto& entry : all)
        if (auto island = entry.lock())
            applyFullScreen(*island, reason);
}

void IslandVisibility::applyFullScreen(Island& island, const std::string& reason)
{
    auto held = weak(island).lock();
    Surface& surface = *island.surface;
    IslandState& state = *island.state;
    if (fullScreenDisplays_.count(island.displayId)) {
        // A full-screen reading in between discards the earlier agreement, so the confirmation
        // starts over.
        island.fullScreenAgreeSince.reset();
        island.hiddenForFullScreen = true;
        if (surface.isVisible()) {
            // Back to closed, showing the timer, without animation.
            island.hoverTask.cancel();
            island.hideTask.cancel();
            island.isAutoHidden = false;
            surface.animate(Surface::Animated::hiddenAmount, 0, 0);
            surface.setAcceptsKeyboard(false);
            state.setIsOpen(false);
            surface.animate(Surface::Animated::openness, 0, 0);
            state.setContent(IslandContent::timer);
            state.setOpenSize(state.geometry().openSize(IslandContent::timer));
            const auto size = closedSize(island);
            surface.setFrameSize(size);
            surface.recheckPointer();
            surface.setHoverTarget(size);
            surface.orderOut();
            qCInfo(Log::app()).noquote()
                << QStringLiteral("Notch hidden: full-screen app on this display (%1)").arg(text(reason));
        }
        // Called on each full-screen reading, also when the island was already hidden, so the
        // receiver must cope with repeats.
        if (services_.islandHidden)
            services_.islandHidden(island);
    } else if (surface.isVisible()) {
        island.hiddenForFullScreen = false;
        island.fullScreenAgreeSince.reset();
    } else if (confirmShow(island, reason)) {
        if (island.hiddenForFullScreen)
            qCInfo(Log::app()).noquote()
                << QStringLiteral("Notch shown: no full-screen app on this display (%1)").arg(text(reason));
        island.hiddenForFullScreen = false;
        island.fullScreenAgreeSince.reset();
        surface.orderFront();
    }
    // The callback above may have removed the island; `held` keeps it whole
    // until the end of this reading.
    if (services_.updateEffectWindow)
        services_.updateEffectWindow(island);
    updateAutoHide(island);
}

// Showing again after a full-screen app takes two agreeing readings at least kConfirmAfter apart;
// the first one stores its time and schedules the next. An island not hidden for full screen, or a
// setting now off, needs no confirmation. A reading that comes too early returns false and leaves
// the stored time as it is.
bool IslandVisibility::confirmShow(Island& island, const std::string& reason)
{
    if (!island.hiddenForFullScreen)
        return true;
    if (!services_.hideInFullScreen())
        return true;
    if (island.fullScreenAgreeSince)
        return now() - *island.fullScreenAgreeSince >= kConfirmAfter;
    island.fullScreenAgreeSince = now();
    qCInfo(Log::app()).noquote()
        << QStringLiteral("Notch stays hidden: first \"no full-screen app\" reading (%1), waiting to confirm")
               .arg(text(reason));
    scheduleFullScreenConfirm();
    return false;
}

// One wait serves all islands, since the reading it triggers goes through each of them. A new
// request restarts it.
void IslandVisibility::scheduleFullScreenConfirm()
{
    fullScreenConfirmTask_.cancel();
    fullScreenConfirmTask_ = start(kConfirmReadingDelay, [](IslandVisibility& owner) {
        owner.refreshFullScreen(kConfirming);
    });
}

// Reads at once and again after kSecondLook, which picks up a state that settles only after the
// notification. In a burst of changes each one is read, but only the last keeps its second look.
void IslandVisibility::spaceChanged(const std::string& reason)
{
    refreshFullScreen(reason);
    fullScreenTask_.cancel();
    fullScreenTask_ = start(kSecondLook, [](IslandVisibility& owner) { owner.refreshFullScreen(kSecondLookReason); });
}

void IslandVisibility::applyHideFromCapture()
{
    const bool hide = services_.hideFromCapture && services_.hideFromCapture();
    if (hide && !captureNoteLogged_) {
        // X11 has no way to keep a window out of XGetImage, compositing or
        // screen sharing; the setting is kept and passed on all the same.
        captureNoteLogged_ = true;
        qCInfo(Log::app()).noquote() << QStringLiteral("Hide from capture is not available on this system");
    }
    // Walks the map itself, not a snapshot, so applySharing() must not add or remove islands.
    for (const auto& [id, island] : islands_)
        island->surface->applySharing(hide);
}

// Only stores the flag. A running hide wait sees it when it checks canAutoHide() again; a pill
// already hidden returns at the next updateAutoHide().
void IslandVisibility::setEffectsShowing(bool value)
{
    effectsShowing_ = value;
}

} // namespace quillet
