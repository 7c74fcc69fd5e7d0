/*
 * Runs the first-run intro: a card that turns through pages over blurred screens while an effect
 * plays on the app's own stage. start() brings up blur, effect and watchers, and show() the card;
 * after that, signals, system events and an application-wide event filter drive it. lower() and
 * raiseBack() move the intro out of the way of other windows and back, with lowered_ as their
 * shared state. end() takes effect once: it sets ended_, tears everything down and hands over to
 * the app. Late callbacks test ended_ or alive_ before they act.
 */
#include "app/first_run_intro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPalette>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "app/app_model.h"
#include "core/intro_rules.h"
#include "core/overlay_place.h"
#include "effects/overlay_window.h"
#include "intro/intro_blur.h"
#include "intro/intro_colours.h"
#include "intro/intro_hint_view.h"
#include "intro/intro_snow_sound.h"
#include "intro/intro_stacking.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "intro/intro_window.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Three effects depend on the permission; for the others the status is not even looked at. It is
// refreshed first, so a permission granted a moment ago counts.
bool needsScreenRecording(ScreenEffect effect, AppModel& model)
{
    if (effect != ScreenEffect::realRipple && effect != ScreenEffect::rainOnGlass && effect != ScreenEffect::cloudyFog)
        return false;
    model.screenRecording().refresh();
    return model.screenRecording().status() != ScreenRecordingStatus::allowed;
}

// Any status but off counts as on; without a login item the answer is off.
bool loginItemOn(AppModel& model)
{
    LoginItem* item = model.loginItem();
    return item && item->look().status != LoginItem::Status::off;
}

IntroRules::Rect rectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Halves away from zero, as the frames are.
int rounded(double v) { return int(std::lround(v)); }

} // namespace

FirstRunIntro::FirstRunIntro(AppModel& model, bool opensOnEffects, std::optional<IntroReturn> returning,
    std::function<void()> onClose, Services services)
    : model_(model)
    , services_(std::move(services))
    , returning_(std::move(returning))
    , onClose_(std::move(onClose))
{
    const bool firstRun = model_.modes().introPending();
    const bool forUpdate = model_.defaults().value(QStringLiteral("introForUpdate")).toBool();
    // On a first run that is not for an update the switch starts on, whatever the system says.
    // Otherwise it shows the login item's present state, so finishing without touching it asks for
    // no change.
    const bool openAtLogin = (firstRun && !forUpdate) || loginItemOn(model_);
    const IntroStep step = opensOnEffects || returning_ ? IntroStep::effects : IntroStep::welcome;
    state_ = std::make_unique<IntroState>(step, openAtLogin);

    IntroEnvironment environment;
    environment.clock = model_.clock();
    environment.schedule = model_.schedule();
    // Lightness runs from 0 to 255, so a window colour of 127 counts as dark and 128 as light.
    // placeHint() and restyle() use the same limit, which keeps card and hint alike.
    environment.dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    environment.options = model_.accessibility().current();
    environment.shortcut = model_.preferences().playEffectShortcut();
    environment.shortcutRefused = model_.effectShortcut().isRefused();
    // The break reminder's own work and rest lengths go before the timer's preferences when a
    // reminder is set.
    if (const auto reminder = model_.modes().reminderMinutes())
        environment.times = {reminder->work, reminder->rest};
    else
        environment.times = {model_.preferences().focusMinutes(), model_.preferences().breakMinutes()};

    environment.effectsPage = model_.introEffectsPageSources();

    // Made without a parent, so the intro owns it and the destructor deletes it together with its
    // content.
    auto* window = new IntroWindow(IntroWindow::Kind::titled);
    window->setGround(IntroColours {environment.dark, environment.options.increaseContrast}.ground());
    view_ = new IntroView(*state_, makeActions(), environment);
    view_->setOnEscape(guarded([this] { escape(); }));
    window->setContent(view_);
    window->setOnEscape(guarded([this] { escape(); }));
    // Asking to close does not close anything: it raises the question whether to leave, and a
    // second request while that is open changes nothing.
    window->setOnCloseAsked(guarded([this] {
        if (!state_->isAskingToLeave())
            state_->setAskingToLeave(true);
    }));
    window_ = window;

    IntroBlur::Services blur;
    // The model outlives the intro and everything it leaves behind.
    blur.screens = std::shared_ptr<Screens>(std::shared_ptr<Screens> {}, &model_.screens());
    // Sharing from an empty owner gives a pointer that does not own the model's Screens and will
    // not delete them.
    blur.grabber = services_.grabber;
    blur.schedule = model_.schedule();
    blur.clock = model_.clock();
    // Off the screens for the photos: whatever would bake a ghost of the
    // intro or frozen snow into the blur.
    blur.ownWindows = [] {
        std::vector<QWidget*> out;
        for (QWidget* window : IntroStacking::order())
            if (qobject_cast<OverlayWindow*>(window) || window->windowRole().startsWith(QStringLiteral("quillet-intro")))
                out.push_back(window);
        return out;
    };
    // Order and keyboard are put back once the blur is up. While lowered, the intro must not take
    // the keyboard from the window it made way for.
    blur.shown = guarded([this] {
        restack();
        if (window_ && window_->isVisible() && !lowered_)
            window_->activateWindow();
    });
    // Blur and sound are shared rather than solely owned, because tearDown() leaves a copy of each
    // in a timer so their fades can outlast the intro.
    blur_ = std::make_shared<IntroBlur>(std::move(blur));
    snowSound_ = std::make_shared<IntroSnowSound>(services_.sound, model_.schedule());
}

// alive_ is cleared before anything is deleted, so a guarded callback set off by the deletions
// below finds the intro gone.
FirstRunIntro::~FirstRunIntro()
{
    *alive_ = false;
    for (const auto& watch : watches_)
        QObject::disconnect(watch);
    // The system events may be gone already when the model itself goes; a
    // listener left behind finds this intro gone and does nothing.
    if (qApp)
        qApp->removeEventFilter(this);
    // The owner frees the intro from the event loop, never from inside one of
    // the window's handlers, so the windows (which read the state) go now.
    delete hint_.data();
    delete window_.data();
}

// Wraps a callback so that it does nothing once the intro is going. The flag is tested as well as
// the pointer: during the destructor the shared bool still exists but already reads false. Holding
// it keeps the bool alive, not the intro.
std::function<void()> FirstRunIntro::guarded(std::function<void()> body)
{
    return [alive = std::weak_ptr<bool>(alive_), body = std::move(body)] {
        if (auto held = alive.lock(); held && *held)
            body();
    };
}

IntroActions FirstRunIntro::makeActions()
{
    // Each action holds the intro weakly: a late click after the end does nothing.
    auto guard = [alive = std::weak_ptr<bool>(alive_)](auto body) {
        // The same test as in guarded(), for actions that also carry an argument, such as the
        // effect handed to pick() and tryIt().
        return [alive, body](auto... args) {
            if (auto held = alive.lock(); held && *held)
                body(args...);
        };
    };
    IntroActions actions;
    actions.next = guard([this] { next(); });
    actions.pick = guard([this](ScreenEffect e) { pick(e); });
    actions.tryIt = guard([this](ScreenEffect e) { tryIt(e); });
    actions.done = guard([this] { finish(); });
    actions.leave = guard([this] { leave(); });
    return actions;
}

void FirstRunIntro::start()
{
    qCInfo(Log::app()).noquote()
        << QStringLiteral("Intro shown at %1").arg(QLatin1String(introStepName(state_->step()).data()));
    // Stored at the start, so an intro that is cut short still counts as seen.
    model_.preferences().setWelcomeSeen(true);
    // An effect asked for before the return is resumed only if nothing stands in its way any more.
    // It counts as tried, which also gives it the full snowfall numbers in playChosen().
    if (returning_ && returning_->effect && !needsScreenRecording(*returning_->effect, model_)) {
        chosen_ = returning_->effect;
        hasTried_ = true;
    }
    blurOn(4);
    if (chosen_)
        playChosen(IntroRules::headStart(*chosen_));
    // Has to follow playChosen(), which cancels fadingIn_: the other way round the fade would be
    // called off as soon as it began. Both run before control returns to the event loop.
    fadeStageIn();

    EffectStage& stage = model_.effects().stage();
    watches_.push_back(QObject::connect(&stage, &EffectStage::changed, this, [this] { stageChanged(); }));
    // Smart pause listens for calls from its first question on.
    (void)model_.smartPause().skipsEffectForCall();
    watches_.push_back(QObject::connect(state_.get(), &IntroState::changed, this, [this] { updateSnow(); }));
    watches_.push_back(QObject::connect(&model_.preferences(), &Preferences::changed, this, [this] { updateSnow(); }));
    watches_.push_back(
        QObject::connect(&model_.smartPause(), &SmartPause::cameraChanged, this, [this] { updateSnow(); }));
    watches_.push_back(
        QObject::connect(&model_.smartPause(), &SmartPause::microphoneChanged, this, [this] { updateSnow(); }));
    // The connections above report changes from now on, so the present state is applied once by
    // hand, here and for the blur.
    updateSnow();
    updateBlurAside();
    watchSystem();

    if (state_->step() != IntroStep::welcome) {
        show();
        return;
    }
    // The blur and the snowfall have the screens to themselves for a moment first.
    showTask_ = Task::start(model_.schedule(), kShowDelay, Duration::milliseconds(100), [this] { show(); });
}

void FirstRunIntro::show()
{
    if (ended_ || !window_)
        return;
    // Keeps a direct call from being followed by the delayed one that start() set up.
    showTask_.cancel();
    otherProgramTask_.cancel();
    isCardUp_ = true;
    lowered_ = false;
    window_->setProperty(WindowLevel::kProperty, IntroWindow::kLevel);
    blurOn(0.8);
    model_.effects().stage().setBehindWindows(false);
    place(false);
    // Only a card that was hidden fades in. Its opacity goes to 0 before bringForward(), so it
    // does not flash up at full strength; one already on screen is just raised.
    const bool wasVisible = window_->isVisible();
    if (!wasVisible)
        window_->setWindowOpacity(0);
    window_->bringForward();
    restack();
    if (!wasVisible) {
        auto* fade = new QPropertyAnimation(window_, "windowOpacity", window_);
        fade->setDuration(kWindowFadeMs);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    placeHint();
}

bool FirstRunIntro::isAtPlayKeys() const { return IntroRules::shortcutTeachesKeys(state_->step()); }

void FirstRunIntro::startKeysBeat(Duration at) { state_->startKeysBeat(at); }

// Placing -------------------------------------------------------------------

void FirstRunIntro::place(bool animated, std::function<void()> done)
{
    // `done` is called even when there is nothing to place, because turnTo() hangs the end of its
    // page turn on it. Were it dropped, isTurning_ would stay set and next() would ignore every
    // click.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window_) {
        if (done)
            done();
        return;
    }
    const IntroRules::Rect r
        = IntroRules::windowFrame(state_->step(), rectOf(screen->geometry()), rectOf(screen->availableGeometry()));
    const QRect frame(r.x, r.y, r.width, r.height);
    const bool reduceMotion = model_.accessibility().current().reduceMotion;
    // The frame is set at once, and `done` called before place() returns, when the card already
    // has it, when no animation is asked for, or under reduced motion.
    if (frame == window_->geometry() || !animated || reduceMotion) {
        if (frame != window_->geometry())
            window_->setGeometry(frame);
        if (done)
            done();
    } else {
        auto* grow = new QPropertyAnimation(window_, "geometry", window_);
        grow->setDuration(kFrameMs);
        grow->setStartValue(window_->geometry());
        grow->setEndValue(frame);
        // The control points make the card start and stop gently and move fastest in the middle.
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        grow->setEasingCurve(curve);
        if (done)
            QObject::connect(grow, &QAbstractAnimation::finished, this, guarded(std::move(done)));
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // While a page is faded or the card stepped aside the hint is left alone; the place() call
    // that ends a turn or a step aside sees to it.
    if (isCardUp_ && !state_->isPageFaded() && !lowered_)
        placeHint();
}

void FirstRunIntro::placeHint()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || ended_ || lowered_ || !isCardUp_ || state_->isPageFaded())
        return;
    // The hint is made once, on first need, and then reused; tearDown() frees it.
    if (!hint_) {
        auto* hint = new IntroWindow(IntroWindow::Kind::hint);
        auto* view = new IntroHintView;
        view->setColours(IntroColours {QGuiApplication::palette().color(QPalette::Window).lightness() < 128,
            model_.accessibility().current().increaseContrast});
        hint->setContent(view);
        hint->resize(view->sizeHint());
        // Without a hasCompositor service a compositor is taken to be there and the window stays
        // unmasked.
        if (services_.hasCompositor && !services_.hasCompositor()) {
            // Clear pixels show black without a compositor: the window takes the capsule's shape.
            const QRectF capsule = view->capsuleRect();
            QPainterPath outline;
            outline.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            hint->setMask(QRegion(outline.toFillPolygon().toPolygon()));
        }
        hint_ = hint;
    }
    const QRect whole = screen->geometry();
    const QRect visible = screen->availableGeometry();
    // Under the island, which stands at the top centre of the screen.
    const int islandBottom = whole.top() + int(OverlayPlace::kPillHeight) + 2;
    // Centred across the whole screen but kept below both the panels and the island. A hint 300
    // wide on a 1920 wide screen at x 0 stands at 960 - 150 = 810; with the usable area starting
    // at 60 and the island ending at 34, y is 60.
    const QPoint origin(rounded(whole.x() + whole.width() / 2.0 - hint_->width() / 2.0),
        std::max(visible.top(), islandBottom));
    if (hint_->pos() != origin)
        hint_->move(origin);
    // A hint already on screen is not faded in a second time, only put back in order.
    if (hint_->isVisible()) {
        restack();
        return;
    }
    hint_->setWindowOpacity(0);
    hint_->bringForward();
    restack();
    auto* fade = new QPropertyAnimation(hint_, "windowOpacity", hint_);
    fade->setDuration(kHintFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Pages ---------------------------------------------------------------------

void FirstRunIntro::next()
{
    // Clicks that arrive during a turn are dropped, so a page cannot be skipped by clicking fast.
    if (isTurning_ || ended_)
        return;
    // A shortcut counts only if one is set and was not refused; the answer has a say in which page
    // comes next. Without a next page nothing happens.
    const bool hasShortcut = model_.preferences().playEffectShortcut() && !model_.effectShortcut().isRefused();
    const auto target = nextIntroStep(state_->step(), hasShortcut);
    if (!target)
        return;
    turnTo(*target);
}

void FirstRunIntro::turnTo(IntroStep target)
{
    // The turn runs in stages: the old page fades, the step changes while nothing can be read, the
    // card takes its new size, and after kAfterGrow the new page appears. isTurning_ spans all of
    // it and is cleared last.
    isTurning_ = true;
    state_->setPageFaded(true);
    turnTask_ = Task::start(model_.schedule(), kPageFadeOut, Duration::zero(), [this, target] {
        const bool growing = target == IntroStep::effects && !model_.accessibility().current().reduceMotion;
        state_->setGrowing(growing);
        state_->setStep(target);
        // Written only over `pending`, so a later state of the intro is not set back.
        if (target == IntroStep::effects && model_.modes().intro() == BreakModes::Intro::pending)
            model_.modes().saveIntro(BreakModes::Intro::atEffects);
        auto settle = [this, target] {
            state_->setGrowing(false);
            turnTask_ = Task::start(model_.schedule(), kAfterGrow, Duration::zero(), [this, target] {
                state_->setPageFaded(false);
                if (target == IntroStep::effects && model_.usage()
                    && !model_.defaults().value(QStringLiteral("usageNoticeShown")).toBool()) {
                    // The effects page carries the usage notice.
                    model_.defaults().setValue(QStringLiteral("usageNoticeShown"), true);
                    model_.usage()->activate();
                }
                // Comes after setPageFaded(false), because place() puts the hint up only while the
                // page shows. It also sets the final frame, should the screen have changed during
                // the turn.
                place(false);
                isTurning_ = false;
            });
        };
        // A growing card settles when its animation has finished. In the other case settle()
        // starts right away and does not wait for the frame.
        if (growing) {
            place(true, settle);
            return;
        }
        place(true);
        settle();
    });
}

// Effects -------------------------------------------------------------------

void FirstRunIntro::playChosen(Duration headStart)
{
    // Nothing is started on sleeping screens; chosen_ is kept, and waking plays it.
    if (screensAsleep_ || !chosen_)
        return;
    fadingIn_.cancel();
    EffectDirector& effects = model_.effects();
    const DisplayOptions options = model_.accessibility().current();
    const bool captureAllowed = model_.screenRecording().status() == ScreenRecordingStatus::allowed;
    const SceneVariant variant = EffectDirector::chooseVariant(*chosen_, options.reduceMotion, captureAllowed);
    // The untried start-up snowfall is thinner and has been falling a while.
    const SceneCatalogue::SnowfallNumbers numbers
        = hasTried_ ? SceneCatalogue::kDirectorSnowfall : SceneCatalogue::SnowfallNumbers {0.5, 0.625, 60};
    // Filled only when photoFallback() knows a simpler variant for the one chosen, and then handed
    // to the stage together with it.
    std::optional<ScreenEffectScene> fallback;
    if (const auto simpler = EffectDirector::photoFallback(variant))
        fallback = effects.makeScene(*simpler, options.reduceTransparency);
    // Both are set before play(): if the show ends at once, stageChanged() needs them to see that
    // it was ours and how long it lasted.
    playedAt_ = model_.clock()->now();
    wasPlaying_ = true;
    effects.stage().play(effects.makeScene(variant, options.reduceTransparency, numbers), std::nullopt,
        std::move(fallback), true, false, headStart.toSeconds());
    state_->setEffectUp(chosen_);
    restack();
}

void FirstRunIntro::fadeStageIn()
{
    EffectStage& stage = model_.effects().stage();
    stage.setOpacity(0);
    const Duration began = model_.clock()->now();
    // The function refers to itself weakly; a strong reference would be a cycle that is not freed
    // after the last step.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, began, weak = std::weak_ptr<std::function<void()>>(step)] {
        // Progress comes from the clock rather than from counting steps, so late timers do not
        // stretch the fade. The curve eases at both ends: s = 0.25 gives 0.0625 * 2.5, about 0.16,
        // and s = 0.5 gives 0.5.
        const double s = std::min(1.0, (model_.clock()->now() - began).toSeconds() / kStageFadeSeconds);
        model_.effects().stage().setOpacity(s * s * (3 - 2 * s));
        if (s >= 1)
            return;
        if (auto again = weak.lock())
            fadingIn_ = Task::start(model_.schedule(), kFadeStep, Duration::zero(), [again] { (*again)(); });
    };
    // The chain holds itself through the task's action until it ends or is cancelled.
    fadingIn_ = Task::start(model_.schedule(), Duration::zero(), Duration::zero(), [step] { (*step)(); });
}

void FirstRunIntro::stageChanged()
{
    if (ended_)
        return;
    EffectStage& stage = model_.effects().stage();
    updateBlurAside();
    if (stage.hasShow()) {
        // asked_ is emptied before playChosen() runs, so a change reported by that new show does
        // not come through this branch again.
        if (!stage.isHeld() && asked_) {
            // The show the app started once the permission came: the intro plays it as its own.
            chosen_ = std::exchange(asked_, std::nullopt);
            hasTried_ = true;
            playChosen(Duration::zero());
            raiseBack();
            return;
        }
        restack();
        return;
    }
    // From here on the stage is empty. wasPlaying_ is cleared as it is read, so one ending is
    // answered once, and an effect stopped by Esc, which clears it beforehand, is not played
    // again.
    state_->setEffectUp(std::nullopt);
    if (!std::exchange(wasPlaying_, false) || !chosen_)
        return;
    // Without a start time the show counts as having lasted no time at all.
    const Duration lasted = model_.clock()->now() - playedAt_.value_or(model_.clock()->now());
    if (!IntroRules::replaysAfter(lasted)) {
        // Playing it again would only fail again at once, over and over.
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Intro: %1 could not play; not retried").arg(Log::qstr(toString(*chosen_)));
        return;
    }
    playChosen(Duration::zero());
}

void FirstRunIntro::updateBlurAside()
{
    const EffectStage& stage = model_.effects().stage();
    const bool composited = !services_.hasCompositor || services_.hasCompositor();
    // Without a compositor the effect's windows paint a still of their own over the blur.
    blur_->setStepsAside(!composited && stage.hasShow() && !stage.behindWindows());
}

void FirstRunIntro::updateSnow()
{
    if (ended_)
        return;
    EffectStage& stage = model_.effects().stage();
    // The inputs are read afresh on each call, so it does not matter which of the signals wired up
    // in start() led here.
    IntroRules::SnowInputs inputs;
    inputs.effectUp = state_->effectUp();
    inputs.stageHasShow = stage.hasShow();
    inputs.stageIsHeld = stage.isHeld();
    inputs.soundEnabled = model_.preferences().soundEnabled();
    inputs.camera = model_.smartPause().camera();
    inputs.microphone = model_.smartPause().microphone();
    snowSound_->setOn(IntroRules::snowSoundOn(inputs));
}

void FirstRunIntro::tryIt(ScreenEffect effect)
{
    // The wish is kept twice: in asked_, for stageChanged() to pick up when the show starts in
    // this run, and in the stored settings, which outlast the process.
    if (needsScreenRecording(effect, model_)) {
        asked_ = effect;
        model_.defaults().setValue(QStringLiteral("introReturn"), QString::fromUtf8(toString(effect).data()));
        // The intro steps aside before the command runs, so that what the command puts up is not
        // covered.
        lower();
        model_.perform(AppCommand::previewScreenEffect(effect));
        return;
    }
    // Trying an effect that can play now withdraws an earlier wish; left in place, stageChanged()
    // would swap the new show for the old wish.
    asked_.reset();
    const bool hadTried = std::exchange(hasTried_, true);
    raiseBack();
    EffectStage& stage = model_.effects().stage();
    // The rules see the previous choice and whether anything was tried before, which is why
    // hasTried_ is exchanged first and chosen_ is changed only inside the cases.
    switch (IntroRules::onTry(effect, chosen_, stage.isPlaying(), hadTried)) {
    case IntroRules::TryOutcome::nothing:
        return;
    case IntroRules::TryOutcome::leaveThenPlay:
        chosen_ = effect;
        state_->setEffectUp(std::nullopt);
        // The stage's emptying plays the new choice.
        playedAt_ = Duration::zero();
        // With playedAt_ at zero, stageChanged() measures the clock's whole reading, such as 500
        // seconds when it stands at 500, and so does not take this ending for an effect that
        // failed to start. The fields are set before leave() in case the stage empties during the
        // call.
        stage.leave("another effect tried");
        return;
    case IntroRules::TryOutcome::playNow:
        chosen_ = effect;
        playChosen(Duration::zero());
        return;
    }
}

// Passes the choice on to the app as a command. Unlike tryIt() it leaves chosen_ alone, so it does
// not itself change what the intro plays.
void FirstRunIntro::pick(ScreenEffect effect)
{
    asked_.reset();
    if (needsScreenRecording(effect, model_)) {
        model_.defaults().setValue(QStringLiteral("introReturn"), QString());
        lower();
    }
    model_.perform(AppCommand::chooseScreenEffect(effect));
}

void FirstRunIntro::escape()
{
    const IntroRules::EscOutcome outcome = IntroRules::onEscape(state_->step(), hasTried_);
    if (outcome.retimesEscBeat)
        state_->startEscBeat(model_.clock()->now());
    if (!outcome.stopsTried)
        return;
    // All memory of the tried effect goes before the stage is stopped. With wasPlaying_ false and
    // chosen_ empty, the stage's report that it is empty does not start the effect again.
    hasTried_ = false;
    chosen_.reset();
    asked_.reset();
    state_->setEffectUp(std::nullopt);
    wasPlaying_ = false;
    model_.effects().stage().stop("Esc");
}

// Stepping aside ------------------------------------------------------------

void FirstRunIntro::blurOn(double seconds)
{
    blur_->on(seconds, model_.accessibility().current().reduceTransparency);
}

void FirstRunIntro::blurOff(double seconds) { blur_->off(seconds); }

void FirstRunIntro::restack()
{
    // Does nothing while the intro is lowered, since putting the windows in order would lift them
    // over the one they made way for.
    if (services_.stacking && !lowered_ && !ended_)
        IntroStacking::restack(*services_.stacking);
}

void FirstRunIntro::lower()
{
    if (lowered_ || ended_)
        return;
    // Set before the steps below, because they can lead back here: a stage change calls restack(),
    // which must already see the intro as lowered.
    lowered_ = true;
    if (window_) {
        // A level of 0 still leaves the property valid, so the card goes on counting as a window
        // with a level in the isValid() tests below.
        window_->setProperty(WindowLevel::kProperty, 0);
        if (services_.stacking)
            services_.stacking->lower(quintptr(window_->internalWinId()));
    }
    blurOff(0.3);
    model_.effects().stage().setBehindWindows(true);
    if (hint_)
        hint_->hide();
}

void FirstRunIntro::raiseBack()
{
    if (!lowered_ || ended_ || !window_)
        return;
    // Cleared first, because restack() and the hint's placing inside place() both refuse to work
    // while it is set.
    lowered_ = false;
    otherProgramTask_.cancel();
    window_->setProperty(WindowLevel::kProperty, IntroWindow::kLevel);
    blurOn(0.8);
    model_.effects().stage().setBehindWindows(false);
    window_->bringForward();
    place(false);
    restack();
}

// Watching the system -------------------------------------------------------

void FirstRunIntro::watchSystem()
{
    if (SystemEvents* events = model_.systemEvents()) {
        // The listener tests alive_ as well as ended_, since it may be called after the intro is
        // gone if the events object could not be told to stop.
        systemListener_ = events->listen([alive = std::weak_ptr<bool>(alive_), this](SystemEvents::Event event) {
            if (auto held = alive.lock(); !held || !*held || ended_)
                return;
            switch (event) {
            case SystemEvents::Event::screensSlept:
                screensAsleep_ = true;
                return;
            case SystemEvents::Event::screensWoke:
            case SystemEvents::Event::didWake:
                screensAsleep_ = false;
                // Waking may bring both events; the second finds a show on the stage and starts
                // nothing.
                if (!model_.effects().stage().hasShow() && chosen_)
                    playChosen(IntroRules::headStart(*chosen_));
                return;
            default:
                return;
            }
        });
    }
    auto follow = [this](QScreen* screen) {
        watches_.push_back(QObject::connect(screen, &QScreen::geometryChanged, this, [this] { screensChanged(); }));
        watches_.push_back(
            QObject::connect(screen, &QScreen::availableGeometryChanged, this, [this] { screensChanged(); }));
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    // A screen plugged in later needs the same two connections as those present at the start.
    // `follow` is copied into the handler because the local one ends with watchSystem().
    watches_.push_back(QObject::connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        screensChanged();
    }));
    watches_.push_back(
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { screensChanged(); }));
    watches_.push_back(
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { focusChanged(w); }));
    watches_.push_back(QObject::connect(&model_.accessibility(), &AccessibilityOptions::changed, this, [this] { restyle(); }));
    // On the application object the filter sees the events of all objects in the main thread, so
    // eventFilter() has to stay cheap and tests the event's type before it does more.
    qApp->installEventFilter(this);
}

void FirstRunIntro::screensChanged()
{
    if (ended_)
        return;
    // The blur follows the new screens first, then the card jumps to its place without animation.
    blur_->screensChanged();
    place(false);
}

// Separates the intro's card, hint, effect and blur windows from the app's other windows, whose
// coming and going moves the intro down and up. A null window is not ours.
bool FirstRunIntro::isOurs(const QWidget* window) const
{
    if (!window)
        return false;
    if (window == window_.data() || window == hint_.data() || qobject_cast<const OverlayWindow*>(window))
        return true;
    const auto blurs = blur_->windows();
    return std::find(blurs.begin(), blurs.end(), window) != blurs.end();
}

void FirstRunIntro::restyle()
{
    if (ended_ || !view_ || !window_)
        return;
    // Starts from the view's present environment and replaces only the look, so the clock, times,
    // shortcut and effects page sources carry over.
    IntroEnvironment environment = view_->environment();
    environment.dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    environment.options = model_.accessibility().current();
    const IntroColours colours {environment.dark, environment.options.increaseContrast};
    window_->setGround(colours.ground());
    view_->setEnvironment(environment);
    if (hint_)
        if (auto* view = qobject_cast<IntroHintView*>(hint_->content()))
            view->setColours(colours);
}

bool FirstRunIntro::eventFilter(QObject* watched, QEvent* event)
{
    // A light or dark look for the whole program switches the intro's at once.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp)
        restyle();
    // A window of ours at a level is about to map on top of everything: once
    // it has, put ours back in order. The stage makes its windows after it
    // says a show is on.
    if (event->type() == QEvent::Show && !ended_ && !lowered_) {
        // Several windows shown in one go lead to a single restack, because a pending one is not
        // started again.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()
            && (qobject_cast<OverlayWindow*>(widget) || widget->property(WindowLevel::kProperty).isValid())
            && !restackTask_.pending())
            restackTask_ = Task::start(model_.schedule(), Duration::zero(), Duration::zero(), [this] { restack(); });
    }
    if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && lowered_ && !ended_) {
        // A window can send Close and then Hide. That does no harm, since raiseBack() does nothing
        // once the intro is back up.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only another window of ours going away gives the intro its place
        // back: not the intro's own blur, hint or effect windows, not the
        // floating islands, not menus or tips.
        if (widget && widget->isWindow() && !isOurs(widget)
            && !widget->property(WindowLevel::kProperty).isValid()
            && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            raiseTask_ = Task::start(model_.schedule(), Duration::zero(), Duration::zero(), [this] { raiseBack(); });
    }
    // Events are watched here and not taken: the base class returns false, so they go on to their
    // receiver.
    return QObject::eventFilter(watched, event);
}

void FirstRunIntro::focusChanged(QWindow* focus)
{
    if (ended_ || !window_ || !isCardUp_)
        return;
    QWindow* ours = window_->windowHandle();
    // `focus` is tested as well because a card without a native window has a null handle, which
    // would otherwise equal the null passed when nothing has the keyboard.
    if (focus && focus == ours) {
        // The intro became key again: a click on it, or the other window went.
        raiseBack();
        return;
    }
    // An open question about leaving holds the card in front, and a card already lowered has
    // nothing more to give way to.
    if (state_->isAskingToLeave() || lowered_)
        return;
    if (focus) {
        // Another window of ours (settings, a prompt) became key; the intro's
        // own windows, the floating ones, menus and tips do not count.
        if (focus->type() != Qt::Window && focus->type() != Qt::Dialog)
            return;
        // The signal names a QWindow, while the level property and isOurs() belong to widgets, so
        // the matching widget is looked up first.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == focus
                && (isOurs(widget) || widget->property(WindowLevel::kProperty).isValid()))
                return;
        lower();
        return;
    }
    // Nobody of ours has the keyboard: another program's prompt may have
    // taken it, which must not stay hidden under the intro.
    watchOtherProgram();
}

void FirstRunIntro::watchOtherProgram()
{
    // Without the stacking service there is no way to ask who has the keyboard, so the intro stays
    // where it is.
    if (!services_.stacking)
        return;
    // Soon after the keyboard went; then now and again while stepped aside.
    const Duration wait = lowered_ ? kFocusPoll : Duration::milliseconds(200);
    // One check that starts itself again as long as it is needed. If another program has the
    // keyboard after 200 ms, the intro is lowered and the check repeats every kFocusPoll; once no
    // other program has it, raiseBack() runs and the watch ends.
    otherProgramTask_ = Task::start(model_.schedule(), wait, Duration::milliseconds(100), [this] {
        if (ended_)
            return;
        std::vector<quintptr> ours;
        // Windows without a platform handle are left out, because winId() would create a native
        // window just to answer.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle())
                ours.push_back(quintptr(window->winId()));
        const bool other = services_.stacking->otherProgramHasFocus(ours);
        // Each of these conditions ends the watch; the next time the keyboard goes, focusChanged()
        // starts it again.
        if (!lowered_) {
            // Our own photos hide the intro for a moment; that is no prompt.
            if (!other || blur_->isCovering() || QGuiApplication::focusWindow())
                return;
            lower();
        } else if (!other) {
            raiseBack();
            return;
        }
        watchOtherProgram();
    });
}

// The end -------------------------------------------------------------------

void FirstRunIntro::finish() { end(false); }

void FirstRunIntro::leave()
{
    // The end runs from the event loop, after the click that asked for it has been handled, so the
    // windows are not torn down beneath their own handler.
    leaveTask_ = Task::start(model_.schedule(), Duration::zero(), Duration::zero(), guarded([this] { end(true); }));
}

void FirstRunIntro::end(bool leaving)
{
    // Finishing and leaving can both arrive; the first one counts and the other returns here.
    if (std::exchange(ended_, true))
        return;
    if (LoginItem* item = model_.loginItem();
        item && IntroRules::changesLoginItem(state_->openAtLogin(), loginItemOn(model_), leaving, state_->step())) {
        // A failure is logged and does not keep the intro from ending.
        const auto result = state_->openAtLogin() ? item->registerItem() : item->unregisterItem();
        if (!result)
            qCCritical(Log::app()).noquote() << QStringLiteral("Launch at login failed: %1").arg(result.error());
    }
    tearDown();
    // The closing action releases this object; copy what is needed first.
    AppModel& model = model_;
    // The callback is moved into a local first, so it is not destroyed while it runs if the intro
    // goes during the call.
    if (auto onClose = std::exchange(onClose_, {}))
        onClose();
    // From here on the intro may be gone: use `model` and `leaving`, but no member.
    model.modes().saveIntro(BreakModes::Intro::done);
    model.modes().takeIntroReturn();
    // An intro that was left is not reported as finished; it opens the settings further down
    // instead.
    if (!leaving)
        if (UsageReporter* usage = model.usage())
            usage->record(UsageEvent::introFinished(usage->settings().mode));
    model.startReminder();
    if (leaving)
        model.perform(AppCommand::plain(AppCommand::Kind::openSettings));
    // Asked once: the reminder's own start may have asked in the meantime.
    if (model.alerts().access() == NotificationAccess::notAsked() && model.schedule())
        model.schedule()(Duration::zero(), Duration::zero(), [&model] {
            if (model.alerts().access() == NotificationAccess::notAsked())
                model.alerts().askForAccess();
        });
}

void FirstRunIntro::tearDown()
{
    // Timers go first, so none fires into a half-dismantled intro. leaveTask_ is not among them,
    // because end(true) runs as that task's own action.
    showTask_.cancel();
    turnTask_.cancel();
    fadingIn_.cancel();
    otherProgramTask_.cancel();
    raiseTask_.cancel();
    restackTask_.cancel();
    // Together with the disconnecting below, this keeps the stage.leave() at the end from being
    // answered with a replay.
    wasPlaying_ = false;
    for (const auto& watch : watches_)
        QObject::disconnect(watch);
    watches_.clear();
    // The number is taken out as it is used, so the listener is stopped once. If the events object
    // has already gone, there is nothing to stop.
    if (systemListener_ && model_.systemEvents())
        model_.systemEvents()->stopListening(*std::exchange(systemListener_, std::nullopt));
    if (qApp)
        qApp->removeEventFilter(this);
    snowSound_->setOn(false);
    // The card is only hidden here, since this can run from one of its own handlers; the
    // destructor deletes it.
    if (window_)
        window_->hide();
    if (hint_) {
        hint_->hide();
        hint_->deleteLater();
    }
    blur_->setStepsAside(false);
    // The fade of 0.8 seconds ends well within the 2 seconds for which the timer below holds the
    // blur.
    blurOff(0.8);
    EffectStage& stage = model_.effects().stage();
    stage.setBehindWindows(false);
    stage.leave("intro done");
    // The blur and the sound fade out after the intro is gone; they are
    // kept until their fades end, and a blur let go takes its windows along.
    if (model_.schedule())
        model_.schedule()(Duration::seconds(2), Duration::milliseconds(100), [blur = blur_, sound = snowSound_] {});
}

} // namespace quillet
