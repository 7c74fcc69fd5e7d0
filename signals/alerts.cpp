/*
 * Connects the timer, the preferences and the system's notifications. Event batches, system
 * changes and watched inputs each lead to planner steps, which perform carries out in order.
 * nextAlert describes the banner the running phase needs, and comparing it with planner_.scheduled
 * decides whether the waiting one is replaced. A random chime stays in draw_.pending from the
 * moment it is picked until an alert that sounds it fires.
 */
#include "signals/alerts.h"

#include <QMetaObject>
#include <QPointer>
#include <QUuid>

#include <algorithm>

#include "preferences/preferences.h"
#include "core/chime_sound.h"
#include "core/warped_clock.h"
#include "signals/alert_kind.h"
#include "signals/signals_log.h"

namespace quillet {

namespace {

bool holds(const FocusEvents& events, FocusEvent::Kind kind)
{
    return std::any_of(events.begin(), events.end(), [kind](const FocusEvent& e) { return e.kind == kind; });
}

// A fresh UUID each time lets add tell the current banner from one that was replaced.
std::string newRequestID()
{
    return std::string(Alerts::kRequestPrefix)
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

} // namespace

Alerts::Alerts(Preferences& preferences, TimerController& timer, Notifications& server, SoundPlayer& player,
    FocusClockPtr clock, Schedule schedule, IsQuiet isQuiet, Words words, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , timer_(timer)
    , isQuiet_(std::move(isQuiet))
    , words_(std::move(words))
    , chime_(player, std::move(clock), schedule)
    , notifications_(server, schedule)
{
    // presenter_ is declared before notifications_, so it is destroyed later and this address
    // stays valid for as long as notifications_ lives.
    notifications_.presenter = &presenter_;
    // Banners left from an earlier run belong to a timer that is gone.
    notifications_.removeAllPending();
    // Queued, so it runs once the connections below exist and a changed answer reaches watch.
    QMetaObject::invokeMethod(this, &Alerts::refreshAccess, Qt::QueuedConnection);

    // The baseline for runWatcher; a default-made Inputs could pass for a change on the first run.
    watched_ = inputs();
    connect(&preferences_, &Preferences::changed, this, &Alerts::watch);
    connect(&timer_, &TimerController::changed, this, &Alerts::watch);
    connect(this, &Alerts::accessChanged, this, &Alerts::watch);
}

Alerts::~Alerts() = default;

void Alerts::setAccess(const NotificationAccess& access)
{
    if (access == access_)
        return;
    access_ = access;
    emit accessChanged();
}

void Alerts::refreshAccess()
{
    // The answer may arrive after this object is gone; the guarded pointer is null then.
    QPointer<Alerts> self(this);
    notifications_.access([self](NotificationAccess value) {
        if (!self || value == self->access_)
            return;
        qCInfo(Log::sound()).noquote() << QStringLiteral("Notification access: %1").arg(Log::qstr(value.description()));
        self->setAccess(value);
    });
}

void Alerts::askForAccess()
{
    QPointer<Alerts> self(this);
    notifications_.requestAccess([self](NotificationAccess value) {
        if (self)
            self->setAccess(value);
    });
}

AlertPlanner::Delivery Alerts::delivery() const
{
    AlertPlanner::Delivery flags;
    flags.banners = access_.isAllowed();
    // An empty isQuiet counts as no call going on.
    flags.soundOn = preferences_.soundEnabled() && !(isQuiet_ && isQuiet_());
    // The notification sound permission matters only while banners are allowed. With sound on and
    // banners refused the chime still plays; with banners allowed but their sound refused, soundOn
    // is true and chime is false.
    flags.chime = flags.soundOn && (!flags.banners || access_.sound);
    return flags;
}

// May draw a random chime through pickChime. Repeated calls return the same pending pick, so an
// unchanged phase compares equal to planner_.scheduled and its banner is not replaced needlessly.
std::optional<PhaseAlert> Alerts::nextAlert()
{
    const AlertPlanner::Delivery flags = delivery();
    const FocusEngine& engine = timer_.engine();
    const auto end = engine.phaseEnd();
    // Without banners nothing is ever left waiting, and the planner falls back to the chime alone
    // when the phase ends.
    if (!flags.banners || !end)
        return std::nullopt;
    AlertKind kind;
    switch (engine.phase()) {
    case FocusPhase::focus: kind = AlertKind::focusDone; break;
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: kind = AlertKind::breakOver; break;
    case FocusPhase::idle:
    default: return std::nullopt;
    }
    return PhaseAlert {kind, *end, flags.chime, pickChime()};
}

std::string Alerts::pickChime()
{
    if (const auto fixed = preferences_.chosenChime()) {
        // A fixed choice discards the pending pick, so going back to random draws a new one.
        draw_.pending.reset();
        return ChimeSound::resolve(std::string_view(*fixed)).id;
    }
    // The pick stays until the alert that used it fires, so a skipped phase
    // hands it on to the next one.
    if (draw_.pending && ChimeSound::find(draw_.pending->pick))
        return draw_.pending->pick;
    // Also reached when the pending pick is no longer a known sound. The draw's result is held in
    // draw_ for now; handleEvents writes the bag and the last chime to the preferences once the
    // alert has fired.
    draw_.pending = ShuffleBag::draw(preferences_.chimeBag(), preferences_.lastChime(), ChimeSound::allIDs(), randomSource());
    return draw_.pending ? draw_.pending->pick : std::string(ChimeSound::kDefaultID);
}

void Alerts::handleEvents(const FocusEvents& events)
{
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts events: %1").arg(events.size());
    const auto firing = firingAlert(events);
    const bool chimeMark = holds(events, FocusEvent::Kind::focusChime);
    std::string chimeID(ChimeSound::kDefaultID);
    // Read before plan clears the waiting alert: its sound was fixed when it was scheduled and
    // holds even if the chosen chime has changed since.
    if (firing || chimeMark)
        chimeID = planner_.scheduled ? planner_.scheduled->sound : pickChime();

    const AlertPlanner::Delivery flags = delivery();
    if (firing) {
        // True if the chime has already sounded at the mark or is due now. A waiting alert answers
        // with the flag it was scheduled with, otherwise the current delivery decides. A silent
        // end leaves the random pick for a later alert.
        const bool chimes = planner_.chimedAhead || (planner_.scheduled ? planner_.scheduled->chime : flags.chime);
        if (chimes && draw_.pending && draw_.pending->pick == chimeID) {
            const auto used = std::move(*draw_.pending);
            draw_.pending.reset();
            if (preferences_.chimeBag() != used.remaining)
                preferences_.setChimeBag(used.remaining);
            if (preferences_.lastChime() != used.pick)
                preferences_.setLastChime(used.pick);
        }
    }

    // Has to follow the block above: with the used pick still pending, pickChime would give the
    // next phase the same chime again.
    const auto next = nextAlert();
    perform(planner_.plan(events, next, flags, chimeID));

    // Queued, so the access is read again only after this batch's steps have been carried out.
    if (holds(events, FocusEvent::Kind::phaseStarted))
        QMetaObject::invokeMethod(this, &Alerts::refreshAccess, Qt::QueuedConnection);
}

// Brings the waiting banner in line after a wake or a clock change. An alert that differs is
// replaced. An equal one is handed over again only with more than a second left: for a deadline of
// 1500 s, at 1490 s it gets a new delay, while at 1499.5 s the waiting banner stays as it is.
void Alerts::replan()
{
    const auto next = nextAlert();
    const Duration now = timer_.engine().clock()->now();
    std::vector<AlertAction> actions;
    if (!next || next != planner_.scheduled)
        actions = planner_.schedule(next);
    else if (next->deadline - now > Duration::seconds(1))
        actions = planner_.schedule(next); // a fresh interval after the clocks moved
    perform(actions);
}

void Alerts::systemChanged(TimerController::SystemChange change)
{
    using C = TimerController::SystemChange;
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts system change: %1").arg(Log::qstr(toString(change)));
    switch (change) {
    // Withdraws the waiting banner; the replan on waking schedules one again if the phase still
    // needs it.
    case C::willSleep: perform(planner_.schedule(std::nullopt)); break;
    case C::woke:
        replan();
        QMetaObject::invokeMethod(this, &Alerts::refreshAccess, Qt::QueuedConnection);
        break;
    case C::clockChanged: replan(); break;
    case C::screensSlept:
    case C::screensWoke: break;
    }
}

void Alerts::tryChime()
{
    if (const auto fixed = preferences_.chosenChime()) {
        chime_.play(*fixed);
        return;
    }
    // Leaves draw_ and the stored bag alone, so trying a chime does not use up the pick for the
    // coming alert.
    const auto pick = randomChimeAvoiding(ChimeSound::allIDs(), lastTried_, randomSource());
    if (!pick)
        return;
    lastTried_ = *pick;
    chime_.play(*pick);
}

NotificationRequest Alerts::request(AlertKind kind) const
{
    const auto words = words_ ? words_() : std::nullopt;
    // Points into the local optional above, so it must not be kept beyond this function.
    const ReminderWords* reminder = words ? &*words : nullptr;
    return NotificationRequest {newRequestID(),
        {alertTitle(kind, reminder).toStdString(), alertBody(kind, reminder).toStdString(), std::string(kThread)}};
}

void Alerts::add(const NotificationRequest& request, std::optional<Duration> after)
{
    QPointer<Alerts> self(this);
    // The callback compares this copy with waitingID_, so a late failure of a replaced banner, or
    // of one posted at once, does not clear the banner that waits now.
    const std::string id = request.id;
    notifications_.add(request, after, [self, id](const std::optional<NotificationFailure>& failure) {
        SystemNotifications::reportAddFailure(failure);
        // A banner that never reached the screen is not waiting: the phase's
        // end posts one at once instead.
        if (failure && self && self->waitingID_ == id) {
            self->waitingID_.reset();
            self->planner_.scheduled.reset();
        }
    });
}

void Alerts::perform(const std::vector<AlertAction>& actions)
{
    using K = AlertAction::Kind;
    for (const AlertAction& action : actions) {
        const PhaseAlert& alert = action.alert;
        switch (action.action) {
        case K::playChime:
            chime_.play(alert.sound);
            qCInfo(Log::sound()).noquote()
                << QStringLiteral("Chime %1 played by the app at the end").arg(Log::qstr(alert.sound));
            break;
        case K::cancel:
            if (waitingID_)
                notifications_.removePending(*waitingID_);
            waitingID_.reset();
            break;
        // waitingID_ is not touched, since this banner is posted at once and there is nothing to
        // withdraw later.
        case K::notifyNow:
            add(request(alert.kind), std::nullopt);
            if (alert.chime)
                chime_.play(alert.sound);
            qCInfo(Log::sound()).noquote()
                << QStringLiteral("Banner %1 now (nothing was waiting), chime %2, sound %3")
                       .arg(Log::qstr(toString(alert.kind)), QLatin1String(Log::boolText(alert.chime)),
                           Log::qstr(alert.sound));
            break;
        case K::schedule: {
            const FocusEngine& engine = timer_.engine();
            const double left = (alert.deadline - engine.clock()->now()).toSeconds();
            // The deadline is in the engine's time, but the banner's delay has to be in real time.
            // With 1500 s left and a warp factor of 60, the delay is 25 s.
            double factor = 1.0;
            if (const auto* warped = dynamic_cast<const WarpedClock*>(engine.clock().get()))
                factor = warped->factor();
            // Negated so that NaN is caught as well as zero and negative factors, before the
            // division below.
            if (!(factor > 0)) {
                // A clock that stands still never reaches the deadline.
                if (planner_.scheduled == alert)
                    planner_.scheduled.reset();
                break;
            }
            const double interval = std::max(left, 0.0) / factor;
            const NotificationRequest banner = request(alert.kind);
            // Set before add, so that a failure reported straight away already finds its
            // identifier here.
            waitingID_ = banner.id;
            // A deadline already passed still gets a short delay: 3 s late gives an interval of 0
            // and a delay of 0.1 s.
            add(banner, Duration::fromSeconds(std::max(interval, 0.1)));
            qCInfo(Log::sound()).noquote()
                << QStringLiteral("Banner %1 in %2 s, chime %3, sound %4")
                       .arg(Log::qstr(toString(alert.kind)), QString::number(interval, 'f', 1),
                           QLatin1String(Log::boolText(alert.chime)), Log::qstr(alert.sound));
            break;
        }
        }
    }
}

void Alerts::removeAllDelivered()
{
    qCDebug(Log::alerts()).noquote() << QStringLiteral("Alerts: remove delivered");
    notifications_.removeAllDelivered();
}

Alerts::Inputs Alerts::inputs() const
{
    return Inputs {delivery().soundOn, preferences_.chosenChime(), timer_.revision(), access_};
}

void Alerts::watch()
{
    // Several signals in one turn lead to a single run.
    if (watchQueued_)
        return;
    watchQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the run, so a change raised during it queues another one.
            watchQueued_ = false;
            runWatcher();
        },
        Qt::QueuedConnection);
}

void Alerts::runWatcher()
{
    const Inputs now = inputs();
    if (now == watched_)
        return;
    watched_ = now;
    const auto next = nextAlert();
    // After a batch that handleEvents has already planned, next usually equals the waiting alert
    // and nothing is done. Unlike replan, this never renews an equal alert.
    if (next != planner_.scheduled)
        perform(planner_.schedule(next));
}

} // namespace quillet
