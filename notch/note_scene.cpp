/*
 * Puts a note on one island and takes it off again. sceneChanged() chooses the island and calls
 * showScene() when its content must change, or endScene() when the note is over. It also decides
 * when each island's effect window appears and goes. Islands are remembered by display id and
 * looked up anew, since one may be gone by the next call; delayed actions hold only weak
 * references to the scene.
 */
#include "notch/note_scene.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "notch/island_state.h"

namespace quillet {

IslandContent NoteScene::contentOf(Breadcrumb::Content content)
{
    switch (content) {
    case Breadcrumb::Content::asking:
        return IslandContent::ask;
    case Breadcrumb::Content::showingBack:
        return IslandContent::showBack;
    case Breadcrumb::Content::none:
        break;
    }
    return IslandContent::timer;
}

// self_ is the only lasting owner of its pointer, so weak copies held by delayed actions expire
// with the scene. Without a given schedule, QTimer is used, with the delay rounded up to whole
// milliseconds and never negative.
NoteScene::NoteScene(Services services)
    : services_(std::move(services))
    , self_(std::make_shared<NoteScene*>(this))
{
    if (!services_.schedule) {
        services_.schedule = [](Duration delay, std::function<void()> action) {
            const auto ms = std::max<qint64>(0, qint64(std::ceil(delay.toSeconds() * 1000)));
            QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, std::move(action));
        };
    }
}

NoteScene::~NoteScene() = default;

// The cast is unchecked: each island that reaches this class must carry a NoteScene::Surface.
NoteScene::Surface& NoteScene::surfaceOf(IslandVisibility::Island& island)
{
    return static_cast<Surface&>(*island.surface);
}

IslandVisibility::Island* NoteScene::find(std::uint32_t displayId) const
{
    return services_.visibility->island(displayId);
}

void NoteScene::sceneChanged(const Scene& scene)
{
    if (scene.content != Breadcrumb::Content::none) {
        // A note stays on the island it is on while that island exists; the main island is only
        // the choice when there is none.
        IslandVisibility::Island* island = noteIsland_ ? find(*noteIsland_) : nullptr;
        if (!island && services_.mainIsland)
            island = services_.mainIsland();
        if (!island || !island->surface->isVisible()) {
            // Cleared before the callback, so a call back into the scene finds no note island.
            noteIsland_.reset();
            if (services_.islandWasHidden)
                services_.islandWasHidden();
            return;
        }
        noteIsland_ = island->displayId;
        // With the content already right, the island is not opened again; only the keyboard
        // request below is looked at.
        if (island->state->content() != contentOf(scene.content))
            showScene(scene, *island);
        Surface& surface = surfaceOf(*island);
        if (scene.wantsKeyboard && !surface.isKey())
            surface.takeKeyboard();
        return;
    }
    if (noteIsland_) {
        const auto id = *noteIsland_;
        noteIsland_.reset();
        if (IslandVisibility::Island* island = find(id))
            endScene(*island);
    }
}

// Opens the island for a note. Only an asking note accepts the keyboard and listens for Escape;
// when showing back, the keyboard is handed back if the surface had it.
void NoteScene::showScene(const Scene& scene, IslandVisibility::Island& island)
{
    IslandVisibility& visibility = *services_.visibility;
    Surface& surface = surfaceOf(island);
    IslandState& state = *island.state;
    island.hoverTask.cancel();
    visibility.reveal(island);

    const bool asking = scene.content == Breadcrumb::Content::asking;
    surface.setAcceptsKeyboard(asking);
    if (asking) {
        setEscapeMonitor(&island);
    } else {
        setEscapeMonitor(nullptr);
        if (surface.isKey())
            surface.giveUpKeyboard();
        updateEffectWindow(island);
    }

    const IslandContent content = contentOf(scene.content);
    const NotchGeometry::Size size = state.geometry().openSize(content);
    ++island.frameGeneration;
    const NotchGeometry::Size now = surface.frameSize();
    // Each side takes the larger of the old and new size, so neither content is cut off while the
    // island opens. A 300 x 40 frame and a 260 x 120 note give 300 x 120.
    surface.setFrameSize({std::max(size.width, now.width), std::max(size.height, now.height)});
    surface.recheckPointer();

    state.setContent(content);
    state.setOpenSize(size);
    state.setIsOpen(true);
    surface.animate(IslandVisibility::Surface::Animated::openness, 1, kShowSeconds);

    surface.setHoverTarget(size);
    ++island.frameGeneration;
    visibility.settle(island, Duration::milliseconds(320) + kSettleMargin);
    visibility.updateAutoHide(island);
}

// Returns the island to the timer. It stays open at the timer's size when the pointer is inside,
// and closes otherwise. The keyboard is given up in both cases.
void NoteScene::endScene(IslandVisibility::Island& island)
{
    IslandVisibility& visibility = *services_.visibility;
    Surface& surface = surfaceOf(island);
    IslandState& state = *island.state;
    setEscapeMonitor(nullptr);
    surface.setAcceptsKeyboard(false);
    if (surface.isKey())
        surface.giveUpKeyboard();
    updateEffectWindow(island);
    // The pointer is checked anew before isPointerInside() is read, because the choice between
    // staying and closing rests on it.
    surface.recheckPointer();

    const bool stay = surface.isPointerInside() && surface.isVisible();
    const double seconds = stay ? kEndStayingSeconds : kEndClosingSeconds;
    const NotchGeometry::Size open = state.geometry().openSize(IslandContent::timer);
    state.setContent(IslandContent::timer);
    state.setOpenSize(open);
    if (!stay) {
        state.setIsOpen(false);
        surface.animate(IslandVisibility::Surface::Animated::openness, 0, seconds);
    }
    surface.setHoverTarget(stay ? open : visibility.closedSize(island));
    ++island.frameGeneration;
    // Seconds are rounded to whole milliseconds, so 0.35 s would become 350 ms, plus the margin.
    visibility.settle(island, Duration::milliseconds(std::int64_t(std::lround(seconds * 1000))) + kSettleMargin);
    visibility.updateAutoHide(island);
}

// At most one island has the Escape handler set here. The old one is cleared first, if its island
// still exists; null just clears.
void NoteScene::setEscapeMonitor(IslandVisibility::Island* island)
{
    if (escapeIsland_) {
        if (IslandVisibility::Island* old = find(*escapeIsland_))
            surfaceOf(*old).setEscapeHandler({});
        escapeIsland_.reset();
    }
    if (!island)
        return;
    escapeIsland_ = island->displayId;
    // The handler may outlive the scene inside the surface, so it holds a weak pointer and does
    // nothing once the scene is gone.
    std::weak_ptr<NoteScene*> self = self_;
    surfaceOf(*island).setEscapeHandler([self] {
        if (auto owner = self.lock())
            if ((*owner)->services_.skipNote)
                (*owner)->services_.skipNote();
    });
}

void NoteScene::effectsShowingChanged(bool showing)
{
    if (showing == effectsShowing_)
        return;
    effectsShowing_ = showing;
    // Told to the visibility first, so the updateAutoHide() calls below come after it knows the
    // new value.
    services_.visibility->setEffectsShowing(showing);
    if (!services_.islands)
        return;
    for (IslandVisibility::Island* island : services_.islands()) {
        updateEffectWindow(*island);
        services_.visibility->updateAutoHide(*island);
    }
}

// Shows the effect window at once when effects show and the island is visible. Otherwise a hidden
// island loses it at once, while a visible one keeps it for kEffectRemovalDelay.
void NoteScene::updateEffectWindow(IslandVisibility::Island& island)
{
    Surface& surface = surfaceOf(island);
    if (effectsShowing_ && surface.isVisible()) {
        removals_.erase(island.displayId);
        surface.showEffectWindow();
        return;
    }
    if (!surface.hasEffectWindow())
        return;
    if (!surface.isVisible()) {
        removeEffectWindow(island);
        return;
    }
    // A removal already waiting keeps its time; further calls do not push it back.
    if (removals_.count(island.displayId))
        return;
    // The map holds the token's only lasting reference, so erasing the entry calls the removal
    // off. If effects go off, on and off again within the delay, the first action finds its token
    // expired and only the second removes the window.
    auto token = std::make_shared<int>(0);
    removals_[island.displayId] = token;
    std::weak_ptr<NoteScene*> self = self_;
    const std::uint32_t id = island.displayId;
    std::weak_ptr<int> weakToken = token;
    services_.schedule(kEffectRemovalDelay, [self, id, weakToken] {
        auto owner = self.lock();
        auto held = weakToken.lock();
        if (!owner || !held)
            return;
        NoteScene& scene = **owner;
        auto it = scene.removals_.find(id);
        if (it == scene.removals_.end() || it->second != held)
            return;
        scene.removals_.erase(it);
        if (IslandVisibility::Island* island = scene.find(id))
            scene.removeEffectWindow(*island);
    });
}

// Also drops a waiting removal, so it cannot later hit a new effect window on the same display.
void NoteScene::removeEffectWindow(IslandVisibility::Island& island)
{
    removals_.erase(island.displayId);
    Surface& surface = surfaceOf(island);
    if (surface.hasEffectWindow())
        surface.removeEffectWindow();
}

bool NoteScene::effectRemovalPending(std::uint32_t displayId) const { return removals_.count(displayId) > 0; }

// Lets go of all the scene ties to this island: Escape handler, note, effect window and waiting
// removal. The id is cleared before the callback, as in sceneChanged().
void NoteScene::islandRemoved(IslandVisibility::Island& island)
{
    if (escapeIsland_ == island.displayId) {
        surfaceOf(island).setEscapeHandler({});
        escapeIsland_.reset();
    }
    if (noteIsland_ == island.displayId) {
        noteIsland_.reset();
        if (services_.islandWasHidden)
            services_.islandWasHidden();
    }
    removeEffectWindow(island);
}

// Unlike islandRemoved(), this leaves the effect window and a waiting removal as they are.
void NoteScene::islandHidden(IslandVisibility::Island& island)
{
    if (escapeIsland_ == island.displayId) {
        surfaceOf(island).setEscapeHandler({});
        escapeIsland_.reset();
    }
    if (noteIsland_ == island.displayId) {
        noteIsland_.reset();
        if (services_.islandWasHidden)
            services_.islandWasHidden();
    }
}

} // namespace quillet
