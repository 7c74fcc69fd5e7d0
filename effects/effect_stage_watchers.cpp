// The stage's watchers: input during previews, the clicks that bring up
// the Esc notice, the heat watch, sleep and desktop changes, screen changes.
#include "effects/effect_stage.h"

#include "effects/effect_stage_show.h"
#include "effects/power_monitor.h"
#include "platform/log.h"

namespace quillet {

namespace {

const Duration kRebuildDelay = Duration::milliseconds(250);

// The right and bottom edges are left out, so a point where two screens meet belongs to one of
// them: with frames from 0 to 1920 and from 1920 to 3840, x = 1920 is on the second only.
bool contains(const Rect& frame, double x, double y)
{
    return x >= frame.minX && x < frame.maxX() && y >= frame.minY && y < frame.maxY();
}

bool sameShape(const EffectScreen& a, const EffectScreen& b) { return a.place == b.place && a.scale == b.scale; }

} // namespace

// Watchers -----------------------------------------------------------------

void EffectStage::watchSystem()
{
    // Registers once, however many shows are played. The handlers read show_ when the event comes
    // rather than capturing a show, so the same registration serves later shows too.
    if (watchingSystem_)
        return;
    watchingSystem_ = true;
    QPointer<EffectStage> self(this);
    if (services_.input) {
        desktopWatch_ = services_.input->watchDesktop([self] {
            if (self && self->show_ && self->show_->overStill())
                self->stop("Space changed");
        });
    }
    if (services_.listenToScreens) {
        services_.listenToScreens([self] {
            if (self && self->show_)
                self->screensChanged(self->show_);
        });
    }
}

void EffectStage::watchInput(const ShowPtr& show)
{
    if (!services_.input)
        return;
    QPointer<EffectStage> self(this);
    // The show keeps the watch in monitors, so the handlers hold the show weakly; a strong pointer
    // there could keep both alive for good.
    WeakShow weak = show;
    // Over a still the desktop would scroll unseen and no longer match the picture, so a scroll
    // ends the preview there; otherwise it is ignored.
    const bool scrolls = show->overStill();
    if (auto watch = services_.input->watchPresses([self, weak, scrolls](const ShowInput::Press& press) {
            if (press.scroll && !scrolls)
                return;
            if (self)
                self->leaveShow(weak, press.scroll ? "scroll" : "click");
        }))
        show->monitors.push_back(std::move(watch));

    // A key that went down after the request, and after our own text field
    // last had the keyboard, ends the preview.
    const WallDate requested = show->clock->requested();
    if (auto watch = services_.input->watchKeys([self, weak, requested] {
            if (!self)
                return;
            ShowPtr show = weak.lock();
            if (!show)
                return;
            // The later of the two moments counts. With a request at 10:00:00 and our text field
            // in use until 10:00:05, a key at 10:00:04 is ignored and one at 10:00:06 begins the
            // exit. A key at exactly the reference time is ignored as well.
            WallDate reference = requested;
            if (self->ownKeyboardUntil)
                if (auto until = self->ownKeyboardUntil(); until && *until > reference)
                    reference = *until;
            if (self->services_.clock->date() > reference)
                self->leaveShow(weak, "key press");
        }))
        show->monitors.push_back(std::move(watch));
}

void EffectStage::watchClicks(const ShowPtr& show)
{
    if (!services_.input)
        return;
    QPointer<EffectStage> self(this);
    WeakShow weak = show;
    if (auto watch = services_.input->watchPresses([self, weak](const ShowInput::Press& press) {
            if (press.scroll)
                return;
            ShowPtr show = weak.lock();
            if (self && show)
                self->showEscNotice(show, press.x, press.y);
        }))
        show->monitors.push_back(std::move(watch));
}

void EffectStage::showEscNotice(const ShowPtr& show, double x, double y)
{
    // The notice promises that Esc works, so it comes up only while the hot key is registered, and
    // for a shown, current show that is not already leaving.
    if (show_ != show || show->preview || !show->isShown || show->isLeaving() || !escape_.hotKey.isRegistered())
        return;
    for (const ScreenInfo& screen : services_.screens->screens()) {
        if (contains(screen.frame, x, y)) {
            notice_.show(screen, displayOptions ? displayOptions() : DisplayOptions {});
            return;
        }
    }
}

// Begins the exit at critical heat, at once if it is critical now, or else on a later change.
// `power` must be set before the call. The check disconnects itself before leaving, so further
// heat reports do not ask again; for a show no longer on stage it only disconnects.
void EffectStage::watchHeat(const ShowPtr& show)
{
    QPointer<EffectStage> self(this);
    WeakShow weak = show;
    auto check = [self, weak](HeatState heat) {
        if (heat != HeatState::critical || !self)
            return false;
        if (ShowPtr show = weak.lock()) {
            QObject::disconnect(show->heatWatch);
            if (self->show_ == show)
                self->leaveShow(weak, "the Mac reports critical heat");
        }
        return true;
    };
    if (check(power->conditions().heat))
        return;
    QPointer<PowerMonitor> monitor(power);
    show->heatWatch = connect(power, &PowerMonitor::changed, this, [monitor, check] {
        if (monitor)
            check(monitor->lastConditions().heat);
    });
}

void EffectStage::screensChanged(const ShowPtr& show)
{
    if (show_ != show)
        return;
    if (show->overStill()) {
        // Its picture of the screen no longer fits.
        if (screensDiffer(*show))
            stop("screens changed");
        return;
    }
    QPointer<EffectStage> self(this);
    WeakShow weak = show;
    // The rebuild waits 250 ms, and by then the show may be gone, replaced or not shown, so all of
    // that is tested again before its windows are touched.
    show->rebuildTask = Task::start(services_.schedule, kRebuildDelay, Duration::zero(), [self, weak] {
        ShowPtr show = weak.lock();
        if (!self || !show || self->show_ != show || !show->isShown)
            return;
        self->rebuild(*show);
        if (show->entries.empty())
            self->stopShow(weak, "screen gone");
    });
}

bool EffectStage::screensDiffer(const Show& show) const
{
    const auto screens = effectScreens(show.displayID);
    // With equal counts, looking one way is enough: if screen 2 was swapped for screen 3, the
    // count stays the same but 3 is not found among the entries.
    if (screens.size() != show.entries.size())
        return true;
    for (const EffectScreen& screen : screens) {
        auto it = show.entries.find(screen.displayID);
        if (it == show.entries.end() || !sameShape(it->second.screen, screen))
            return true;
    }
    return false;
}

// Brings the entries in line with the screens present now: new screens get a window, kept ones the
// current frame, and those that went away are closed. A surface is replaced only if its screen's
// place or scale changed; the new one is made with the show's own clock, so the timing is not
// started over.
void EffectStage::rebuild(Show& show)
{
    const auto screens = effectScreens(show.displayID);
    const auto infos = services_.screens->screens();
    std::vector<std::uint32_t> present;
    for (const EffectScreen& screen : screens) {
        present.push_back(screen.displayID);
        auto it = show.entries.find(screen.displayID);
        if (it == show.entries.end()) {
            makeOverlayWindow(screen, show);
            continue;
        }
        Show::Entry& entry = it->second;
        for (const ScreenInfo& info : infos)
            if (info.displayId == screen.displayID) {
                entry.window->setFrame(info.frame);
                break;
            }
        if (sameShape(entry.screen, screen))
            continue;
        // The old surface stops before its content leaves the window, and the new one starts only
        // once its view is hosted.
        entry.surface->stop();
        entry.window->clearContent();
        std::shared_ptr<EffectSurface> surface = show.scene.makeSurface(screen, *show.clock);
        if (surface) {
            entry.window->host(surface->view(), QSize(int(screen.place.width), int(screen.place.height)));
            surface->start();
            entry.surface = std::move(surface);
            entry.screen = screen;
        } else {
            entry.window->orderOut();
            show.entries.erase(it);
        }
    }
    // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
    for (auto it = show.entries.begin(); it != show.entries.end();) {
        if (std::find(present.begin(), present.end(), it->first) != present.end()) {
            ++it;
            continue;
        }
        it->second.surface->stop();
        it->second.window->orderOut();
        it = show.entries.erase(it);
    }
}

} // namespace quillet
