/*
 * Runs at most one screen effect at a time, from request to removal. A request replaces the
 * current show, picks its screens, waits for the scene's preparation if it has one, then opens a
 * window with a surface on each screen. A show ends at once through a stop, after its exit
 * animation through a leave, or by handing its live surfaces to the break's cover. show_ names the
 * show on stage: delayed callbacks hold weak references and compare against it, so an answer or
 * timer of an earlier show does nothing.
 */
#include "effects/effect_stage.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/effect_budget.h"
#include "effects/effect_stage_show.h"
#include "effects/load_monitor.h"
#include "effects/power_monitor.h"
#include "platform/log.h"

namespace quillet {

namespace {

constexpr std::uint16_t kNoModifiers = 0;

// Pixels per point of the Qt screen of that name; 1 when Qt has none.
double scaleOf(const ScreenInfo& info)
{
    // The list of screens belongs to the application object, so without one the scale falls back
    // to 1.
    if (!qGuiApp)
        return 1;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name().toStdString() == info.name)
            return screen->devicePixelRatio();
    return 1;
}

} // namespace

// The members after services_ read it rather than the parameter, which has been moved from by
// then, so services_ must stay declared before them. The hot key service is dereferenced here and
// must be present.
EffectStage::EffectStage(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , escape_(*services_.hotKeys, HotKey::kStageEscapeId, "Esc")
    , notice_(EscNotice::Services {services_.schedule, services_.announcer, services_.hasCompositor,
          services_.markWindow})
{
    // The handler can be called after the stage is gone; the QPointer then reads null.
    QPointer<EffectStage> self(this);
    escape_.hotKey.onPress = [self] {
        if (self && self->show_)
            self->stop("Esc");
    };
}

// The key handler goes first, so no press reaches a stage being torn down. The show is taken down
// directly instead of through stopShow, which would emit changed() from an object in destruction.
EffectStage::~EffectStage()
{
    escape_.hotKey.onPress = nullptr;
    desktopWatch_.reset();
    if (show_) {
        ShowPtr show = std::move(show_);
        takeDown(*show, true);
    }
}

// Callers keep the returned task in the show's own list, which takeDown clears along with the
// show.
Task EffectStage::after(double seconds, std::function<void()> action) const
{
    return Task::start(services_.schedule, Duration::fromSeconds(seconds), Duration::zero(), std::move(action));
}

// Target screens -----------------------------------------------------------

std::vector<EffectScreen> EffectStage::effectScreens(std::optional<std::uint32_t> displayID) const
{
    std::vector<EffectScreen> out;
    for (const ScreenInfo& info : services_.screens->screens()) {
        // Windows are keyed by display id, so a screen without one cannot take part.
        if (!info.displayId)
            continue;
        if (displayID && *displayID != *info.displayId)
            continue;
        // No headroom is passed, so currentHeadroom is 1 and a hardware profile's budget is worked
        // out for that value.
        EffectScreen screen = EffectScreen::make(info, *info.displayId, scaleOf(info));
        screen.budget = hardware ? EffectBudget::forProfile(*hardware, screen.currentHeadroom) : EffectBudget::standard();
        out.push_back(std::move(screen));
    }
    return out;
}

// Play ---------------------------------------------------------------------

void EffectStage::play(ScreenEffectScene scene, std::optional<std::uint32_t> displayID,
    std::optional<ScreenEffectScene> fallback, bool preview, bool byShortcut, std::optional<double> headStart)
{
    // This comes before the screen check, so a request that finds no screen still ends the show
    // that was playing.
    if (show_)
        stop("replaced");

    const std::vector<EffectScreen> screens = effectScreens(displayID);
    if (screens.empty()) {
        qCInfo(Log::effects()).noquote() << QStringLiteral("Not playing %1: no screen").arg(Log::qstr(scene.name));
        return;
    }
    watchSystem();

    auto show = std::make_shared<Show>();
    show->scene = std::move(scene);
    show->displayID = displayID;
    show->preview = preview;
    show->byShortcut = byShortcut;
    show->headStart = headStart;
    // This start is provisional: startShow sets it again once preparation is over, so time spent
    // preparing is not counted as playing time.
    show->clock = std::make_shared<EffectClock>(services_.clock->date());
    show->requestedAt = services_.clock->now();
    // Without a way to ask, a compositor is assumed.
    show->translucent = services_.hasCompositor ? services_.hasCompositor() : true;
    Log::Signposter& signposts = Log::signposter();
    show->signpostID = signposts.makeId();
    if (signposts.isEnabled())
        signposts.event("Effect requested", show->signpostID, show->scene.name);

    // A scene with no playing time runs until something ends it, which is what makes it long.
    show->clock->setLong(!show->scene.playsFor.has_value());
    applyClockRules(*show->clock);

    // The show must be on stage before prepare is called, because prepare may answer at once and
    // the answer is dropped unless show_ is this show.
    show_ = show;
    setPlaying(show->scene.name, headStart.has_value());

    // A preview watches input and an ordinary show watches clicks; a show with a head start gets
    // neither.
    if (preview && !headStart)
        watchInput(show);
    if (!preview && !headStart)
        watchClicks(show);
    // The screen watch is the stage's own (watchSystem); it finds the show on stage.
    updateEscape();

    if (!show->scene.prepare) {
        startShow(show, screens);
        return;
    }
    QPointer<EffectStage> self(this);
    WeakShow weak = show;
    // The flag is shared because std::function copies its callable: every copy of the callback
    // then sees the same flag, and only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    show->scene.prepare(screens,
        [self, weak, screens, fallback, answered](std::optional<std::string> failure) {
            if (*answered)
                return;
            *answered = true;
            // While the scene was preparing, the show may have been stopped or replaced, or the
            // stage destroyed; the answer is then ignored.
            ShowPtr show = weak.lock();
            if (!self || !show || self->show_ != show)
                return;
            if (!failure) {
                self->startShow(show, screens);
                return;
            }
            qCWarning(Log::effects()).noquote() << QStringLiteral("%1 couldn't start: %2")
                                                       .arg(Log::qstr(show->scene.name), Log::qstr(*failure));
            // The local pointer keeps the show alive past this call, since its settings are still
            // read below for the fallback.
            self->stopShow(weak, "couldn't start");
            if (!fallback)
                return;
            qCInfo(Log::effects()).noquote() << QStringLiteral("Playing %1 instead").arg(Log::qstr(fallback->name));
            if (!show->preview && self->onFellBack)
                self->onFellBack();
            // The fallback gets no fallback of its own, so a second failure ends the attempt
            // instead of looping. It keeps the first show's display, preview, shortcut and head
            // start settings.
            self->play(*fallback, show->displayID, std::nullopt, show->preview, show->byShortcut, show->headStart);
        });
}

void EffectStage::startShow(const ShowPtr& show, const std::vector<EffectScreen>& screens)
{
    const Duration headStart = Duration::fromSeconds(show->headStart.value_or(0));
    // Moving the start into the past makes the effect begin partway through: with a head start of
    // 5 s, its first frame is already at 5 s.
    show->clock->setStart(services_.clock->date() - headStart);

    for (const EffectScreen& screen : screens)
        makeOverlayWindow(screen, *show);
    // Happens when every screen was unplugged during preparation or the scene made no surface for
    // any of them.
    if (show->entries.empty()) {
        stopShow(show, "nothing to show");
        return;
    }
    // From here a leave plays the exit animation instead of stopping at once, and a hand over
    // becomes possible.
    show->isShown = true;

    // One millisecond is 10^15 attoseconds, so 0.25 s, or 2.5 x 10^17, is logged as 250.
    const Duration ready = services_.clock->now() - show->requestedAt;
    qCInfo(Log::effects()).noquote() << QStringLiteral("Playing %1 on %2 screen(s), ready after %3 ms")
                                            .arg(Log::qstr(show->scene.name))
                                            .arg(show->entries.size())
                                            .arg(qint64(ready.attoseconds() / (Duration::kAttoPerSecond / 1000)));
    Log::Signposter& signposts = Log::signposter();
    const bool marked = signposts.isEnabled();
    if (marked)
        signposts.beginInterval("Effect play", show->signpostID, show->scene.name);
    // Whether the begin mark was written is remembered, so the end mark matches it even if
    // signposts are switched on or off during the show.
    show->playInterval = Show::Interval {show->signpostID, false, marked};
    if (power)
        power->note(show->scene.name + " started");
    const QString tier = hardware ? Log::qstr(toString(hardware->tier())) : QStringLiteral("not set");
    qCInfo(Log::effects()).noquote() << QStringLiteral("%1 pacing: Mac tier %2, long effect %3, settles after 20 s %4")
                                            .arg(Log::qstr(show->scene.name), tier,
                                                Log::boolText(show->clock->isLong()),
                                                Log::boolText(show->clock->settles()));
    if (power)
        watchHeat(show);
    // The timer is set only if the show is still on stage after the steps above.
    if (show_ == show && show->scene.playsFor) {
        QPointer<EffectStage> self(this);
        WeakShow weak = show;
        show->tasks.push_back(after(*show->scene.playsFor, [self, weak] {
            if (self)
                self->stopShow(weak, "played once");
        }));
    }
}

// Adds one window and surface to the show, or nothing when the screen or the surface is not to be
// had; startShow judges the result by the entries.
void EffectStage::makeOverlayWindow(const EffectScreen& screen, Show& show)
{
    // The screens are read afresh because one may have gone away while the scene prepared.
    std::optional<ScreenInfo> info;
    for (const ScreenInfo& candidate : services_.screens->screens())
        if (candidate.displayId == screen.displayID) {
            info = candidate;
            break;
        }
    if (!info || !show.scene.makeSurface)
        return;
    // The surface is made before the window, so a scene that declines this screen leaves no empty
    // window behind.
    std::shared_ptr<EffectSurface> surface = show.scene.makeSurface(screen, *show.clock);
    if (!surface)
        return;

    auto window = std::make_unique<OverlayWindow>(info->frame, show.translucent, behindWindows_, services_.markWindow);
    window->setWindowOpacity(show.opacity);
    // Without a compositor the window cannot show what lies beneath, so it paints a picture of the
    // screen instead, fetched before the window comes to the front and could appear in it. Scenes
    // that freeze the screen are left out.
    if (!show.translucent && !show.scene.freezesScreen)
        window->setStill(stillUnder(show, screen.displayID));
    window->host(surface->view(), QSize(int(screen.place.width), int(screen.place.height)));
    window->orderFront();
    surface->start();
    show.entries[screen.displayID] = Show::Entry {std::move(window), std::move(surface), screen};
}

std::optional<QImage> EffectStage::stillUnder(const Show& show, std::uint32_t displayID)
{
    std::optional<QImage> still;
    if (services_.stillOfScreen)
        still = services_.stillOfScreen(displayID);
    // A missing picture and a null one count the same, and the note is written once per stage, not
    // once per show.
    if ((!still || still->isNull()) && !blackNoteLogged_) {
        blackNoteLogged_ = true;
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("%1: no compositor and no still of the screen, so it plays over black")
                   .arg(Log::qstr(show.scene.name));
    }
    // Callers then need to test only the optional, never the image.
    if (still && still->isNull())
        still.reset();
    return still;
}

// Clocks are shared and can outlive the monitors, as after a hand over, so each callback checks
// its QPointer and falls back to neutral values. A monitor that is not set when this runs is not
// picked up later by that clock.
void EffectStage::applyClockRules(EffectClock& clock) const
{
    clock.setSettles(settles());
    if (power) {
        QPointer<PowerMonitor> monitor(power);
        clock.setConditions([monitor] { return monitor ? monitor->conditions() : PowerConditions::standard(); });
    }
    if (load) {
        QPointer<LoadMonitor> monitor(load);
        clock.setStrain([monitor] { return monitor ? monitor->strain() : MacStrain::none; });
    }
}

// With no hardware profile the answer is no; with one, every tier but roomy settles.
bool EffectStage::settles() const { return hardware && hardware->tier() != HardwareTier::roomy; }

// Gives a clock under the same rules as a show's, but tied to no show, so stopping the stage does
// not finish it.
std::shared_ptr<EffectClock> EffectStage::makeClock() const
{
    auto clock = std::make_shared<EffectClock>(services_.clock->date());
    clock->setLong(true);
    applyClockRules(*clock);
    return clock;
}

// Leave, stop, hand over ---------------------------------------------------

void EffectStage::leave(std::string_view reason)
{
    if (show_)
        leaveShow(show_, reason);
}

void EffectStage::leaveShow(const WeakShow& weak, std::string_view reason)
{
    ShowPtr show = weak.lock();
    // A second leave is ignored, so it can neither restart nor lengthen an exit already under way.
    if (!show || show_ != show || show->isLeaving())
        return;
    // A show still preparing has no windows to animate, so it stops now, and its late answer finds
    // it off stage.
    if (!show->isShown) {
        stopShow(weak, reason);
        return;
    }
    const double exit = show->scene.exitDuration;
    // The clock starts leaving before the surfaces are told, so they find the new state when they
    // read the clock they were made with.
    show->clock->beginLeaving(services_.clock->date(), exit);
    updateEscape();
    for (auto& [id, entry] : show->entries)
        entry.surface->leavingChanged();
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Leaving (%1 s): %2").arg(QString::number(exit, 'f', 2), Log::qstr(reason));
    QPointer<EffectStage> self(this);
    // The reason is copied into the task because a string_view does not own its text, which may be
    // gone when the timer fires.
    show->tasks.push_back(after(exit, [self, weak, reason = std::string(reason)] {
        if (self)
            self->stopShow(weak, reason);
    }));
}

void EffectStage::stop(std::string_view reason)
{
    if (show_)
        stopShow(show_, reason);
}

// Watches and timers are dropped before the windows, so none of them acts on a show half taken
// down. With stopSurfaces false the surfaces keep running for their next owner and only the
// windows go.
void EffectStage::takeDown(Show& show, bool stopSurfaces)
{
    show.monitors.clear();
    QObject::disconnect(show.heatWatch);
    show.tasks.clear();
    show.rebuildTask.cancel();
    for (auto& [id, entry] : show.entries) {
        if (stopSurfaces)
            entry.surface->stop();
        entry.window->orderOut();
    }
    show.entries.clear();
}

void EffectStage::stopShow(const WeakShow& weak, std::string_view reason)
{
    ShowPtr show = weak.lock();
    if (!show || show_ != show)
        return;
    // The stage is emptied first, so anything that calls back during the teardown finds no show
    // and a repeated stop returns early. The local pointer keeps the show alive to the end.
    show_.reset();
    show->clock->setFinished(true);
    takeDown(*show, true);
    notice_.hide(false);
    updateEscape();
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Stopped %1: %2").arg(Log::qstr(show->scene.name), Log::qstr(reason));
    if (show->playInterval) {
        if (show->playInterval->marked)
            Log::signposter().endInterval("Effect play", show->playInterval->id,
                show->playInterval->ended ? std::string("[Error] Interval already ended") : std::string(reason));
        show->playInterval.reset();
        if (power)
            power->note(show->scene.name + " stopped");
    }
    // This comes last because it emits changed(): listeners then see a stage that is already
    // clear.
    setPlaying(std::nullopt, false);
}

// Only an ordinary show that is on screen and not yet leaving qualifies; previews, shortcut shows
// and shows with a head start stay with the stage.
bool EffectStage::canHandOver() const
{
    return show_ && show_->isShown && !show_->preview && !show_->byShortcut && !show_->headStart
        && !show_->isLeaving();
}

std::optional<EffectStage::HandedOver> EffectStage::handOver()
{
    if (!canHandOver())
        return std::nullopt;
    ShowPtr show = std::move(show_);
    HandedOver out;
    out.name = show->scene.name;
    // The surfaces are shared out before takeDown clears the entries, which could otherwise
    // release the last reference to them.
    for (const auto& [id, entry] : show->entries)
        out.surfaces[id] = entry.surface;
    // Unlike in stopShow, the clock is not marked finished, because the surfaces go on running by
    // it.
    out.clock = show->clock;
    out.exitDuration = show->scene.exitDuration;
    takeDown(*show, false);
    notice_.hide(false);
    updateEscape();
    qCInfo(Log::effects()).noquote() << QStringLiteral("Handed %1 over to the break's cover").arg(Log::qstr(out.name));
    if (show->playInterval) {
        if (show->playInterval->marked)
            Log::signposter().endInterval("Effect play", show->playInterval->id,
                show->playInterval->ended ? std::string("[Error] Interval already ended")
                                          : std::string("handed to the cover"));
        show->playInterval.reset();
    }
    setPlaying(std::nullopt, false);
    return out;
}

void EffectStage::setPlaying(std::optional<std::string> name, bool held)
{
    // Listeners hear only of real changes. Replacing one show with another emits twice: once when
    // the name is cleared, once when the new one is set.
    if (name == playingName_ && held == isHeld_)
        return;
    playingName_ = std::move(name);
    isHeld_ = held;
    emit changed();
}

// Reading ------------------------------------------------------------------

bool EffectStage::isPlaying() const { return show_ && !show_->isLeaving(); }
// Unlike isPlaying, this stays true through the exit animation.
bool EffectStage::hasShow() const { return bool(show_); }
const std::optional<std::string>& EffectStage::playingName() const { return playingName_; }
bool EffectStage::isHeld() const { return isHeld_; }
bool EffectStage::showIsPreview() const { return show_ && show_->preview; }
bool EffectStage::showIsByShortcut() const { return show_ && show_->byShortcut; }
// Zero also while a show is still preparing, as its windows do not exist yet.
std::size_t EffectStage::showScreenCount() const { return show_ ? show_->entries.size() : 0; }

// Windows ------------------------------------------------------------------

void EffectStage::setOpacity(double opacity)
{
    if (!show_)
        return;
    // Kept in the show as well, so windows made later in it open with the same opacity.
    show_->opacity = opacity;
    for (auto& [id, entry] : show_->entries)
        entry.window->setWindowOpacity(opacity);
}

bool EffectStage::behindWindows() const { return behindWindows_; }

void EffectStage::setBehindWindows(bool behind)
{
    if (behind == behindWindows_)
        return;
    // Kept in the stage even with nothing playing, so the next show's windows are created with it.
    behindWindows_ = behind;
    if (!show_)
        return;
    for (auto& [id, entry] : show_->entries)
        entry.window->setBehind(behind);
}

void EffectStage::applyHideFromCapture()
{
    notice_.hideFromCapture = hideFromCapture;
    // X11 cannot keep a window out of screen capture.
    if (hideFromCapture && !captureNoteLogged_) {
        captureNoteLogged_ = true;
        qCInfo(Log::app()).noquote() << QStringLiteral("Hide from capture is not available on this system");
    }
}

// Esc ----------------------------------------------------------------------

void EffectStage::updateEscape()
{
    // Depends on show_ and on whether it is leaving, so this has to run again after either
    // changes. Previews do not take the key.
    const bool wantsEscape = show_ && !show_->preview && !show_->isLeaving();
    if (wantsEscape && !ownsKeyboard) {
        escape_.hotKey.registerKey(HotKey::kEscapeKeyCode, kNoModifiers);
    } else {
        escape_.hotKey.unregister();
        notice_.hide(true);
    }
}

HotKey& EffectStage::escape() { return escape_.hotKey; }
EscNotice& EffectStage::notice() { return notice_; }

// Sleep cuts the show off without its exit animation.
void EffectStage::systemWillSleep() { stop("Mac going to sleep"); }
void EffectStage::screensDidSleep() { stop("screens asleep"); }

} // namespace quillet
