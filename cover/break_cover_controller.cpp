/*
 * Puts the break cover up, moves it along and takes it down. show() takes the lock, sets the rules
 * for this showing, builds the windows and arms the tick. tick() then reads the clock, the options
 * and the engine afresh and passes the results to words_ and screens_. end() stops the catching
 * and either fades first or goes straight to hide(), which drops windows and lock. Building
 * windows or ticking can itself end the showing, so callers look at isShowing_ again afterwards.
 * Delayed work carries the number in showing_, and does nothing once that has moved on.
 */
#include "cover/break_cover_controller.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "core/break_cover_quote.h"
#include "core/break_cover_tone.h"
#include "core/focus_phase.h"
#include "core/look_table.h"
#include "cover/break_cover_frame_set.h"
#include "platform/log.h"
#include "signals/hot_key.h"
#include "timer/timer_display.h"

namespace quillet {

namespace {

// Marked for translation under the context "Direct", which must match the one announcement() looks
// it up with. The %lld is replaced as plain text there, not by a printf-style call, so a
// translation has to keep it letter for letter.
constexpr const char* kAnnouncement = QT_TRANSLATE_NOOP("Direct", "Break time, %lld minutes. Press Escape to end the break.");

// The tick's period and how late it may come.
constexpr Duration kTickEvery = Duration::milliseconds(100);
constexpr Duration kTickTolerance = Duration::milliseconds(10);
// A burst of screen changes leads to one rebuild this long after the last.
constexpr Duration kRebuildAfter = Duration::milliseconds(250);

} // namespace

BreakCoverController::BreakCoverController(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , screens_(std::move(services_.screens))
    , preview_(std::move(services_.preview))
    , escape_(*services_.hotKeys, HotKey::kCoverEscapeId, "Esc")
    , watchdog_(services_.watchdog)
{
    // The grace period after launch counts from here. The rules start with a limit of 0 so that
    // rules() has something to return before the first show().
    madeAt_ = now();
    rules_ = CoverRules::shown(madeAt_, 0, 0);
    QPointer<BreakCoverController> self(this);
    escape_.hotKey.onPress = [self] {
        if (self)
            self->escPressed(QStringLiteral("Esc"));
    };
    // However the try-out ends, its lock is dropped here. tryOut() itself lets go only when the
    // preview fails to show.
    if (preview_)
        preview_->onGone = [self] {
            if (self)
                self->lock_.reset();
        };
    // Static, so the marker is logged once per process, however many controllers are made.
    static bool markerLogged = false;
    if (!markerLogged) {
        markerLogged = true;
        qCDebug(Log::effects()).noquote() << QStringLiteral("quillet.direct-only:break-cover");
    }
}

BreakCoverController::~BreakCoverController()
{
    // Quietly: the program's other services may already be gone.
    if (preview_)
        preview_->onGone = nullptr;
    // The gone handler was cut first, so a preview that goes now cannot call back into a
    // half-destroyed controller.
    preview_.reset();
    ticking_.cancel();
    rebuild_.cancel();
    removeObservers();
    screensWatch_.reset();
    watchdog_.stop();
    escape_.hotKey.onPress = nullptr;
    escape_.hotKey.unregister();
    if (screens_)
        screens_->removeAll();
    // Last, after the windows are gone: another copy that gets the lock then finds no cover of
    // ours still on the screen.
    lock_.reset();
}

double BreakCoverController::now() const { return services_.clock->now().toSeconds(); }

QString BreakCoverController::announcement(std::int64_t breakSeconds)
{
    QString text = QCoreApplication::translate("Direct", kAnnouncement);
    text.replace(QStringLiteral("%lld"), QString::number(CoverRules::announcedMinutes(breakSeconds)));
    return text;
}

// The director's calls ------------------------------------------------------

void BreakCoverController::show(const EffectDue& due)
{
    if (isShowing_)
        return;
    const double shownAt = now();
    if (CoverRules::tooSoonAfterLaunch(madeAt_, shownAt)) {
        qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: not right after the app opened");
        return;
    }
    // Its gone handler lets the lock go, so the cover can take it.
    endTryOut();
    if (!lockCover()) {
        qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover: another copy is covering the screen");
        return;
    }
    const FocusEngine engine = services_.engine();
    // The cover may go up while focus is still running, so the limit takes in both the focus left
    // and the break. With the break already begun, the focus part is 0.
    const double focusLeft = engine.phase() == FocusPhase::focus ? engine.remaining().toSeconds() : 0.0;
    const double nextBreak = engine.nextBreakLength().toSeconds();
    effect_ = due.effect;

    const EffectStage* stage = services_.stage;
    // Decides whether the windows wait for the stage's running show and where on the timeline this
    // showing begins.
    const CoverRules::StageStart start = CoverRules::stageStart(
        effect_, stageHasRealShow(), stage && stage->isPlaying(), stage && stage->canHandOver());
    awaitsStage_ = start.awaitsStage;
    rules_ = CoverRules::shown(shownAt, start.timelineStart, CoverRules::limitFor(focusLeft, nextBreak));

    // Moved on before any callback of this showing is made, so they all capture the new number.
    ++showing_;
    isShowing_ = true;
    isLeaving_ = false;
    isCatching_ = false;
    keyboardHeldElsewhere_ = false;
    words_.setEscapeShown(true);

    showsRounds_ = services_.isPomodoro && services_.isPomodoro();
    // Rounds and quote exclude each other: in pomodoro mode the quote stays off whatever its
    // setting says.
    words_.setShowsQuote(!showsRounds_ && (!services_.showsQuote || services_.showsQuote()));
    // Forgets the last showing's rounds, so updateRounds() starts with nothing to compare against.
    words_.setRounds(std::nullopt);
    if (words_.showsQuote())
        pickQuote();
    if (services_.yieldToBreakCover)
        services_.yieldToBreakCover();
    words_.setTone(BreakCoverTone::forCover(effect_));
    words_.setBreakSeconds(std::int64_t(nextBreak));

    QPointer<BreakCoverController> self(this);
    screensWatch_ = screens_->watchScreens([self] {
        if (self)
            self->screensChanged();
    });
    startObservers();
    // While the stage's show is awaited the windows are built without an effect;
    // takeOverFromStage() supplies it on a tick. The words must be set by now, because
    // putUpWindows() ticks once itself.
    putUpWindows(0, true, !awaitsStage_, 0);
    // No screen could be covered: the lock and the Esc grab are not kept for nothing.
    if (!isShowing_)
        return;
    announceBreak();
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover shown with %1, %2 s before the break")
                                            .arg(effect_ ? Log::qstr(toString(*effect_)) : QStringLiteral("no effect"))
                                            .arg(qint64(focusLeft));
    tick();
    if (isShowing_)
        armTick();
}

void BreakCoverController::end(bool atOnce)
{
    if (!isShowing_)
        return;
    // A second call during the fade changes nothing, unless it asks for at once, which cuts the
    // fade short.
    if (isLeaving_) {
        if (atOnce)
            hide(QStringLiteral("at once"));
        return;
    }
    stopCatching();
    unregisterEscape();
    if (!atOnce && screens_->windowCount() > 0) {
        isLeaving_ = true;
        QPointer<BreakCoverController> self(this);
        // If the cover is hidden and shown again before the fade reports back, the number differs
        // and the old fade cannot take the new cover away.
        const std::uint64_t showing = showing_;
        screens_->fadeOut(LookTable::standard().value(LookKnob::coverFadeOut), [self, showing] {
            if (self && self->isShowing_ && self->showing_ == showing)
                self->hide(QStringLiteral("the break is over"));
        });
        return;
    }
    hide(QStringLiteral("at once"));
}

bool BreakCoverController::tryOut(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler)
{
    if (!preview_ || isShowing_ || (services_.introOpen && services_.introOpen()))
        return false;
    // An earlier try-out holds the lock. Ending it runs the gone handler, so the lock is free to
    // be taken again below.
    endTryOut();
    if (!lockCover())
        return false;
    if (preview_->show(effect, displayID, simpler))
        return true;
    lock_.reset();
    return false;
}

void BreakCoverController::endTryOut()
{
    if (isTryingOut())
        preview_->end();
}

void BreakCoverController::hide(const QString& reason)
{
    ticking_.cancel();
    rebuild_.cancel();
    stopCatching();
    unregisterEscape();
    // The windows go before the lock, so two copies never cover the screen together.
    screens_->removeAll();
    screensWatch_.reset();
    removeObservers();
    lock_.reset();
    isShowing_ = false;
    isAsleep_ = false;
    isLeaving_ = false;
    awaitsStage_ = false;
    words_.setBreakEndsAt(std::nullopt);
    screens_->dropStills();
    setCoverWordsShow(false);
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover gone: %1").arg(reason);
}

// Steps of a showing ---------------------------------------------------------

bool BreakCoverController::lockCover()
{
    // An empty path means the lock's default place. On failure lock_ is left untouched and the
    // caller gives up.
    auto taken = services_.lockFile.empty() ? BreakCoverLock::take() : BreakCoverLock::take(services_.lockFile);
    if (!taken)
        return false;
    lock_.emplace(std::move(taken.value()));
    return true;
}

// The windows' way back to the controller. Each handler checks that the controller still exists.
// Both Esc routes end in escPressed() and differ just in the logged reason; losing the keyboard is
// ignored here, only gaining it is noted.
BreakCoverScreensPort::Wiring BreakCoverController::wiring()
{
    QPointer<BreakCoverController> self(this);
    BreakCoverScreensPort::Wiring wiring;
    wiring.words = &words_;
    wiring.onEscape = [self] {
        if (self)
            self->escPressed(QStringLiteral("Esc, heard by the window"));
    };
    wiring.onKeyboard = [self](bool has) {
        if (self && has)
            self->rules_.keyboardGained();
    };
    wiring.onClick = [self] {
        if (self)
            self->revealEscape();
    };
    wiring.onEnd = [self] {
        if (self)
            self->escPressed(QStringLiteral("the drawn esc key"));
    };
    return wiring;
}

void BreakCoverController::putUpWindows(double fadeIn, bool atOnce, bool withEffect, double sinceShown)
{
    BreakCoverScreensPort::Build build;
    // Empty while the stage's show is awaited, yet the level below still comes from effect_, so
    // the windows already suit the effect that will be carried over.
    build.effect = withEffect ? effect_ : std::nullopt;
    build.captureAllowed = captureAllowed();
    build.fadeIn = fadeIn;
    build.atOnce = atOnce;
    build.level = coverLevel(effect_);
    build.toneColour = words_.tone().colour();
    build.toneDarken = words_.tone().darken;
    build.secondsSinceShown = sinceShown;
    build.wiring = wiring();
    screens_->putUp(build);
    // Kept for screensChanged(), which skips the rebuild when the current frames match these.
    builtFrames_ = screens_->builtFrames();
    if (screens_->windowCount() == 0) {
        hide(QStringLiteral("no screen"));
        return;
    }
    // A rebuild in the middle of catching leaves isCatching_ set, but the windows are new: they
    // have to be told again and the keyboard grabbed again.
    if (isCatching_) {
        for (std::size_t i = 0; i < screens_->windowCount(); ++i)
            screens_->setCatching(i, true);
        grabKeyboard(now());
    }
    tick();
}

// Previews and shows started by shortcut do not count, so takeOverFromStage() neither waits for
// them nor stops them.
bool BreakCoverController::stageHasRealShow() const
{
    const EffectStage* stage = services_.stage;
    return stage && stage->hasShow() && !stage->showIsPreview() && !stage->showIsByShortcut();
}

bool BreakCoverController::captureAllowed() const { return !services_.captureAllowed || services_.captureAllowed(); }

// Runs on every tick while awaitsStage_ is set, with three outcomes: the show is carried over, the
// wait goes on, or the effect starts afresh.
void BreakCoverController::takeOverFromStage()
{
    EffectStage* stage = services_.stage;
    if (!stage) {
        awaitsStage_ = false;
        startEffectAfresh();
        return;
    }
    if (auto handed = stage->handOver()) {
        awaitsStage_ = false;
        // Read before the move below gives the show away. If the screens refuse it, control falls
        // through to the fresh start at the end.
        const QString name = Log::qstr(handed->name);
        if (screens_->carryOver(std::move(*handed))) {
            qCInfo(Log::effects()).noquote()
                << QStringLiteral("Break cover: took %1 over from the stage, no restart").arg(name);
            return;
        }
    } else if (stageHasRealShow() && stage->isPlaying() && rules_.waitsForStage(now())) {
        // awaitsStage_ stays set, so the next tick asks again, until the rules' waiting time runs
        // out.
        return;
    }
    awaitsStage_ = false;
    if (stageHasRealShow())
        stage->stop("the break's cover");
    startEffectAfresh();
}

void BreakCoverController::startEffectAfresh() { screens_->restartEffect(effect_, captureAllowed()); }

void BreakCoverController::pickQuote()
{
    const auto quotes = BreakCoverQuote::all();
    const auto index = services_.random ? quoteBag_.draw(quotes.size(), services_.random) : quoteBag_.draw(quotes.size());
    // Without a draw the words keep the quote they had.
    if (index)
        words_.setQuote(quotes[*index]);
}

void BreakCoverController::announceBreak()
{
    if (services_.announcer)
        services_.announcer->announce(announcement(words_.breakSeconds()));
}

void BreakCoverController::updateRounds(const FocusEngine& engine)
{
    const DayProgress day = services_.dayProgress ? services_.dayProgress() : DayProgress {};
    const std::optional<ReminderWords> reminder = services_.reminderWords ? services_.reminderWords() : std::nullopt;
    TimerDisplay display(engine, day.done, day.target, reminder ? &*reminder : nullptr);
    std::optional<std::vector<double>> shown;
    if (words_.rounds())
        shown = words_.rounds()->segments;
    // The display is rebuilt each tick but handed on only when its segments moved, which spares
    // the words a needless change ten times a second.
    if (CoverRules::roundsMove(shown, display.segments))
        words_.setRounds(std::move(display));
}

void BreakCoverController::followBreakEnd(const FocusEngine& engine)
{
    const bool inBreak = isBreak(engine.phase()) && !engine.isDone();
    const bool paused = inBreak && engine.isPaused();
    const double remaining = engine.remaining().toSeconds();
    // The end is a wall-clock date and the previous one is passed in too. Outside a break both
    // flags are false.
    words_.setBreakEndsAt(
        CoverRules::breakEndsAt(words_.breakEndsAt(), inBreak && !paused, paused, services_.clock->date(), remaining));
    // Paused, the words show the time left as it stands.
    if (paused)
        words_.setBreakSeconds(std::int64_t(std::ceil(remaining)));
}

void BreakCoverController::setCoverWordsShow(bool shows)
{
    // coverWordsShow_ starts empty, which equals neither true nor false, so the first call is
    // passed on even when it says false.
    if (coverWordsShow_ == shows)
        return;
    coverWordsShow_ = shows;
    if (services_.setCoverWordsShow)
        services_.setCoverWordsShow(shows);
}

// The tick --------------------------------------------------------------------

void BreakCoverController::armTick()
{
    QPointer<BreakCoverController> self(this);
    const std::uint64_t showing = showing_;
    // Runs once and is armed again after each tick. It goes on while the cover is put away, where
    // tick() returns at once, so a return after a wake needs no new arming.
    ticking_ = Task::start(services_.schedule, kTickEvery, kTickTolerance, [self, showing] {
        if (!self || !self->isShowing_ || self->showing_ != showing)
            return;
        self->tick();
        if (self && self->isShowing_ && self->showing_ == showing)
            self->armTick();
    });
}

void BreakCoverController::tick()
{
    if (!isShowing_ || isLeaving_ || isAsleep_)
        return;
    if (awaitsStage_)
        takeOverFromStage();
    // One reading for the whole tick, so levels, Esc, catching and limit judge the same moment.
    const double at = now();
    const DisplayOptions options = services_.displayOptions ? services_.displayOptions() : DisplayOptions {};
    words_.setOptions(options);
    const BreakCoverTimeline::Levels levels = BreakCoverTimeline::levels(rules_.timeline(at));
    words_.setLevels(levels);
    words_.setEscapeShown(rules_.escapeShown(at));
    setCoverWordsShow(levels.timer > 0);
    screens_->applyLevels(levels, words_.tone().opacityAt(levels.tone, options.reduceTransparency));

    const FocusEngine engine = services_.engine();
    if (showsRounds_)
        updateRounds(engine);
    followBreakEnd(engine);
    const bool breakRunning = isBreak(engine.phase()) && !engine.isDone() && !engine.isPaused();

    registerEscape(at);
    // True means the guard has already hidden the cover, so the limit below must not be applied to
    // it.
    if (rules_.catches(at, breakRunning) && keepCatching(at))
        return;
    // The backstop for a break whose end never reaches end(). It starts the usual fade, and later
    // ticks stop at isLeaving_.
    if (rules_.pastLimit(at)) {
        qCCritical(Log::effects()).noquote()
            << QStringLiteral("Break cover: still up %1 s after it appeared; leaving").arg(qint64(rules_.limit()));
        end(false);
    }
}

// Screen changes ----------------------------------------------------------------

void BreakCoverController::screensChanged()
{
    if (!isShowing_ || isLeaving_ || isAsleep_)
        return;
    if (breakCoverFrameSet(screens_->currentFrames()) == breakCoverFrameSet(builtFrames_))
        return;
    QPointer<BreakCoverController> self(this);
    const std::uint64_t showing = showing_;
    // A new change replaces the waiting task: changes at 0, 100 and 200 ms give one rebuild at
    // about 450 ms. The state is checked again when it runs, since end() does not cancel it and a
    // fade may have begun.
    rebuild_ = Task::start(services_.schedule, kRebuildAfter, kTickTolerance, [self, showing] {
        if (!self || !self->isShowing_ || self->isLeaving_ || self->isAsleep_ || self->showing_ != showing)
            return;
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("Break cover: the screens changed; building the windows again");
        self->screens_->removeAll();
        // A show still awaited from the stage comes over onto the new windows.
        self->putUpWindows(0, true, !self->awaitsStage_, self->rules_.sinceShown(self->now()));
    });
}

} // namespace quillet
