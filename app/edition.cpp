#include "app/edition.h"

#include "app/app_command.h"
#include "app/app_model.h"
#include "platform/log.h"

namespace quillet {

void Edition::perform(Action action, AppModel& model)
{
    switch (action) {
    case Action::checkForUpdates:
        // Without a started update framework there is nothing to ask.
        if (model.updates_)
            model.updates_->checkForUpdates();
        return;
    case Action::endBreak: {
        model.timer().tick();
        const FocusEngine engine = model.timer().engine();
        const FocusPhase phase = engine.phase();
        const bool inBreak = phase == FocusPhase::shortBreak || phase == FocusPhase::longBreak;
        // The skip that follows counts as a break ended with Esc.
        if (inBreak && model.usage_)
            model.usage_->escAt = model.clock()->date();
        if (auto command = endBreakCommand(engine))
            model.perform(*command);
        // Esc during the pomodoro effect before the break: the break comes
        // without the cover.
        if (phase == FocusPhase::focus && !engine.isDone() && !engine.plan().repeatsForever)
            model.effects().breakUncovered = true;
        return;
    }
    }
}

std::optional<AppCommand> Edition::endBreakCommand(const FocusEngine& engine)
{
    switch (engine.phase()) {
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak:
        return AppCommand::plain(AppCommand::Kind::skip);
    case FocusPhase::focus:
        // The break reminder's effect already plays: Esc starts the stretch over.
        if (!engine.isDone() && engine.plan().repeatsForever && engine.remaining() <= engine.plan().lead)
            return AppCommand::plain(AppCommand::Kind::restart);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void Edition::relaunchApp(AppModel& model)
{
    (void)model;
    // Reopening the program after it ended is not wired on this system yet;
    // the program keeps running, as after any failed relaunch.
    qCWarning(Log::app()).noquote() << QStringLiteral("Couldn't restart: %1")
                                           .arg(QStringLiteral("relaunching is not available on this system yet"));
}

} // namespace quillet
