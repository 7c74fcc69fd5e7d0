// The edition's bindings that act on the model. They are the model's side
// of the edition, so the edition itself needs nothing of the model.
#include <QCoreApplication>

#include "app/app_model.h"
#include "app/edition.h"
#include "app/relaunch.h"
#include "core/app_command.h"
#include "notch/menu_items.h"
#include "platform/log.h"

namespace quillet {

void Edition::perform(Action action, AppModel& model)
{
    switch (action) {
    case Action::checkForUpdates:
        // Without a started update framework there is nothing to ask.
        if (auto* updater = dynamic_cast<Updater*>(model.updates()); updater && updater->hasController())
            updater->checkForUpdates();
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

std::vector<EditionMenuRow> Edition::updateMenuRows(bool hidden, AppModel& model)
{
    if (hidden)
        return {};
    const auto* updater = dynamic_cast<const Updater*>(model.updates());
    if (!updater)
        return {};
    if (auto row = updateMenuEntry(updater->state(), model.modes().reminderMinutes().has_value()))
        return {*row};
    return {};
}

std::function<std::vector<EditionMenuRow>()> Edition::updateMenuRowsOf(AppModel& model)
{
    return [&model] { return updateMenuRows(false, model); };
}

void Edition::relaunchApp(AppModel& model)
{
    Relaunch::Request request;
    request.pid = QCoreApplication::applicationPid();
    request.executable = Relaunch::executable();
    const auto started = Relaunch::start(request);
    if (!started) {
        qCWarning(Log::app()).noquote()
            << QStringLiteral("Couldn't restart: %1").arg(started.error().description());
        return;
    }
    qCInfo(Log::app()).noquote() << QStringLiteral("Restarting");
    model.terminate();
}

} // namespace quillet
