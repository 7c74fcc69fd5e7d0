#include "app/first_run_intro.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "app/app_model.h"
#include "core/intro_rules.h"
#include "intro/intro_colours.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "intro/intro_window.h"
#include "platform/log.h"

namespace quillet {

namespace {

bool needsScreenRecording(ScreenEffect effect, AppModel& model)
{
    if (effect != ScreenEffect::realRipple && effect != ScreenEffect::rainOnGlass && effect != ScreenEffect::cloudyFog)
        return false;
    model.screenRecording().refresh();
    return model.screenRecording().status() != ScreenRecordingStatus::allowed;
}

bool loginItemOn(AppModel& model)
{
    LoginItem* item = model.loginItem();
    return item && item->look().status != LoginItem::Status::off;
}

IntroRules::Rect rectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace

FirstRunIntro::FirstRunIntro(
    AppModel& model, bool opensOnEffects, std::optional<IntroReturn> returning, std::function<void()> onClose)
    : model_(model), returning_(std::move(returning)), onClose_(std::move(onClose))
{
    const bool firstRun = model_.modes().introPending();
    const bool forUpdate = model_.defaults().value(QStringLiteral("introForUpdate")).toBool();
    const bool openAtLogin = (firstRun && !forUpdate) || loginItemOn(model_);
    const IntroStep step = opensOnEffects || returning_ ? IntroStep::effects : IntroStep::welcome;
    state_ = std::make_unique<IntroState>(step, openAtLogin);

    IntroEnvironment environment;
    environment.clock = model_.clock();
    environment.schedule = model_.schedule();
    environment.dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    environment.options = model_.accessibility().current();
    environment.shortcut = model_.preferences().playEffectShortcut();
    environment.shortcutRefused = model_.effectShortcut().isRefused();
    if (const auto reminder = model_.modes().reminderMinutes())
        environment.times = {reminder->work, reminder->rest};
    else
        environment.times = {model_.preferences().focusMinutes(), model_.preferences().breakMinutes()};

    environment.effectsPage = model_.introEffectsPageSources();

    auto* window = new IntroWindow(IntroWindow::Kind::titled);
    window->setGround(IntroColours {environment.dark, environment.options.increaseContrast}.ground());
    view_ = new IntroView(*state_, makeActions(), environment);
    view_->setOnEscape([this] { escape(); });
    window->setContent(view_);
    window->setOnEscape([this] { escape(); });
    window->setOnCloseAsked([this] { state_->setAskingToLeave(true); });
    window_ = window;

    stageWatch_ = QObject::connect(&model_.effects().stage(), &EffectStage::changed, window, [this] { stageChanged(); });
}

FirstRunIntro::~FirstRunIntro()
{
    *alive_ = false;
    QObject::disconnect(stageWatch_);
    // The owner frees the intro from the event loop, never from inside one of
    // the window's handlers, so the window (which reads the state) goes now.
    delete window_.data();
}

IntroActions FirstRunIntro::makeActions()
{
    // Each action holds the intro weakly: a late click after the end does nothing.
    auto guard = [alive = std::weak_ptr<bool>(alive_)](auto body) {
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
    model_.preferences().setWelcomeSeen(true);
    if (returning_ && returning_->effect && !needsScreenRecording(*returning_->effect, model_)) {
        chosen_ = returning_->effect;
        hasTried_ = true;
    }
    if (chosen_)
        playChosen(IntroRules::headStart(*chosen_));
    if (state_->step() != IntroStep::welcome) {
        show();
        return;
    }
    // The snowfall has the screens to itself for a moment first.
    showTask_ = Task::start(model_.schedule(), Duration::seconds(4), Duration::milliseconds(100), [this] { show(); });
}

void FirstRunIntro::show()
{
    if (ended_ || !window_)
        return;
    showTask_.cancel();
    model_.effects().stage().setBehindWindows(false);
    place();
    window_->bringForward();
}

bool FirstRunIntro::isAtPlayKeys() const { return IntroRules::shortcutTeachesKeys(state_->step()); }

void FirstRunIntro::startKeysBeat(Duration at) { state_->startKeysBeat(at); }

void FirstRunIntro::place()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window_)
        return;
    const IntroRules::Rect frame
        = IntroRules::windowFrame(state_->step(), rectOf(screen->geometry()), rectOf(screen->availableGeometry()));
    window_->setGeometry(frame.x, frame.y, frame.width, frame.height);
}

void FirstRunIntro::next()
{
    const bool hasShortcut = model_.preferences().playEffectShortcut() && !model_.effectShortcut().isRefused();
    const auto target = nextIntroStep(state_->step(), hasShortcut);
    if (!target)
        return;
    state_->setStep(*target);
    if (*target == IntroStep::effects && model_.modes().intro() == BreakModes::Intro::pending)
        model_.modes().saveIntro(BreakModes::Intro::atEffects);
    place();
}

void FirstRunIntro::playChosen(Duration headStart)
{
    if (!chosen_)
        return;
    EffectDirector& effects = model_.effects();
    const DisplayOptions options = model_.accessibility().current();
    const bool captureAllowed = model_.screenRecording().status() == ScreenRecordingStatus::allowed;
    const SceneVariant variant = EffectDirector::chooseVariant(*chosen_, options.reduceMotion, captureAllowed);
    // The untried start-up snowfall is thinner and has been falling a while.
    const SceneCatalogue::SnowfallNumbers numbers
        = hasTried_ ? SceneCatalogue::kDirectorSnowfall : SceneCatalogue::SnowfallNumbers {0.5, 0.625, 60};
    std::optional<ScreenEffectScene> fallback;
    if (const auto simpler = EffectDirector::photoFallback(variant))
        fallback = effects.makeScene(*simpler, options.reduceTransparency);
    playedAt_ = model_.clock()->now();
    wasPlaying_ = true;
    effects.stage().play(effects.makeScene(variant, options.reduceTransparency, numbers), std::nullopt,
        std::move(fallback), true, false, headStart.toSeconds());
    state_->setEffectUp(chosen_);
}

void FirstRunIntro::stageChanged()
{
    if (ended_)
        return;
    EffectStage& stage = model_.effects().stage();
    if (stage.hasShow())
        return;
    state_->setEffectUp(std::nullopt);
    if (!std::exchange(wasPlaying_, false) || !chosen_)
        return;
    const Duration lasted = model_.clock()->now() - playedAt_.value_or(model_.clock()->now());
    if (!IntroRules::replaysAfter(lasted)) {
        // Playing it again would only fail again at once, over and over.
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Intro: %1 could not play; not retried").arg(Log::qstr(toString(*chosen_)));
        return;
    }
    playChosen(Duration::zero());
}

void FirstRunIntro::tryIt(ScreenEffect effect)
{
    if (needsScreenRecording(effect, model_)) {
        model_.defaults().setValue(QStringLiteral("introReturn"), QString::fromUtf8(toString(effect).data()));
        model_.perform(AppCommand::previewScreenEffect(effect));
        return;
    }
    const bool hadTried = std::exchange(hasTried_, true);
    EffectStage& stage = model_.effects().stage();
    switch (IntroRules::onTry(effect, chosen_, stage.isPlaying(), hadTried)) {
    case IntroRules::TryOutcome::nothing:
        return;
    case IntroRules::TryOutcome::leaveThenPlay:
        chosen_ = effect;
        state_->setEffectUp(std::nullopt);
        // The stage's emptying plays the new choice.
        playedAt_ = Duration::zero();
        stage.leave("another effect tried");
        return;
    case IntroRules::TryOutcome::playNow:
        chosen_ = effect;
        playChosen(Duration::zero());
        return;
    }
}

void FirstRunIntro::pick(ScreenEffect effect)
{
    if (needsScreenRecording(effect, model_))
        model_.defaults().setValue(QStringLiteral("introReturn"), QString());
    model_.perform(AppCommand::chooseScreenEffect(effect));
}

void FirstRunIntro::escape()
{
    const IntroRules::EscOutcome outcome = IntroRules::onEscape(state_->step(), hasTried_);
    if (outcome.retimesEscBeat)
        state_->startEscBeat(model_.clock()->now());
    if (!outcome.stopsTried)
        return;
    hasTried_ = false;
    chosen_.reset();
    state_->setEffectUp(std::nullopt);
    wasPlaying_ = false;
    model_.effects().stage().stop("Esc");
}

void FirstRunIntro::finish() { end(false); }

void FirstRunIntro::leave()
{
    leaveTask_ = Task::start(model_.schedule(), Duration::zero(), Duration::zero(),
        [alive = std::weak_ptr<bool>(alive_), this] {
            if (auto held = alive.lock(); held && *held)
                end(true);
        });
}

void FirstRunIntro::end(bool leaving)
{
    if (std::exchange(ended_, true))
        return;
    if (LoginItem* item = model_.loginItem();
        item && IntroRules::changesLoginItem(state_->openAtLogin(), loginItemOn(model_), leaving, state_->step())) {
        const auto result = state_->openAtLogin() ? item->registerItem() : item->unregisterItem();
        if (!result)
            qCCritical(Log::app()).noquote() << QStringLiteral("Launch at login failed: %1").arg(result.error());
    }
    tearDown();
    // The closing action releases this object; copy what is needed first.
    AppModel& model = model_;
    if (auto onClose = std::exchange(onClose_, {}))
        onClose();
    model.modes().saveIntro(BreakModes::Intro::done);
    model.modes().takeIntroReturn();
    model.startReminder();
    if (leaving)
        model.perform(AppCommand::plain(AppCommand::Kind::openSettings));
}

void FirstRunIntro::tearDown()
{
    showTask_.cancel();
    wasPlaying_ = false;
    QObject::disconnect(stageWatch_);
    if (window_)
        window_->hide();
    EffectStage& stage = model_.effects().stage();
    stage.setBehindWindows(false);
    stage.leave("intro done");
}

} // namespace quillet
