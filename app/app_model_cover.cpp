// The break cover's wiring: its screens over the platform's window system and
// stills, and the controller over the timer, the modes, the stage, the notch
// and the note.
#include "app/app_model.h"

#include <QCoreApplication>
#include <QPointer>

#include "cover/break_cover_screens_adapter.h"
#include "effects/screen_photographer.h"

namespace quillet {

// Builds the services of the cover's screens, then those of the controller and of its try-out, and
// moves each set into its owner. effects_ is used straight away and has to exist before the call;
// the timer, the modes, accessibility and the notch effects are reached only inside callbacks.
void AppModel::makeCover()
{
    // The callbacks below keep this reference, so the stage has to outlive both the cover and the
    // try-out.
    EffectStage& stage = effects_->stage();

    BreakCoverScreens::Services screens;
    screens.screens = platform_.screens;
    screens.windowSystem = platform_.coverWindows;
    // Without a grabber the photographer stays empty, and the scenes further down are given the
    // same empty one.
    if (platform_.screenGrabber) {
        ScreenPhotographer::Services photos;
        photos.grabber = platform_.screenGrabber;
        photos.schedule = platform_.schedule;
        screens.photographer = std::make_shared<ScreenPhotographer>(std::move(photos));
    }
    screens.clock = clock_;
    screens.schedule = platform_.schedule;
    screens.hasCompositor = platform_.stage.hasCompositor;
    screens.displayOptions = [this] { return accessibility_->current(); };
    screens.makeClock = [&stage] { return stage.makeClock(); };
    // Starts from an effect and picks its variant from reduced motion and the capture permission.
    // sceneOfVariant below gets a variant already chosen, so it looks at neither and only passes
    // on reduced transparency.
    screens.makeScene = [this](ScreenEffect effect, const DisplayOptions& options,
                            bool captureAllowed) -> std::optional<ScreenEffectScene> {
        return effects_->makeScene(
            EffectDirector::chooseVariant(effect, options.reduceMotion, captureAllowed), options.reduceTransparency);
    };
    screens.sceneOfVariant = [this](const SceneVariant& variant,
                                 const DisplayOptions& options) -> std::optional<ScreenEffectScene> {
        return effects_->makeScene(variant, options.reduceTransparency);
    };
    BreakCoverScenes::Services scenes;
    scenes.makers = effects_->scenes.makers();
    scenes.photographer = screens.photographer;
    screens.scenes = std::make_shared<BreakCoverScenes>(std::move(scenes));
    screens.desktopPicture = platform_.desktopPicture;
    // Read from the stage on each call instead of copied here, so a later change of power or
    // hardware is seen.
    screens.power = [&stage] { return stage.power; };
    screens.hardware = [&stage] { return stage.hardware; };

    // Only endBreak checks that the model still lives; the callbacks that capture this rely on the
    // model being there whenever they run.
    QPointer<AppModel> self(this);
    BreakCoverController::Services cover;
    cover.clock = clock_;
    cover.schedule = platform_.schedule;
    cover.hotKeys = platform_.hotKeys;
    // The try-out has screens of its own, made alike.
    BreakCoverScreens::Services previewScreens = screens;
    // The move gives `screens` away, so the try-out's copy has to be taken before it.
    cover.screens = std::make_unique<BreakCoverScreensAdapter>(std::move(screens));
    cover.stage = &stage;
    cover.engine = [this] { return timer_->engine(); };
    cover.endBreak = [self] {
        if (self)
            self->perform(AppCommand::edition(EditionAction::endBreak));
    };
    cover.announcer = platform_.announcer;
    cover.displayOptions = [this] { return accessibility_->current(); };
    cover.isPomodoro = [this] { return isPomodoro(); };
    cover.showsQuote = [this] { return modes_->showsQuote(); };
    cover.dayProgress = [this] { return dayProgress(); };
    cover.reminderWords = [this] { return modes_->reminderWords(); };
    cover.yieldToBreakCover = [this] { breadcrumb_->yieldToBreakCover(); };
    cover.setCoverWordsShow = [this](bool shows) { notchEffects_->setCoverWordsShow(shows); };
    cover.captureAllowed = [this] { return platform_.screenCapture->preflight(); };
    cover.random = platform_.random;
    cover.systemEvents = systemEvents_;
    cover.updateTimer = [this] { timer_->tick(); };
    // smartPause_ may be empty; the camera, like the microphone below, then counts as not in use.
    cover.cameraInUse = [this] { return smartPause_ && smartPause_->camera(); };
    cover.microphoneInUse = [this] { return smartPause_ && smartPause_->microphone(); };
    BreakCoverPreview::Services preview;
    preview.clock = clock_;
    preview.schedule = platform_.schedule;
    preview.screens = std::make_unique<BreakCoverScreensAdapter>(std::move(previewScreens));
    // Copied out of `cover`, so the preview has to be filled before `cover` is moved into the
    // controller.
    preview.displayOptions = cover.displayOptions;
    preview.captureAllowed = cover.captureAllowed;
    preview.presses = platform_.presses;
    preview.systemEvents = systemEvents_;
    preview.announcer = platform_.announcer;
    cover.preview = std::make_unique<BreakCoverPreview>(std::move(preview));
    cover.introOpen = [this] { return modes_->introController() != nullptr; };
    cover_ = std::make_shared<BreakCoverController>(std::move(cover));
    effects_->cover = cover_;

    // Every way of quitting (the quit command, SIGTERM) takes the cover down
    // first, so its grabs and its lock go before the program does.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // The connection has the model as its context and ends with it, so this never runs on
            // a destroyed model. The try-out is ended before the cover itself.
            if (cover_) {
                cover_->endTryOut();
                cover_->end(true);
            }
        });
}

} // namespace quillet
