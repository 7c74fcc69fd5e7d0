/*
 * Turns the sound server's list of programs into two flags: in use by a meeting application, or
 * used by speech services only. A change report or a refresh leads to update, which makes a record
 * of each program, folds the records and calls the listener when the flags differ from the last
 * ones. The listening_ token marks the started state and also tells a late report whether this
 * object still listens.
 */
#include "signals/microphone_signal.h"

#include <QStringList>

#include <algorithm>

#include "platform/log.h"
#include "signals/meeting_app.h"

namespace quillet {

// At most one of the two flags comes out set. An active dictation tool beside an idle meeting
// application gives speechOnly; an active program that is neither gives no flag, even beside
// dictation.
MicrophoneSignal::Flags MicrophoneSignal::foldHolders(bool inputRuns, bool hasOthers, const std::vector<Record>& records)
{
    // With no other program to judge by, the device alone decides: a running input counts as in
    // use.
    if (!inputRuns || !hasOthers)
        return {inputRuns, false};
    // A program whose state cannot be read might be the call.
    if (std::any_of(records.begin(), records.end(), [](const Record& r) { return !r.running; }))
        return {true, false};
    bool anyRunning = false;
    bool allSpeech = true;
    for (const Record& r : records) {
        // The dereference relies on the test above, which has already returned if a state was
        // missing.
        if (!*r.running)
            continue;
        if (r.isMeeting)
            return {true, false};
        anyRunning = true;
        allSpeech = allSpeech && r.isSpeechService;
    }
    // allSpeech starts out true, so without anyRunning a list of idle programs would pass for
    // dictation.
    if (anyRunning && allSpeech)
        return {false, true};
    return {};
}

MicrophoneSignal::Record MicrophoneSignal::recordOf(const AudioInputClient& client)
{
    Record record;
    record.running = client.takesInput;
    const auto& speech = speechServiceIds();
    for (const std::string& id : client.ids) {
        // One matching id is enough for either mark. A program may get both, and foldHolders then
        // treats it as a meeting.
        record.isSpeechService = record.isSpeechService || std::find(speech.begin(), speech.end(), id) != speech.end();
        record.isMeeting = record.isMeeting || MeetingApp::find(id);
    }
    return record;
}

MicrophoneSignal::MicrophoneSignal(std::shared_ptr<AudioInputs> inputs) : inputs_(std::move(inputs)) {}

MicrophoneSignal::~MicrophoneSignal() { stop(); }

void MicrophoneSignal::start(std::function<void(bool inUse)> onChange)
{
    if (listening_)
        return;
    onChange_ = std::move(onChange);
    listening_ = std::make_shared<MicrophoneSignal*>(this);
    std::weak_ptr<MicrophoneSignal*> weak = listening_;
    inputs_->start([weak] {
        if (auto self = weak.lock())
            (*self)->update();
    });
    // Takes in the state found at the start, so onChange can run before start returns.
    update();
}

void MicrophoneSignal::refresh()
{
    if (!listening_)
        return;
    // The flags are brought up to date before refresh returns, and a change calls onChange from
    // inside it.
    inputs_->reread(kReadLimit);
    update();
}

void MicrophoneSignal::update()
{
    if (!listening_)
        return;
    const AudioInputState state = inputs_->state();
    std::vector<Record> records;
    std::vector<Holder> holders;
    for (const AudioInputClient& client : state.others) {
        const Record record = recordOf(client);
        records.push_back(record);
        if (record.running.value_or(false))
            holders.push_back({client.ids.empty() ? std::string(kNoId) : client.ids.front(), record.isMeeting});
    }
    if (holders != holders_) {
        holders_ = holders;
        // Which programs they are is the user's business: not in the log.
        qCInfo(Log::smartPause()).noquote() << QStringLiteral("Microphone held by %1 other apps: %2")
                                                   .arg(qlonglong(holders_.size()))
                                                   .arg(QLatin1String(Log::kPrivate));
    }
    const Flags flags = foldHolders(state.inputDeviceRuns, !state.others.empty(), records);
    if (flags == flags_)
        return;
    flags_ = flags;
    const QString what = flags_.inUse ? QStringLiteral("in use by a meeting app")
        : flags_.speechOnly           ? QStringLiteral("used by speech services only")
                                      : QStringLiteral("free for a call");
    qCInfo(Log::smartPause()).noquote() << QStringLiteral("Microphone %1").arg(what);
    if (onChange_) {
        // Calls a copy, because the listener may call stop, which clears onChange_ while it would
        // still be running. The call also comes when only speechOnly changed, so the same inUse
        // value can arrive twice.
        auto onChange = onChange_;
        onChange(flags_.inUse);
    }
}

void MicrophoneSignal::stop()
{
    if (!listening_)
        return;
    inputs_->stop();
    listening_.reset();
    onChange_ = nullptr;
    // The flags fall back without a call to the listener, so whoever stops the signal must reset
    // what it copied from them.
    flags_ = {};
    holders_.clear();
}

} // namespace quillet
