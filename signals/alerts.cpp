#include "signals/alerts.h"

#include <QPointer>

#include "app/preferences.h"
#include "core/chime_sound.h"
#include "signals/signals_log.h"

namespace quillet {

Alerts::Alerts(Preferences& preferences, TimerController& timer, Notifications& notifications, SoundPlayer& player,
    IsQuiet isQuiet, Words words, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , timer_(timer)
    , notifications_(notifications)
    , isQuiet_(std::move(isQuiet))
    , words_(std::move(words))
    , chime_(player)
{
    notifications_.removeAllPending();
}

void Alerts::requestAccess()
{
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts: request access");
    QPointer<Alerts> self(this);
    notifications_.requestPermission([self](Expected<NotificationPermission, NotificationError> result) {
        if (!self)
            return;
        if (!result) {
            // The answer is unknown, so the stored access stays and a later start asks again.
            qCWarning(Log::alerts()).noquote()
                << QStringLiteral("Notification permission failed: %1").arg(Log::qstr(describe(result.error())));
            return;
        }
        qCInfo(Log::alerts()).noquote() << QStringLiteral("Notifications %1").arg(result->granted ? "granted" : "denied");
        auto access = result->granted ? NotificationAccess::allowed(result->soundsAllowed) : NotificationAccess::denied();
        if (access == self->access_)
            return;
        self->access_ = access;
        emit self->accessChanged();
        emit self->changed();
    });
}

void Alerts::handleEvents(const FocusEvents& events)
{
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts events: %1").arg(events.size());
    if (events.empty())
        return;
    const auto endingChime = comingChime_;
    bool phaseEnded = false;
    for (const auto& event : events) {
        if (event.kind == FocusEvent::Kind::phaseEnded && event.ending == PhaseEnding::completed)
            phaseEnded = true;
        if (event.kind == FocusEvent::Kind::phaseStarted)
            comingChime_.reset(); // a new phase settles its own chime
    }
    if (phaseEnded && preferences_.soundEnabled() && !(isQuiet_ && isQuiet_()))
        chime_.play(endingChime.value_or(preferences_.chosenChime().value_or(std::string(ChimeSound::kDefaultID))));
    replan();
}

void Alerts::systemChanged(TimerController::SystemChange change)
{
    using C = TimerController::SystemChange;
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts system change: %1").arg(Log::qstr(toString(change)));
    switch (change) {
    case C::willSleep:
        perform(planner_.schedule(std::nullopt));
        break;
    case C::woke:
    case C::clockChanged:
        replan();
        break;
    case C::screensSlept:
    case C::screensWoke:
        break;
    }
}

void Alerts::tryChime()
{
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts: try chime");
    if (preferences_.chimeRandom()) {
        chime_.play(pickRandomChime());
        return;
    }
    chime_.play(preferences_.chosenChime().value_or(std::string(ChimeSound::kDefaultID)));
}

void Alerts::perform(const std::vector<AlertPlanner::Action>& actions)
{
    for (const auto& action : actions) {
        if (action.kind == AlertPlanner::Action::Kind::cancel)
            notifications_.cancelPending({action.request.id});
        else
            notifications_.schedule(action.request);
    }
}

void Alerts::removeAllDelivered()
{
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts: remove delivered");
    notifications_.removeAllDelivered();
}

std::optional<NotificationRequest> Alerts::comingAlert() const
{
    const FocusEngine& engine = timer_.engine();
    auto end = engine.endDate();
    if (!engine.isRunning() || !end)
        return std::nullopt;
    NotificationRequest request;
    request.id = std::string(AlertPlanner::kPhaseEndID);
    request.fireAt = *end;
    const auto words = words_ ? words_() : std::nullopt;
    const bool focus = engine.phase() == FocusPhase::focus;
    if (words) {
        request.title = (focus ? words->breakTimeTitle : words->work).toStdString();
        request.body = (focus ? words->breakTimeBody : words->backToWorkBody).toStdString();
    } else {
        request.title = focus ? "Focus round done" : "Break over";
    }
    if (preferences_.soundEnabled() && comingChime_)
        request.soundFile = ChimeSound::resolve(std::string_view(*comingChime_)).fileName();
    return request;
}

void Alerts::replan()
{
    if (!comingChime_ && timer_.engine().isRunning())
        comingChime_ = preferences_.chimeRandom() ? pickRandomChime()
                                                  : preferences_.chosenChime().value_or(std::string(ChimeSound::kDefaultID));
    perform(planner_.schedule(comingAlert()));
}

std::string Alerts::pickRandomChime()
{
    const auto ids = ChimeSound::allIDs();
    const auto last = preferences_.lastChime();
    std::optional<std::string> pick;
    if (randomChime)
        pick = randomChime(ids, last);
    if (!pick) {
        for (const auto& id : ids) {
            if (id != last) {
                pick = id;
                break;
            }
        }
    }
    std::string chosen = pick.value_or(std::string(ChimeSound::kDefaultID));
    preferences_.setLastChime(chosen);
    return chosen;
}

} // namespace quillet
