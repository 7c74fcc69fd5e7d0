/*
 * Matches a map of islands, keyed by display id, to the model's screens and passes the model's
 * changes on to them. The constructor builds the visibility rules, then the note scene that
 * borrows them, then the islands, and connects the model's signals last. From then on a screen
 * change leads through scheduleRebuild to rebuildIslands, which makes, updates or removes islands,
 * while timer, note and setting changes arrive in applyEars, breadcrumbChanged and
 * preferencesChanged. The callbacks handed to views and helpers read the model at the time of the
 * call.
 */
#include "app/notch_controller.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/app_menu.h"
#include "app/app_model.h"
#include "app/island_surface.h"
#include "notch/fullscreen_detector.h"
#include "notch/island_effect_layer.h"
#include "notch/island_panel.h"
#include "notch/island_state.h"
#include "notch/island_view.h"
#include "platform/log.h"

namespace quillet {

// What the controller holds for one display. The panel, state and view are only watched: the panel
// goes through deleteLater, so each pointer can turn null by itself. The surface is owned here.
// The record is borrowed from visibility_ and must not be used after visibility_->removeIsland.
struct NotchController::Island {
    std::uint32_t displayId = 0;
    QPointer<IslandPanel> panel;
    QPointer<IslandState> state;
    QPointer<IslandView> view;
    std::unique_ptr<IslandSurface> surface;
    IslandVisibility::Island* record = nullptr;
    std::optional<ReminderWords> words;
};

NotchController::NotchController(AppModel& model, AppMenu& menu, Options options, QObject* parent)
    : QObject(parent)
    , model_(model)
    , menu_(menu)
    , options_(std::move(options))
{
    // The default wait rounds up to whole milliseconds, so rounding never fires an action early:
    // 0.0004 s becomes 1 ms, 0.25 s stays 250 ms. A negative delay becomes 0 and runs on a later
    // turn of the event loop.
    if (!options_.schedule) {
        options_.schedule = [](Duration delay, std::function<void()> action) {
            const auto ms = std::max<qint64>(0, qint64(std::ceil(delay.toSeconds() * 1000)));
            QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, std::move(action));
        };
    }
    if (options_.fullScreen) {
        // Not owned: the model's screens live as long as the controller.
        std::shared_ptr<const Screens> screens(std::shared_ptr<void> {}, &model_.screens());
        spaces_ = std::make_shared<FullScreenSpaces>(options_.fullScreen, screens);
    }
    Preferences& preferences = model_.preferences();
    // The values preferencesChanged compares against. They are taken before any signal is
    // connected, so the first signal is measured against the settings at construction.
    lastHideFromCapture_ = preferences.hideFromCapture();
    lastHideInFullScreen_ = preferences.hideInFullScreen();
    lastPillHiding_ = preferences.pillHiding();

    IslandVisibility::Services services;
    services.clock = model_.clock();
    services.schedule = options_.schedule;
    std::weak_ptr<FullScreenSpaces> spaces = spaces_;
    // Without a watch spaces_ is empty, so lock() gives null and the answer is the empty set.
    services.fullScreenDisplays = [spaces](const std::vector<std::uint32_t>& ids) {
        auto held = spaces.lock();
        return held ? held->fullScreenDisplays(ids) : std::set<std::uint32_t> {};
    };
    services.hideInFullScreen = [this] { return model_.preferences().hideInFullScreen(); };
    services.pillHiding = [this] { return model_.preferences().pillHiding(); };
    services.hideFromCapture = [this] { return model_.preferences().hideFromCapture(); };
    // scene_ is still null while this is set up, because the scene needs visibility_ first.
    // Nothing may call islandHidden or updateEffectWindow before scene_ is assigned below.
    services.islandHidden = [this](IslandVisibility::Island& island) { scene_->islandHidden(island); };
    services.updateEffectWindow = [this](IslandVisibility::Island& island) { scene_->updateEffectWindow(island); };
    visibility_ = std::make_unique<IslandVisibility>(std::move(services));

    NoteScene::Services sceneServices;
    sceneServices.visibility = visibility_.get();
    sceneServices.schedule = options_.schedule;
    sceneServices.islands = [this] {
        std::vector<IslandVisibility::Island*> all;
        for (const auto& [id, island] : islands_)
            all.push_back(island->record);
        return all;
    };
    // Null both when the model names no main display and when that display has no island.
    sceneServices.mainIsland = [this]() -> IslandVisibility::Island* {
        const auto id = mainIsland();
        Island* island = id ? find(*id) : nullptr;
        return island ? island->record : nullptr;
    };
    sceneServices.islandWasHidden = [this] { model_.breadcrumb().islandWasHidden(); };
    sceneServices.skipNote = [self = QPointer<NotchController>(this)] {
        if (self)
            self->model_.perform(AppCommand::plain(AppCommand::Kind::skipBreadcrumb));
    };
    // The scene keeps a bare pointer to visibility_. The members are declared so that scene_ is
    // destroyed before it; keep that order in the header.
    scene_ = std::make_unique<NoteScene>(std::move(sceneServices));
    scene_->effectsShowingChanged(model_.notchEffects().light().has_value());

    // The islands must exist before installTriggers, which ends by applying ears, note and
    // settings to them.
    rebuildIslands();

    // Tells the breadcrumb whether the main island is on screen. A missing controller, island or
    // panel counts as not shown.
    model_.breadcrumb().setIslandShown([self = QPointer<NotchController>(this)] {
        if (!self)
            return false;
        const auto id = self->mainIsland();
        Island* island = id ? self->find(*id) : nullptr;
        return island && island->panel && island->panel->isVisible();
    });
    installTriggers();
}

// The model and the full-screen watch can outlive the controller, so their callbacks are emptied
// first. Each record is then dropped from visibility_ before islands_.clear() destroys the surface
// that visibility_ was given a pointer to.
NotchController::~NotchController()
{
    model_.screens().setOnChange({});
    if (options_.fullScreen)
        options_.fullScreen->setOnChange({});
    model_.breadcrumb().setIslandShown({});
    std::vector<std::uint32_t> ids = displays();
    for (std::uint32_t id : ids) {
        Island* island = find(id);
        visibility_->removeIsland(id);
        if (island->panel)
            island->panel->deleteLater();
    }
    islands_.clear();
}

// Cuts the sizes down to whole numbers instead of rounding: a notch of 199.9 by 32 reads "notch
// 199×32".
QString NotchController::describe(const NotchGeometry& geometry)
{
    const auto w = qlonglong(std::trunc(geometry.bodySize.width));
    const auto h = qlonglong(std::trunc(geometry.bodySize.height));
    const QString kind = geometry.kind == NotchGeometry::Kind::notch ? QStringLiteral("notch") : QStringLiteral("pill");
    return QStringLiteral("%1 %2\u00D7%3").arg(kind).arg(w).arg(h);
}

// The pointer is borrowed and stays valid until the island is erased. Adding or removing other
// islands does not move it, as the map holds each one through a unique_ptr.
NotchController::Island* NotchController::find(std::uint32_t displayId) const
{
    auto it = islands_.find(displayId);
    return it == islands_.end() ? nullptr : it->second.get();
}

// Returns a copy of the ids, so a caller can remove islands while looping over it.
std::vector<std::uint32_t> NotchController::displays() const
{
    std::vector<std::uint32_t> ids;
    for (const auto& [id, island] : islands_)
        ids.push_back(id);
    return ids;
}

IslandPanel* NotchController::panel(std::uint32_t displayId) const
{
    Island* island = find(displayId);
    return island ? island->panel.data() : nullptr;
}

IslandState* NotchController::state(std::uint32_t displayId) const
{
    Island* island = find(displayId);
    return island ? island->state.data() : nullptr;
}

IslandView* NotchController::view(std::uint32_t displayId) const
{
    Island* island = find(displayId);
    return island ? island->view.data() : nullptr;
}

// The surface needs no null check: makeIsland sets it before the island enters the map.
NotchEffectWindow* NotchController::effectWindow(std::uint32_t displayId) const
{
    Island* island = find(displayId);
    return island ? island->surface->effectWindow() : nullptr;
}

std::optional<std::uint32_t> NotchController::mainIsland() const
{
    const auto id = model_.mainDisplay();
    if (!id || !find(*id))
        return std::nullopt;
    return id;
}

// Effects that hide the ears win over whatever the timer would show.
TimerDisplay::Ears NotchController::currentEars() const
{
    if (model_.notchEffects().hidesEars())
        return TimerDisplay::Ears::none;
    return TimerDisplay::earsFor(model_.timer().engine());
}

// Brings the islands in line with the current screens. It can be run at any time: an unchanged
// screen keeps its island as it is, a changed one keeps its panel and gets new sizes, a new one
// gets an island, and islands whose display is gone are removed.
void NotchController::rebuildIslands()
{
    std::set<std::uint32_t> seen;
    for (const ScreenInfo& screen : model_.screens().screens()) {
        // A screen without an id cannot be a key in the map, so it gets no island.
        if (!screen.displayId)
            continue;
        const std::uint32_t id = *screen.displayId;
        seen.insert(id);
        NotchGeometry geometry = NotchGeometry::of(screen);
        // A pill hangs from the usable top edge, below a desktop's top panel.
        if (geometry.kind == NotchGeometry::Kind::pill && screen.visibleFrame.width > 0
            && screen.visibleFrame.height > 0)
            geometry.top = screen.visibleFrame.maxY();
        Island* island = find(id);
        // Leaving an island of equal geometry alone keeps its frame and any running animation
        // undisturbed. The comparison comes after the pill's top was adjusted, so a moved top
        // panel counts as a change.
        if (island && island->state->geometry() == geometry)
            continue;
        if (island) {
            IslandState& state = *island->state;
            state.setGeometry(geometry);
            state.setClosedWidth(geometry.closedWidth(IslandState::earWidth(currentEars())));
            IslandVisibility::Island& record = *island->record;
            // An auto-hidden pill whose screen now has a notch is brought back: its hide task is
            // cancelled, the flag cleared and the hidden amount sent to 0. Without this the notch
            // would inherit the pill's hidden state.
            if (geometry.kind == NotchGeometry::Kind::notch && record.isAutoHidden) {
                record.hideTask.cancel();
                record.isAutoHidden = false;
                island->surface->animate(IslandVisibility::Surface::Animated::hiddenAmount, 0, 0);
            }
            placeIsland(*island);
            continue;
        }
        makeIsland(id, geometry);
    }
    // displays() is a copy, so removeIsland may erase from the map inside this loop.
    for (std::uint32_t id : displays())
        if (!seen.count(id))
            removeIsland(id);

    bool anyPill = false;
    QStringList texts;
    for (const auto& [id, island] : islands_) {
        anyPill = anyPill || island->state->geometry().kind == NotchGeometry::Kind::pill;
        texts << describe(island->state->geometry());
    }
    model_.setHasScreenWithoutNotch(anyPill);
    qCInfo(Log::app()).noquote() << QStringLiteral("Screens: %1").arg(texts.join(QStringLiteral(", ")));
    // Last, so that full screen is judged for the new set of islands.
    visibility_->refreshFullScreen(IslandVisibility::kScreensRebuilt);
}

// Puts a rebuild off until the screens have been quiet for kRebuildDelay. Each call replaces the
// token, which expires the one the earlier wait holds. With changes at 0, 100 and 200 ms the waits
// end at 250, 350 and 450 ms; the first two find their tokens expired and only the last rebuilds.
void NotchController::scheduleRebuild()
{
    auto token = std::make_shared<int>(0);
    rebuildToken_ = token;
    std::weak_ptr<int> weakToken = token;
    QPointer<NotchController> self(this);
    options_.schedule(kRebuildDelay, [self, weakToken] {
        // Only the newest request rebuilds; the others were cancelled by it.
        if (!self || weakToken.expired() || self->rebuildToken_ != weakToken.lock())
            return;
        // Cleared before the rebuild, so that a new request made during it keeps its own token and
        // is not lost.
        self->rebuildToken_.reset();
        self->rebuildIslands();
    });
}

// Builds one island from the window inwards: panel, state, view, surface, then the record in
// visibility_. The display must not have an island yet, since the map entry is overwritten.
void NotchController::makeIsland(std::uint32_t displayId, const NotchGeometry& geometry)
{
    auto island = std::make_unique<Island>();
    island->displayId = displayId;
    const TimerDisplay::Ears ears = currentEars();
    const NotchGeometry::Size closed {geometry.closedWidth(IslandState::earWidth(ears)), geometry.bodySize.height};
    // The frame is centred on centreX and hangs from top, with y growing upwards. For a centre of
    // 720, a top of 900 and a closed size of 200 by 32 it starts at x 620, y 868.
    const Rect frame {geometry.centreX - closed.width / 2, geometry.top - closed.height, closed.width, closed.height};
    auto* panel = new IslandPanel(frame, options_.hints);
    panel->setWindowTitle(QStringLiteral("Quillet"));
    auto* state = new IslandState(geometry, ears, panel);
    panel->followOutline(state);
    island->panel = panel;
    island->state = state;

    IslandView::Sources sources;
    sources.engine = [this]() -> const FocusEngine& { return model_.timer().engine(); };
    sources.dayProgress = [this] { return model_.dayProgress(); };
    Island* raw = island.get();
    // The view wants a pointer, so the words are stored in the island to give it something to
    // point at. The next call overwrites them; do not keep the pointer.
    sources.reminderWords = [this, raw]() -> const ReminderWords* {
        raw->words = model_.modes().reminderWords();
        return raw->words ? &*raw->words : nullptr;
    };
    sources.panelLook = [this] { return model_.preferences().panelLook(); };
    sources.pillHiding = [this] { return model_.preferences().pillHiding(); };
    sources.displayOptions = [this] { return model_.accessibility().current(); };
    sources.companion = [this] { return model_.notchEffects().companion(); };
    sources.hidesEars = [this] { return model_.notchEffects().hidesEars(); };
    sources.breadcrumb = &model_.breadcrumb();
    sources.frameClock = &frameClock_;

    QPointer<NotchController> self(this);
    IslandActions actions;
    actions.perform = [self](const AppCommand& command) {
        if (self)
            self->model_.perform(command);
    };
    // The same display id may carry a newer island by the time a button of an old panel fires.
    // Comparing the panels keeps the old one from opening a menu for the new one; the hover
    // callback below does the same.
    actions.showMenu = [self, displayId, panel = QPointer<IslandPanel>(panel)] {
        if (self && panel && self->panel(displayId) == panel)
            self->showMenu(displayId);
    };

    IslandHoverView* hover = panel->hoverView();
    auto* layout = new QVBoxLayout(hover);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new IslandView(*state, std::move(sources), std::move(actions), hover);
    layout->addWidget(view);
    island->view = view;
    hover->setTargetSize(closed);
    hover->onHoverChange = [self, displayId, panel = QPointer<IslandPanel>(panel)](bool inside) {
        if (!self || !panel)
            return;
        Island* held = self->find(displayId);
        if (held && held->panel == panel)
            self->visibility_->hoverChanged(*held->record, inside);
    };
    panel->onKeyChange = [self](bool isKey) {
        if (self)
            self->model_.breadcrumb().setHasKeyboard(isKey);
    };

    island->surface = std::make_unique<IslandSurface>(
        panel, state, options_.hints, [this] { return model_.accessibility().current().reduceMotion; });
    // Set after the surface exists, because the layer's outline asks that surface. Once the
    // surface is gone, the outline falls back to the shape taken from the state. The connections
    // have the layer as their receiver and end with it.
    island->surface->makeEffectLayer = [this, surface = QPointer<IslandSurface>(island->surface.get())](
                                           IslandState& held) -> QWidget* {
        IslandEffectLayer::Sources layerSources;
        layerSources.light = [this] { return model_.notchEffects().light(); };
        layerSources.displayOptions = [this] { return model_.accessibility().current(); };
        layerSources.clock = &frameClock_;
        layerSources.outline = [surface, &held] {
            return surface ? surface->settledOutline() : IslandShape(held);
        };
        auto* layer = new IslandEffectLayer(held, std::move(layerSources));
        connect(&model_.notchEffects(), &NotchEffects::lightChanged, layer, &IslandEffectLayer::refresh);
        connect(&model_.accessibility(), &AccessibilityOptions::changed, layer, &IslandEffectLayer::refresh);
        return layer;
    };
    island->surface->setFrameSize(closed);
    // placeIsland and applyFullScreen both need this record, so it is filled in before them.
    island->record = &visibility_->addIsland(displayId, state, island->surface.get());
    island->surface->applySharing(model_.preferences().hideFromCapture());
    // The move leaves `island` null; raw still points to the same object, now owned by the map.
    islands_[displayId] = std::move(island);
    placeIsland(*raw);
    visibility_->applyFullScreen(*raw->record, IslandVisibility::kIslandMade);
}

// The order matters: the scene is told while the record is still there, then visibility_ drops the
// record, and only then does erasing the entry destroy the surface. An unknown id does nothing.
void NotchController::removeIsland(std::uint32_t displayId)
{
    Island* island = find(displayId);
    if (!island)
        return;
    scene_->islandRemoved(*island->record);
    if (island->panel) {
        island->panel->hide();
        island->panel->close();
        // Later: a nested event loop (the island's menu) may still run code
        // of this panel's buttons.
        island->panel->deleteLater();
    }
    visibility_->removeIsland(displayId);
    islands_.erase(displayId);
}

// Fits the window to the state's geometry and content. The open size is stored first, before
// visibility_ is asked for the panel size; the pointer check, hover target and effect window come
// after the frame has that size.
void NotchController::placeIsland(Island& island)
{
    IslandState& state = *island.state;
    state.setOpenSize(state.geometry().openSize(state.content()));
    const NotchGeometry::Size size = visibility_->panelSize(*island.record);
    island.surface->setFrameSize(size);
    island.surface->recheckPointer();
    island.surface->setHoverTarget(size);
    island.surface->placeEffectWindow();
}

// Runs on every timer change, so islands whose closed width would stay the same are skipped. An
// open island only stores the new width, as its frame does not depend on the ears until it closes.
void NotchController::applyEars(TimerDisplay::Ears ears)
{
    for (const auto& [id, island] : islands_) {
        IslandState& state = *island->state;
        const NotchGeometry& geometry = state.geometry();
        const double width = geometry.closedWidth(IslandState::earWidth(ears));
        if (width == state.closedWidth())
            continue;
        if (state.isOpen()) {
            state.setClosedWidth(width);
            continue;
        }
        IslandVisibility::Island& record = *island->record;
        const NotchGeometry::Size size {width, geometry.bodySize.height};
        // The window must be at least as wide as the drawing throughout the animation. From 200 to
        // 280 the frame jumps to 280 first and the drawing grows into it. From 280 to 200 the
        // frame stays at 280 during the 0.32 s animation and is settled with a delay of 0.37 s.
        const bool grows = width > state.closedWidth();
        if (grows) {
            ++record.frameGeneration;
            island->surface->setFrameSize(size);
        }
        island->surface->animateClosedWidth(width, kOpenSeconds);
        island->surface->setHoverTarget(size);
        if (!grows) {
            ++record.frameGeneration;
            visibility_->settle(record, kEarsSettle);
        }
    }
}

void NotchController::showMenu(std::uint32_t displayId)
{
    Island* island = find(displayId);
    if (!island || !island->panel)
        return;
    QPointer<IslandPanel> panel = island->panel;
    const QPoint at = options_.pointer ? options_.pointer() : QCursor::pos();
    // Marks the record for as long as the menu is open, so the visibility rules can tell. With no
    // menu to show, the flag is cleared again right below.
    island->record->isShowingMenu = true;
    QMenu* menu = menu_.menu();
    if (menu) {
        if (options_.runMenu)
            options_.runMenu(*menu, at);
        else
            menu->exec(at);
    }
    // The menu ran its own event loop: the island may be gone by now.
    QPointer<NotchController> self(this);
    if (!self || !panel)
        return;
    // Looked up afresh, because screens may have changed while the menu was open and the earlier
    // pointer may belong to an erased island. An island with a different panel is a new one and is
    // left alone.
    island = find(displayId);
    if (!island || island->panel != panel)
        return;
    island->record->isShowingMenu = false;
    // The pointer may have left while the menu was open. It is checked again, and if it is
    // outside, the end of the hover is reported here.
    island->surface->recheckPointer();
    if (!island->surface->isPointerInside())
        visibility_->hoverChanged(*island->record, false);
}

void NotchController::installTriggers()
{
    QPointer<NotchController> self(this);
    model_.screens().setOnChange([self] {
        if (self)
            self->scheduleRebuild();
    });
    if (options_.fullScreen)
        visibility_->follow(*options_.fullScreen);

    // Connected before refreshViews, and Qt calls slots in the order of connection, so on a timer
    // change the widths are updated before the views refresh.
    auto ears = [this] { applyEars(currentEars()); };
    connect(&model_.notchEffects(), &NotchEffects::hidesEarsChanged, this, ears);
    connect(&model_.timer(), &TimerController::changed, this, ears);
    connect(&model_.timer(), &TimerController::changed, this, &NotchController::refreshViews);
    connect(&model_.notchEffects(), &NotchEffects::lightChanged, this,
        [this] { scene_->effectsShowingChanged(model_.notchEffects().light().has_value()); });
    connect(&model_.notchEffects(), &NotchEffects::changed, this, &NotchController::refreshViews);
    connect(&model_.breadcrumb(), &Breadcrumb::changed, this, &NotchController::breadcrumbChanged);
    connect(&model_.preferences(), &Preferences::changed, this, &NotchController::preferencesChanged);
    connect(&model_.accessibility(), &AccessibilityOptions::changed, this, &NotchController::refreshViews);

    // Each observation starts with the values as they are now.
    applyEars(currentEars());
    // Compares the first scene with an empty one, so a note that is already there reaches the
    // scene and an empty breadcrumb sends nothing.
    lastScene_ = {};
    breadcrumbChanged();
    // These settings are applied directly, because preferencesChanged acts on differences alone
    // and the stored values already equal the current ones.
    visibility_->applyHideFromCapture();
    visibility_->refreshFullScreen(IslandVisibility::kSettingChanged);
    visibility_->applyPillHiding(lastPillHiding_);
}

// The signal does not say what changed, so only a different content or keyboard wish is passed on.
// The new scene is stored before the call, so a nested signal with the same values stops here.
void NotchController::breadcrumbChanged()
{
    const NoteScene::Scene scene {model_.breadcrumb().content(), model_.breadcrumb().wantsKeyboard()};
    if (scene == lastScene_)
        return;
    lastScene_ = scene;
    scene_->sceneChanged(scene);
}

// One signal covers all settings, so each is compared with its last value and only the changed
// ones are applied. The views are refreshed in any case, as they also read settings not compared
// here, such as the panel look.
void NotchController::preferencesChanged()
{
    Preferences& preferences = model_.preferences();
    if (preferences.hideFromCapture() != lastHideFromCapture_) {
        lastHideFromCapture_ = preferences.hideFromCapture();
        visibility_->applyHideFromCapture();
    }
    if (preferences.hideInFullScreen() != lastHideInFullScreen_) {
        lastHideInFullScreen_ = preferences.hideInFullScreen();
        visibility_->refreshFullScreen(IslandVisibility::kSettingChanged);
    }
    if (preferences.pillHiding() != lastPillHiding_) {
        lastPillHiding_ = preferences.pillHiding();
        visibility_->applyPillHiding(lastPillHiding_);
    }
    refreshViews();
}

void NotchController::refreshViews()
{
    for (const auto& [id, island] : islands_)
        if (island->view)
            island->view->refresh();
}

} // namespace quillet
