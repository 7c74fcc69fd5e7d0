/*
 * Asks for a short note after a finished focus round, keeps it through the break and shows it back
 * when the next focus starts. handle() takes each batch of timer events and decides. A note
 * travels from text_ through endAsk() into trail_.waiting, to due_ when the break ends, and to
 * shownBack_ as focus begins. Asking and showing back exclude each other, so each ends the other
 * first. Delays go through waitFor(), where a generation number per wait makes replaced callbacks
 * void, and a call that starts ends whatever is shown.
 */
#include "notch/breadcrumb.h"

#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>

#include "platform/log.h"
#include "platform/main_schedule.h"

namespace quillet {

namespace {

// Time since the last key press treated as "not typing": a reading that
// failed must let the note take the keyboard, not hold it off for ever.
constexpr Duration kLongAgo = Duration::seconds(1'000'000'000);

// One code unit is enough, as none of these breaks needs a surrogate pair. A carriage return with
// its line feed is one character to the finder and so counts as one break.
bool isLineBreak(QChar first)
{
    const char16_t c = first.unicode();
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Start offsets of the user-perceived characters of `text`, plus its end.
std::vector<qsizetype> graphemeBounds(const QString& text)
{
    // For "ab" the result is 0, 1, 2, so the number of characters is one less than the number of
    // bounds; an empty text gives just 0.
    std::vector<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at <= text.size(); at = finder.toNextBoundary())
        bounds.push_back(at);
    if (bounds.empty() || bounds.back() != text.size())
        bounds.push_back(text.size());
    return bounds;
}

} // namespace

std::string_view Breadcrumb::text(NotAskingReason reason)
{
    switch (reason) {
    case NotAskingReason::roundNotFinished: return "the round did not finish";
    case NotAskingReason::callOn: return "a call is on";
    case NotAskingReason::islandHidden: return "the island is hidden";
    }
    return {};
}

Breadcrumb::Breadcrumb(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // The waits hold the note weakly, so the program's schedule serves.
    if (!services_.schedule)
        services_.schedule = mainThreadSchedule();
    // The clock is used without a test, so it must be given; the enabled callback, the input and
    // the announcer may be missing.
    lastActivity_ = services_.clock->now();
}

Breadcrumb::~Breadcrumb() = default;

Breadcrumb::Content Breadcrumb::content() const
{
    if (askedRound_)
        return Content::asking;
    return shownBack_ ? Content::showingBack : Content::none;
}

void Breadcrumb::handle(const FocusEvents& events, FocusPhase phaseAfter, bool isDoneAfter)
{
    // Only remembered in the loop and acted on after it, when the whole batch has been read. The
    // last record wins.
    std::optional<SessionRecord> recorded;
    bool dueNow = false;
    for (const FocusEvent& event : events) {
        if (event.kind == FocusEvent::Kind::phaseEnded) {
            if (event.phase == FocusPhase::focus) {
                // A waiting note belongs to the round before; a new focus ended.
                trail_.waiting.reset();
                due_.reset();
            } else if (isBreak(event.phase)) {
                switch (event.ending) {
                case PhaseEnding::completed:
                case PhaseEnding::skipped:
                    // Shown when the next focus starts: a break held as done
                    // would otherwise show it while the user is still away.
                    if (auto taken = trail_.take()) {
                        due_ = std::move(taken);
                        dueNow = true;
                    }
                    break;
                case PhaseEnding::stopped:
                case PhaseEnding::missed:
                case PhaseEnding::away:
                    // These endings drop the note, while a restarted break keeps it for its next
                    // end.
                    trail_.waiting.reset();
                    due_.reset();
                    break;
                case PhaseEnding::restarted:
                    break;
                }
            }
        } else if (event.kind == FocusEvent::Kind::phaseStarted && event.phase == FocusPhase::focus) {
            // due_ is emptied before the note is shown, so a note that showBack() turns down is
            // not tried again at a later focus.
            if (auto record = std::exchange(due_, std::nullopt))
                showBack(*record);
        } else if (event.kind == FocusEvent::Kind::sessionRecorded && event.record) {
            recorded = event.record;
        }
    }
    // A held finished break that the user reset leaves the timer idle: the
    // note's round is over. A long break that went idle by itself in this
    // batch keeps it for the focus the user starts next.
    if (due_ && !dueNow && phaseAfter == FocusPhase::idle)
        due_.reset();

    const bool holdsFinishedFocus = phaseAfter == FocusPhase::focus && isDoneAfter;
    const bool breakGoesOn = isBreak(phaseAfter) && !isDoneAfter;
    // An open ask survives while its finished focus is held or a break runs, and when this batch
    // carries the same record. Otherwise, as when the break is over or the timer idle, it is
    // closed and what was typed is kept.
    if (askedRound_ != recorded && !holdsFinishedFocus && !breakGoesOn)
        endAsk(true, QStringLiteral("the timer moved on"), true);

    if (!recorded)
        return;
    if (!services_.enabled || !services_.enabled()) {
        // A recorded round that opens no ask still reports an end, so a listener is not left
        // waiting.
        if (onAskEnded)
            onAskEnded(false);
        return;
    }
    const SessionRecord& record = *recorded;
    std::optional<NotAskingReason> reason;
    const bool finished = record.ending == PhaseEnding::completed
        || (record.ending == PhaseEnding::skipped && record.reachedGoal());
    if (!finished)
        reason = NotAskingReason::roundNotFinished;
    else if (quiet())
        reason = NotAskingReason::callOn;
    else if (!islandShown())
        reason = NotAskingReason::islandHidden;
    if (!reason) {
        ask(record);
        return;
    }
    qCInfo(Log::breadcrumb()).noquote() << QStringLiteral("Not asking: %1").arg(Log::qstr(text(*reason)));
    if (onAskEnded)
        onAskEnded(false);
}

void Breadcrumb::ask(const SessionRecord& record)
{
    // Read first, because endAsk() clears hasKeyboard_. It is put back below, so an island that
    // already has the keyboard keeps it for the newer round and lookForKeyboard() finds nothing to
    // do.
    const bool keyboard = hasKeyboard_;
    if (askedRound_)
        endAsk(true, QStringLiteral("a newer round finished"), false);
    if (shownBack_)
        endShowBack();
    setTextValue(QString());
    setAskedRound(record);
    setHasKeyboardValue(keyboard);
    setWantsKeyboard(false);
    // Set before checkGiveUp(), or the idle time before this ask would count against it.
    lastActivity_ = services_.clock->now();
    qCInfo(Log::breadcrumb()).noquote() << QStringLiteral("Asking about round %1").arg(record.round);
    announce(tr("What were you working on? Type a few words, then press Return to start your break. Escape skips."));
    lookForKeyboard();
    checkGiveUp();
    startCallWatch();
}

void Breadcrumb::endAsk(bool keepNote, const QString& reason, bool report)
{
    if (!askedRound_)
        return;
    cancel(keyboardLook);
    cancel(giveUp);
    if (hasKeyboard_)
        keyboardReleasedAt_ = services_.clock->date();
    // The note and the record are copied out before the setters below clear them.
    const std::optional<QString> note = keepNote ? normalizeNote(text_) : std::nullopt;
    SessionRecord record = *askedRound_;
    setAskedRound(std::nullopt);
    setHasKeyboardValue(false);
    setWantsKeyboard(false);
    setTextValue(QString());
    if (note) {
        record.note = note->toStdString();
        setLastSaved(record);
        trail_.waiting = record;
        if (onNoteSaved)
            onNoteSaved(record);
        qCInfo(Log::breadcrumb()).noquote() << QStringLiteral("Note saved for round %1 (%2 characters): %3")
                                                   .arg(record.round)
                                                   .arg(characterCount(*note))
                                                   .arg(reason);
    } else {
        qCInfo(Log::breadcrumb()).noquote() << QStringLiteral("Ask closed without a note: %1").arg(reason);
    }
    stopCallWatchIfIdle();
    // Comes last, when the fields are settled, so a callback that reads content() sees the ask
    // closed.
    if (report && onAskEnded)
        onAskEnded(note.has_value());
}

void Breadcrumb::save()
{
    // A blank text saves nothing and leaves the ask open.
    if (askedRound_ && normalizeNote(text_))
        endAsk(true, QStringLiteral("saved"), true);
}

void Breadcrumb::skip()
{
    if (askedRound_)
        endAsk(false, QStringLiteral("skipped"), true);
}

void Breadcrumb::yieldToBreakCover()
{
    if (askedRound_)
        endAsk(true, QStringLiteral("the break's screen"), true);
}

void Breadcrumb::islandWasHidden()
{
    if (askedRound_)
        endAsk(true, QStringLiteral("the island was hidden"), true);
    if (shownBack_)
        endShowBack();
}

void Breadcrumb::showBack(const SessionRecord& record)
{
    if (!record.note)
        return;
    const bool call = quiet();
    if (call || !islandShown()) {
        qCInfo(Log::breadcrumb()).noquote()
            << QStringLiteral("Note not shown back: %1")
                   .arg(call ? QStringLiteral("a call is on") : QStringLiteral("the island is hidden"));
        return;
    }
    if (askedRound_)
        endAsk(true, QStringLiteral("a note is shown back"), true);
    setShownBack(record);
    qCInfo(Log::breadcrumb()).noquote() << QStringLiteral("Showing back round %1's note").arg(record.round);
    const QString note = QString::fromStdString(*record.note);
    announce(tr("You were working on: ") + note);
    const double seconds = showBackSeconds(characterCount(note));
    waitFor(showBackEnd, Duration::fromSeconds(seconds), kWaitTolerance, [this] { endShowBack(); });
    startCallWatch();
}

void Breadcrumb::endShowBack()
{
    cancel(showBackEnd);
    setShownBack(std::nullopt);
    stopCallWatchIfIdle();
}

void Breadcrumb::lookForKeyboard()
{
    cancel(keyboardLook);
    if (!askedRound_ || hasKeyboard_)
        return;
    Duration typedAgo = services_.input ? services_.input->sinceTyping() : kLongAgo;
    if (typedAgo < Duration::zero())
        typedAgo = kLongAgo;
    // Waits out the rest of the quiet time and looks again; keys pressed meanwhile put the request
    // off further.
    if (typedAgo < kKeyboardQuiet) {
        waitFor(keyboardLook, kKeyboardQuiet - typedAgo, kKeyboardTolerance, [this] { lookForKeyboard(); });
        return;
    }
    // Only a request: hasKeyboard_ changes when setHasKeyboard() is told so.
    setWantsKeyboard(true);
}

void Breadcrumb::setHasKeyboard(bool value)
{
    if (!askedRound_ || value == hasKeyboard_)
        return;
    setHasKeyboardValue(value);
    if (!value) {
        keyboardReleasedAt_ = services_.clock->date();
        return;
    }
    // The request is met and the look is no longer needed. Taking the keyboard counts as activity,
    // so the time to give up starts anew.
    setWantsKeyboard(false);
    cancel(keyboardLook);
    lastActivity_ = services_.clock->now();
}

void Breadcrumb::checkGiveUp()
{
    cancel(giveUp);
    if (!askedRound_)
        return;
    // With the 30 s that the log names, a key pressed at 20 s makes the look at 30 s find 20 s
    // left and wait once more.
    Duration left = kGiveUpAfter - (services_.clock->now() - lastActivity_);
    if (left > Duration::zero()) {
        // Activity during the wait moves the deadline; look again then.
        waitFor(giveUp, left, kWaitTolerance, [this] { checkGiveUp(); });
        return;
    }
    // Half-typed words are dropped here, while the closings for a call, a hidden island or the
    // break's screen keep them.
    endAsk(false, QStringLiteral("nothing typed for 30 s"), true);
}

void Breadcrumb::startCallWatch()
{
    if (callWatch_)
        return;
    callWatch_ = true;
    checkCall();
}

void Breadcrumb::stopCallWatchIfIdle()
{
    if (content() == Content::none)
        callWatch_ = false;
}

void Breadcrumb::quietChanged() { checkCall(); }

void Breadcrumb::checkCall()
{
    // Only a call's start matters, and only while something is shown; its end brings nothing back.
    if (!callWatch_ || !quiet())
        return;
    if (askedRound_)
        endAsk(true, QStringLiteral("a call started"), true);
    if (shownBack_) {
        cancel(showBackEnd);
        setShownBack(std::nullopt);
    }
    if (content() == Content::none)
        callWatch_ = false;
}

void Breadcrumb::setText(const QString& text)
{
    if (text == text_)
        return;
    // The running wait is left alone; checkGiveUp() reads the new time when it fires.
    if (askedRound_)
        lastActivity_ = services_.clock->now();
    setTextValue(text);
}

void Breadcrumb::setLastSaved(std::optional<SessionRecord> record)
{
    if (record == lastSaved_)
        return;
    lastSaved_ = std::move(record);
    emit changed();
}

void Breadcrumb::eraseAllData()
{
    endAsk(false, QStringLiteral("all data erased"), false);
    endShowBack();
    trail_.waiting.reset();
    due_.reset();
    setLastSaved(std::nullopt);
    // endAsk() leaves early when no ask is open, so text set outside an ask is cleared here.
    setTextValue(QString());
}

void Breadcrumb::announce(const QString& text)
{
    if (services_.announcer)
        services_.announcer->announce(text);
}

void Breadcrumb::waitFor(Wait wait, Duration delay, Duration tolerance, std::function<void()> action)
{
    // Ends an earlier wait of the same kind. The generation is read after this, so the new
    // callback matches it.
    cancel(wait);
    waiting_[wait] = true;
    const std::uint64_t generation = generation_[wait];
    const Duration deadline = services_.clock->now() + delay;
    QPointer<Breadcrumb> self(this);
    auto fire = [self, wait, generation, deadline, tolerance, action = std::move(action)]() mutable {
        if (!self || self->generation_[wait] != generation || !self->waiting_[wait])
            return;
        // A timer may wake early against the continuous clock; sleep the rest.
        const Duration now = self->services_.clock->now();
        // With a tolerance of 1 s, a 6 s wait woken at 4 s goes back to sleep for 2 s.
        if (now + tolerance < deadline) {
            self->waitFor(wait, deadline - now, tolerance, std::move(action));
            return;
        }
        // Cleared before the action, which may start the same wait again, as checkGiveUp() does;
        // clearing afterwards would switch that new wait off.
        self->waiting_[wait] = false;
        action();
    };
    services_.schedule(delay, tolerance, std::move(fire));
}

void Breadcrumb::cancel(Wait wait)
{
    // A callback already handed to the schedule is not taken back; the new number makes it do
    // nothing when it fires.
    ++generation_[wait];
    waiting_[wait] = false;
}

void Breadcrumb::setAskedRound(std::optional<SessionRecord> value)
{
    // Equal values return early in the setters, so changed() stands for a real change.
    if (value == askedRound_)
        return;
    askedRound_ = std::move(value);
    emit changed();
}

void Breadcrumb::setTextValue(const QString& value)
{
    if (value == text_)
        return;
    text_ = value;
    emit changed();
}

void Breadcrumb::setHasKeyboardValue(bool value)
{
    if (value == hasKeyboard_)
        return;
    hasKeyboard_ = value;
    emit changed();
}

void Breadcrumb::setWantsKeyboard(bool value)
{
    if (value == wantsKeyboard_)
        return;
    wantsKeyboard_ = value;
    emit changed();
}

void Breadcrumb::setShownBack(std::optional<SessionRecord> value)
{
    if (value == shownBack_)
        return;
    shownBack_ = std::move(value);
    emit changed();
}

// Joins the lines with single spaces and skips empty ones: "a", two line breaks and "b" become "a
// b". Blank text gives no note.
std::optional<QString> Breadcrumb::normalizeNote(const QString& text)
{
    const std::vector<qsizetype> bounds = graphemeBounds(text);
    QStringList lines;
    qsizetype lineStart = 0;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (!isLineBreak(text.at(bounds[i])))
            continue;
        if (bounds[i] > lineStart)
            lines.append(text.mid(lineStart, bounds[i] - lineStart));
        lineStart = bounds[i + 1];
    }
    if (text.size() > lineStart)
        lines.append(text.mid(lineStart));
    const QString joined = lines.join(QLatin1Char(' ')).trimmed();
    if (joined.isEmpty())
        return std::nullopt;
    const std::vector<qsizetype> cut = graphemeBounds(joined);
    if (cut.size() - 1 <= std::size_t(kMaxNoteCharacters))
        return joined;
    // Cut at a character bound, so an emoji or accented letter made of several code units is not
    // split.
    return joined.left(cut[kMaxNoteCharacters]);
}

int Breadcrumb::characterCount(const QString& text)
{
    return text.isEmpty() ? 0 : int(graphemeBounds(text).size() - 1);
}

double Breadcrumb::showBackSeconds(int characters)
{
    // Reading time within limits: 30 characters give 6 s, 0 would give 4 and is raised to 5, and
    // 75 or more stay at 9.
    return std::max(5.0, std::min(9.0, double(characters) / 15.0 + 4.0));
}

} // namespace quillet
