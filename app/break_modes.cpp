/*
 * Holds the timer mode, the intro's progress and the reminder's values in memory, backed by the
 * settings store, with the mode also kept in a ModeMemory. When start() finds a mode it saves it
 * again and opens the intro and the reminder directly. Otherwise the worker reads the memory and
 * queues the answer back to the main thread, where finishSettling() chooses a mode and goes on to
 * the same opening step. The worker touches the memory alone; settings, fields and signals stay on
 * the main thread.
 */
#include "app/break_modes.h"

#include <QPointer>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "preferences/preference_values.h"
#include "platform/log.h"

namespace quillet {

namespace {

// Keys in the settings store; part of the settings file.
constexpr const char* kModeKey = "breakMode";
constexpr const char* kIntroKey = "introState";
// Holds the name of a ScreenEffect and is removed as soon as it is read.
constexpr const char* kIntroReturnKey = "introReturn";
// A copy of welcomeSeen from the moment the intro became pending. The intro sets welcomeSeen
// itself, so the earlier answer would otherwise be lost.
constexpr const char* kIntroForUpdateKey = "introForUpdate";
constexpr const char* kWorkMinutesKey = "reminderWorkMinutes";
constexpr const char* kBreakMinutesKey = "reminderBreakMinutes";
constexpr const char* kQuoteKey = "breakQuote";
// Kept by the settings; the intro sets it when it begins.
constexpr const char* kWelcomeSeenKey = "welcomeSeen";

std::string storedText(const QSettings* settings, const char* key)
{
    return settings ? StoredValue::text(*settings, QLatin1String(key)).value_or(std::string()) : std::string();
}

// Null settings and a value that cannot be had both give nullopt, so the caller's value_or()
// supplies the default.
std::optional<std::int64_t> storedInteger(const QSettings* settings, const char* key)
{
    return settings ? StoredValue::integer(*settings, QLatin1String(key)) : std::nullopt;
}

std::optional<bool> storedBool(const QSettings* settings, const char* key)
{
    return settings ? StoredValue::boolean(*settings, QLatin1String(key)) : std::nullopt;
}

// Compares in 64 bits and narrows only a value known to be in range. For a range of 1 to 10,
// 4294967301 gives 10; narrowed to int first it would have become 5.
int clampTo(ClosedRange range, std::int64_t value)
{
    if (value < range.lower)
        return range.lower;
    if (value > range.upper)
        return range.upper;
    return int(value);
}

} // namespace

// One thread that runs the memory calls in the order they were asked for.
class BreakModes::Worker {
public:
    Worker() : thread_([this] { run(); }) {}

    ~Worker()
    {
        {
            // Set under the lock, so the thread cannot test its condition, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    // Must not be called from a job, which would wait for itself. Jobs posted during the wait
    // lengthen it.
    void waitUntilIdle()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Jobs asked for before quitting still run: they keep the user's mode.
            if (jobs_.empty())
                return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            // Marks the job that has left the queue but is not finished; without it
            // waitUntilIdle() would return while the last job still runs.
            busy_ = true;
            // The job runs without the lock, so post() does not have to wait for a slow memory
            // call.
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    // Has to stay the last member: the thread starts in the constructor and uses the mutex, the
    // queue and the flags at once.
    std::thread thread_;
};

BreakModes::BreakModes(QSettings* settings, ModeMemory& memory, std::optional<BreakMode> mode, QObject* parent)
    : QObject(parent), settings_(settings), memory_(memory), worker_(std::make_unique<Worker>())
{
    mode_ = fromString<BreakMode>(storedText(settings_, kModeKey));
    // The stored mode wins; the argument only fills in when the store names none.
    if (!mode_)
        mode_ = mode;
    intro_ = fromString<Intro>(storedText(settings_, kIntroKey));
    // A stored number out of range is brought into range for use here but not written back.
    workMinutes_ = clampTo(kWorkMinutes, storedInteger(settings_, kWorkMinutesKey).value_or(kDefaultWorkMinutes));
    breakMinutes_ = clampTo(kBreakMinutes, storedInteger(settings_, kBreakMinutesKey).value_or(kDefaultBreakMinutes));
    showsQuote_ = storedBool(settings_, kQuoteKey).value_or(true);
}

// The worker is joined while the object is still whole, because the job posted by start() uses its
// memory_ and addresses its reply to it.
BreakModes::~BreakModes()
{
    // The worker runs what is queued, then stops; replies to this object are dropped.
    worker_.reset();
}

void BreakModes::setMode(BreakMode mode)
{
    // An unchanged mode emits nothing, so a listener that sets the same mode again does not start
    // a loop.
    if (mode_ == mode)
        return;
    mode_ = mode;
    emit changed();
}

void BreakModes::setIntro(std::optional<Intro> intro)
{
    if (intro_ == intro)
        return;
    intro_ = intro;
    emit changed();
}

void BreakModes::setWorkMinutes(std::int64_t minutes)
{
    const int clamped = clampTo(kWorkMinutes, minutes);
    // Compared after clamping and before the field is overwritten. At the upper limit, asking for
    // more writes the same number again and emits nothing.
    const bool differs = clamped != workMinutes_;
    workMinutes_ = clamped;
    write(kWorkMinutesKey, clamped);
    if (differs)
        emit changed();
}

void BreakModes::setBreakMinutes(std::int64_t minutes)
{
    const int clamped = clampTo(kBreakMinutes, minutes);
    const bool differs = clamped != breakMinutes_;
    breakMinutes_ = clamped;
    write(kBreakMinutesKey, clamped);
    // Emitted after the field and the store are both updated, so a listener finds the same value
    // in either.
    if (differs)
        emit changed();
}

void BreakModes::setShowsQuote(bool shows)
{
    const bool differs = shows != showsQuote_;
    showsQuote_ = shows;
    write(kQuoteKey, shows);
    if (differs)
        emit changed();
}

bool BreakModes::introForUpdate() const
{
    return storedBool(settings_, kIntroForUpdateKey).value_or(false);
}

bool BreakModes::introPending() const
{
    // An intro that was never set counts as not pending, just like one that is done.
    return intro_ == Intro::pending || intro_ == Intro::atEffects;
}

std::optional<ReminderWords> BreakModes::reminderWords() const
{
    if (!isBreakReminder(mode_))
        return std::nullopt;
    return reminderWording(showsQuote_);
}

std::optional<ReminderMinutes> BreakModes::reminderMinutes() const
{
    if (!isBreakReminder(mode_))
        return std::nullopt;
    return ReminderMinutes {workMinutes_, breakMinutes_};
}

void BreakModes::saveIntro(Intro intro)
{
    setIntro(intro);
    write(kIntroKey, Log::qstr(toString(intro)));
}

// Leaves mode_ alone and emits nothing; that is setMode()'s part.
void BreakModes::saveMode(BreakMode mode)
{
    write(kModeKey, Log::qstr(toString(mode)));
    // Captures the memory's address and the mode by value, so later changes to this object cannot
    // alter what is kept. A failure is only logged, and the settings store has been given the mode
    // by then.
    worker_->post([memory = &memory_, mode] {
        if (auto kept = memory->write(mode); !kept) {
            qCWarning(Log::persistence()).noquote()
                << QStringLiteral("The mode could not be kept in the Keychain: %1")
                       .arg(Log::qstr(kept.error().describe()));
        }
    });
}

std::optional<IntroReturn> BreakModes::takeIntroReturn()
{
    if (!settings_ || !settings_->contains(QLatin1String(kIntroReturnKey)))
        return std::nullopt;
    const std::string text = settings_->value(QLatin1String(kIntroReturnKey)).toString().toStdString();
    // Removed and synced before the return is used, so one relaunch brings the intro back once,
    // even if the program ends abruptly afterwards.
    settings_->remove(QLatin1String(kIntroReturnKey));
    settings_->sync();
    // A text that names no effect still gives an IntroReturn, with an empty effect, so the intro
    // opens all the same.
    return IntroReturn {fromString<ScreenEffect>(text)};
}

void BreakModes::start(ModeHost& host)
{
    if (mode_) {
        // Keeps the memory in step with the settings store; the memory itself
        // skips the write when it already holds this mode.
        saveMode(*mode_);
        openIntroAndReminder(host);
        return;
    }
    // The host owns this object and outlives it; a reply after our end is dropped.
    worker_->post([this, host = &host] {
        auto kept = memory_.read();
        // Runs finishSettling() on this object's own thread, in a later turn of the event loop,
        // with a copy of the result.
        QMetaObject::invokeMethod(
            this, [this, host, kept] { finishSettling(*host, kept); }, Qt::QueuedConnection);
    });
}

void BreakModes::finishSettling(ModeHost& host, Expected<std::optional<BreakMode>, ModeMemoryError> read)
{
    std::optional<BreakMode> kept;
    if (read) {
        kept = *read;
    } else {
        qCWarning(Log::persistence()).noquote()
            << QStringLiteral("The kept mode could not be read: %1").arg(Log::qstr(read.error().describe()));
    }

    // A mode may have been set while the read was under way; it then stands, and what was read is
    // ignored.
    if (!mode_) {
        const BreakMode mode = kept.value_or(BreakMode::breakReminder);
        qCInfo(Log::app()).noquote() << QStringLiteral("Mode: %1, saved %2, intro %3")
                                            .arg(Log::qstr(toString(mode)), QLatin1String(Log::boolText(true)),
                                                QLatin1String(Log::boolText(!kept)));
        // Neither a kept mode nor any intro state marks a first run. If an intro state is already
        // there, it is left as it is and an unfinished intro resumes.
        if (!kept && !intro_) {
            write(kIntroForUpdateKey, storedBool(settings_, kWelcomeSeenKey).value_or(false));
            saveIntro(Intro::pending);
        }
        // A mode found in the memory settles the choice, so an intro still marked as waiting is
        // closed as done.
        if (kept && introPending())
            saveIntro(Intro::done);
        if (mode == BreakMode::pomodoro) {
            setMode(mode);
        } else {
            QPointer<BreakModes> self(this);
            // The host decides when the callback runs, perhaps after this object's end, hence the
            // guarded pointer.
            host.switchMode([self, mode] {
                if (self)
                    self->setMode(mode);
            });
        }
        // Saves the local value and not mode_, which may still be empty if the host has not run
        // the callback yet.
        saveMode(mode);
    }
    openIntroAndReminder(host);
}

void BreakModes::openIntroAndReminder(ModeHost& host)
{
    // Taken before the test, so its key is used up even when the intro would open anyway.
    const auto returning = takeIntroReturn();
    if (introPending() || returning) {
        if (introController_) {
            introController_->show();
        } else {
            introController_ = host.makeIntro(returning, closingAction());
            // The host may make no intro; the reminder is started below in either case.
            if (introController_)
                introController_->start();
        }
    }
    host.startReminder();
}

void BreakModes::reset()
{
    // Each setter writes its default even when nothing changes, and up to three signals follow.
    // The mode and the intro's progress are not touched.
    setWorkMinutes(kDefaultWorkMinutes);
    setBreakMinutes(kDefaultBreakMinutes);
    setShowsQuote(true);
}

void BreakModes::setIntroController(std::unique_ptr<IntroController> controller)
{
    // Destroys the previous controller at once, so an intro must not get here from its own code;
    // closingAction() is its way out.
    introController_ = std::move(controller);
}

std::function<void()> BreakModes::closingAction()
{
    QPointer<BreakModes> self(this);
    return [self] {
        if (!self)
            return;
        // The intro calls this from inside itself: it is freed on the next turn
        // of the event loop, not under its own feet.
        self->closedIntro_ = std::move(self->introController_);
        // introController() is already null at this point, so the intro counts as closed while its
        // object lives on until this queued call.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->closedIntro_.reset();
            },
            Qt::QueuedConnection);
    };
}

// Covers the memory calls only. The reply start() queues for the main thread still needs the event
// loop to run before a mode is settled.
void BreakModes::waitForMemory()
{
    worker_->waitUntilIdle();
}

void BreakModes::write(const char* key, const QVariant& value)
{
    if (!settings_)
        return;
    settings_->setValue(QLatin1String(key), value);
    settings_->sync();
}

} // namespace quillet
