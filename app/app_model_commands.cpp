// The commands: what each one does to the services the model owns.
#include "app/app_model.h"

#include <system_error>

#include "app/edition.h"
#include "core/chime_sound.h"
#include "core/shuffle_bag.h"
#include "platform/log.h"
#include "timer/data_folder.h"
#include "timer/timer_state_file.h"

namespace quillet {

// Carries out every command by calling the services that the model owns, and holds the helpers for
// the commands that take several steps. A command arrives in `perform`, is logged, and its kind
// picks the calls; some kinds call `perform` again, so one press can run a second command. Effect
// commands store the choice first and then look at the screen recording permission. Timer commands
// clear the old banners only when the timer reports success. The erase goes through the timer, the
// stats, the files and the settings in a fixed order, and uses the name test here to find the
// set-aside copies.
bool AppModel::isSetAsideName(const std::string& fileName)
{
    // "timer-state.bad.json", "Stats.bad.store", "Stats.bad.store-wal", ...
    return fileName.find(".bad.") != std::string::npos
        || (fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".bad") == 0);
}

// Deletes what it can and never stops the erase: an unreadable folder ends the search quietly, and
// a file that can't be deleted is logged before the loop goes on.
void AppModel::removeSetAsideCopies()
{
    std::error_code error;
    // The timer's store may be another kind than the file one, as when the platform supplies its
    // own; the cast then gives null and only the folder search runs.
    if (auto* file = dynamic_cast<TimerStateFile*>(timerState_.get()))
        std::filesystem::remove(file->setAsideUrl(), error);
    const auto folder = DataFolder::folder();
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code kind;
        // A folder with a matching name stays. The name "x.bad" passes, but ".bad" alone doesn't,
        // since the suffix test wants more than four characters.
        if (!it->is_regular_file(kind) || !isSetAsideName(it->path().filename().string()))
            continue;
        std::error_code removed;
        // `remove` also returns false for a file that is already gone, with no error set, so only
        // a real failure is logged.
        if (!std::filesystem::remove(it->path(), removed) && removed)
            qCWarning(Log::persistence()).noquote()
                << QStringLiteral("A set-aside copy could not be deleted: %1")
                       .arg(QString::fromStdString(removed.message()));
    }
}

void AppModel::perform(const AppCommand& command)
{
    using K = AppCommand::Kind;
    // Logged before the work, so a command started from within another one appears after it in the
    // log.
    qCInfo(Log::app()).noquote() << QStringLiteral("Command: %1").arg(QString::fromStdString(command.description()));
    Preferences& prefs = *preferences_;
    switch (command.kind) {
    case K::chooseLine:
        // Choosing a look also turns the line on; the companion and the effect below follow the
        // same rule.
        prefs.setFocusLine(command.value<OutlineLook>());
        prefs.setFocusLineOn(true);
        break;
    case K::setLineOn:
        prefs.setFocusLineOn(command.flag());
        break;
    case K::chooseCompanion:
        prefs.setCompanion(command.value<Companion>());
        prefs.setCompanionOn(true);
        break;
    case K::setCompanionOn:
        prefs.setCompanionOn(command.flag());
        break;
    case K::chooseScreenEffect: {
        const auto effect = command.value<ScreenEffect>();
        // The choice is stored before the permission is asked for, so it doesn't depend on the
        // answer.
        prefs.setScreenEffect(effect);
        prefs.setScreenEffectRandom(false);
        prefs.setScreenEffectOn(true);
        if (needsScreenRecording(effect))
            perform(AppCommand::askForScreenRecording(effect));
        break;
    }
    case K::setScreenEffectOn:
        prefs.setScreenEffectOn(command.flag());
        // Turning effects off asks for nothing, and neither does turning them on under the random
        // choice, where the stored effect isn't the one that counts.
        if (command.flag() && !prefs.screenEffectRandom() && needsScreenRecording(prefs.screenEffect()))
            perform(AppCommand::askForScreenRecording(prefs.screenEffect()));
        break;
    case K::previewScreenEffect: {
        const auto effect = command.value<ScreenEffect>();
        // Without the permission the prompt takes the place of the preview; nothing is played in
        // this call.
        if (needsScreenRecording(effect))
            screenRecordingPrompt().show(effect, true, true);
        else
            effects_->tryIt(effect, settingsWindowDisplay(), false);
        break;
    }
    case K::previewSimplerScreenEffect:
        // Skips the permission check that the full preview makes, and passes true to ask for the
        // simpler form.
        effects_->tryIt(command.value<ScreenEffect>(), settingsWindowDisplay(), true);
        break;
    case K::askForScreenRecording: {
        // None: the random choice asks on behalf of every effect that needs it.
        const ScreenEffect* effect = std::get_if<ScreenEffect>(&command.payload);
        screenRecordingPrompt().show(effect ? std::optional(*effect) : std::nullopt, false, true);
        break;
    }
    case K::chooseChime:
        // An unknown id changes nothing, so the random choice also stays as it was.
        if (const ChimeSound* sound = ChimeSound::find(command.text())) {
            prefs.setChimeSound(sound->id);
            prefs.setChimeRandom(false);
        }
        break;
    case K::setChimeRandom:
        prefs.setChimeRandom(command.flag());
        break;
    case K::previewChime:
        // Plays the named sound without storing it as the chosen one.
        alerts_->chime().play(command.text());
        break;
    case K::edition:
        // `Edition` is a friend of this class, so its code can reach the private services too.
        Edition::perform(command.value<EditionAction>(), *this);
        break;
    case K::start:
        if (timer_->perform(FocusCommand::start)) {
            removeDeliveredNotifications();
            // Queued, so the question comes from the event loop after this command has returned,
            // and is dropped if the alerts are destroyed first. Once access has been answered,
            // later starts don't ask.
            if (alerts_->access().kind == NotificationAccess::Kind::notAsked)
                QMetaObject::invokeMethod(alerts_.get(), &Alerts::askForAccess, Qt::QueuedConnection);
        }
        break;
    case K::pause:
        // Pause and resume leave the shown banners alone, unlike start, skip, restart and stop.
        timer_->perform(FocusCommand::pause);
        break;
    case K::resume:
        timer_->perform(FocusCommand::resume);
        break;
    case K::skip:
        if (timer_->perform(FocusCommand::skip))
            removeDeliveredNotifications();
        break;
    case K::restart:
        if (timer_->perform(FocusCommand::restart))
            removeDeliveredNotifications();
        break;
    case K::stop:
        if (timer_->perform(FocusCommand::reset))
            removeDeliveredNotifications();
        break;
    case K::openSettings:
        settingsWindow().show(std::nullopt);
        break;
    case K::openEffectsSettings:
        settingsWindow().show(SettingsPane::screenEffects);
        break;
    case K::chooseRandomEffect:
        // The stored effect is left untouched, so `stopRandomEffect` can fall back to it.
        prefs.setScreenEffectRandom(true);
        prefs.setScreenEffectOn(true);
        break;
    case K::stopRandomEffect:
        prefs.setScreenEffectRandom(false);
        // The fixed effect counts again from here, so its permission is checked now, but only if
        // effects are on.
        if (prefs.screenEffectOn() && needsScreenRecording(prefs.screenEffect()))
            perform(AppCommand::askForScreenRecording(prefs.screenEffect()));
        break;
    case K::previewRandomEffect:
        previewRandomEffect();
        break;
    case K::toggleShortcutEffect:
        toggleShortcutEffect();
        break;
    case K::previewWhileRunning:
        notchEffects_->previewWhileRunning();
        break;
    case K::showWelcome:
        showWelcome();
        break;
    case K::relaunch:
        Edition::relaunchApp(*this);
        break;
    case K::playChime:
        alerts_->tryChime();
        break;
    case K::stopChime:
        alerts_->chime().stop();
        break;
    case K::saveBreadcrumb:
        breadcrumb_->save();
        break;
    case K::skipBreadcrumb:
        breadcrumb_->skip();
        break;
    case K::deleteAllStats:
        stats_->deleteAll();
        // A round still waiting for its row goes too, or the next launch
        // would store it again.
        timer_->dropPendingRounds();
        break;
    case K::eraseAllData:
        eraseAllData();
        break;
    case K::quit:
        terminate();
        break;
    }
}

// Picks among the effects that can play under the present permission and motion setting, avoiding
// the previous pick.
void AppModel::previewRandomEffect()
{
    const auto display = settingsWindowDisplay();
    ScreenRecordingAccess& access = effects_->screenRecording();
    // Must come before `status()` below, or the candidates could rest on an outdated permission.
    access.refresh();
    const auto candidates = ShuffleBag::eligibleEffects(
        access.status() == ScreenRecordingStatus::allowed, effects_->accessibility().reduceMotion);
    const auto pick = platform_.random ? randomEffectAvoiding(candidates, lastPreviewRandom_, platform_.random)
                                       : randomEffectAvoiding(candidates, lastPreviewRandom_);
    // With no pick, nothing plays and the remembered effect stays for the next try.
    if (!pick)
        return;
    lastPreviewRandom_ = pick;
    effects_->tryIt(*pick, display, false);
}

void AppModel::toggleShortcutEffect()
{
    // On the intro's keys page the press is the lesson; elsewhere it plays as always.
    if (IntroController* intro = modes_->introController(); intro && intro->isAtPlayKeys()) {
        // Returning here keeps the press from also playing an effect. With no intro, or on another
        // of its pages, control falls through to the director.
        intro->startKeysBeat(clock_->now());
        return;
    }
    effects_->playFromShortcut();
}

void AppModel::showWelcome()
{
    // An intro that already exists is brought up again instead of being replaced, which keeps its
    // progress and leaves one at a time.
    if (IntroController* intro = modes_->introController()) {
        intro->show();
        return;
    }
    auto intro = makeIntro(std::nullopt, modes_->closingAction());
    // Taken before the move, which leaves `intro` empty. The controller is handed over before it
    // starts, so code that runs during `start()` already finds it through `introController()`.
    IntroController* started = intro.get();
    modes_->setIntroController(std::move(intro));
    started->start();
}

// The order matters: the timer is reset before the stats are deleted, so anything the reset adds
// to them is wiped as well.
void AppModel::eraseAllData()
{
    // Asks first, since a timer that is already idle may not accept a reset; the rest of the erase
    // runs either way.
    if (timer_->engine().accepts(FocusCommand::reset))
        timer_->perform(FocusCommand::reset);
    // The note goes without telling anyone: no start follows an erase.
    breadcrumb_->eraseAllData();
    stats_->deleteAll();
    timer_->dropPendingRounds();
    // The copies can hold earlier timer state and stats, which would otherwise outlive the erase
    // on disk.
    removeSetAsideCopies();
    preferences_->reset();
    modes_->reset();
    removeDeliveredNotifications();
    // Telemetry may be absent. Erasing comes before activating, so that what the new activation
    // sets up isn't erased with the old data.
    if (usage_) {
        usage_->erase();
        usage_->activate();
    }
    qCInfo(Log::app()).noquote() << QStringLiteral("All data erased: settings, stats and notes, the timer");
}

} // namespace quillet
