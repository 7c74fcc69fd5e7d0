/*
 * Keeps one libpulse context on a thread of its own and condenses the server's lists into a
 * Snapshot. Each change event starts a round of five requests, or asks for another when one is
 * running; the last reply builds the snapshot, stores it and posts a call to the owner. The main
 * thread compares that copy with its own and calls back for what differs. A blocking reread
 * numbers its request and waits for a round begun after it. The mainloop's lock guards connection
 * and round, the mutex guards snapshot and counters; where both are held, the mainloop's is taken
 * first.
 */
#include "platform/linux/pulse_audio_server.h"

#include <QMetaObject>

#include <pulse/pulseaudio.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace quillet {

namespace {

// Properties that name a program, best first: a sandboxed application's id,
// the id the program gives itself, its executable's name.
constexpr const char* kIdProperties[] = {"pipewire.access.portal.app_id", PA_PROP_APPLICATION_ID,
    PA_PROP_APPLICATION_PROCESS_BINARY};

// Keeps the order of kIdProperties, so the best id present comes first. Absent and empty values
// are skipped, and a program that sets none of them gets an empty list.
std::vector<std::string> idsOf(const pa_proplist* properties)
{
    std::vector<std::string> ids;
    if (!properties)
        return ids;
    for (const char* key : kIdProperties) {
        const char* value = pa_proplist_gets(properties, key);
        if (value && *value)
            ids.emplace_back(value);
    }
    return ids;
}

// The process id stays text, as the server sends it; empty means unknown, which finishRound tests
// before it groups by process.
std::string processOf(const pa_proplist* properties)
{
    const char* pid = properties ? pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
    return pid ? std::string(pid) : std::string();
}

} // namespace

// Everything here runs on the libpulse thread, under its lock, unless said.
struct PulseAudioServer::Loop {
    // Receives the posted snapshots; alive while the thread runs.
    PulseAudioServer* owner = nullptr;
    std::string server;
    pa_threaded_mainloop* mainloop = nullptr;
    pa_context* context = nullptr;
    bool ready = false;
    // While the server is away: the next try to connect, later each time.
    pa_time_event* retry = nullptr;
    int retrySeconds = 1;

    // One read of every list; a change during a read asks for another.
    struct Round {
        // Requests not yet answered; the reply that brings it to 0 finishes the round.
        int pending = 0;
        // The value of `requested` when the round began: it answers reads up to that number and no
        // later ones.
        std::uint64_t forRequest = 0;
        std::string defaultSink;
        std::map<std::uint32_t, bool> sinkRunning; // by index
        std::map<std::string, std::uint32_t> sinkByName;
        std::map<std::uint32_t, bool> isMonitor; // sources, by index
        bool inputRuns = false;
        struct Client {
            std::string process;
            std::vector<std::string> ids;
        };
        std::map<std::uint32_t, Client> clients;
        struct Output {
            std::uint32_t client;
            std::uint32_t source;
            bool corked;
            std::vector<std::string> ids;
            std::string process;
        };
        std::vector<Output> outputs;
    };
    // Set only while a round runs. Callbacks test it, because dropContext can discard a round
    // whose replies are outstanding.
    std::unique_ptr<Round> round;
    bool again = false;

    // Shared with the main thread.
    mutable std::mutex mutex;
    std::condition_variable answered;
    Snapshot latest;
    // Reads are numbered from 1; read n is answered once `completed` is at least n. `completed`
    // never passes `requested`.
    std::uint64_t requested = 0;
    std::uint64_t completed = 0;

    void connect()
    {
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Quillet");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop), "Quillet", properties);
        pa_proplist_free(properties);
        pa_context_set_state_callback(context, &Loop::stateChanged, this);
        pa_context_set_subscribe_callback(context, &Loop::subscribed, this);
        // NOAUTOSPAWN keeps libpulse from starting a server itself; NOFAIL lets the context wait
        // for a server that is not there yet instead of failing.
        const pa_context_flags_t flags = pa_context_flags_t(PA_CONTEXT_NOAUTOSPAWN | PA_CONTEXT_NOFAIL);
        if (pa_context_connect(context, server.empty() ? nullptr : server.c_str(), flags, nullptr) < 0) {
            dropContext();
            retryLater();
        }
    }

    void dropContext()
    {
        if (!context)
            return;
        // The callbacks go first: disconnecting changes the state to terminated, which would
        // otherwise enter stateChanged again in the middle of this teardown.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
        ready = false;
        round.reset();
    }

    static void stateChanged(pa_context* context, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            loop->ready = true;
            loop->retrySeconds = 1;
            // Subscribing comes before the first round, so a change made while the lists are being
            // read still brings an event. Sinks and the server are included because the running
            // state of the default sink depends on both.
            const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT
                | PA_SUBSCRIPTION_MASK_CLIENT | PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
            if (pa_operation* op = pa_context_subscribe(context, mask, nullptr, nullptr))
                pa_operation_unref(op);
            loop->startRound();
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            // The server went: nothing is known until it is back.
            loop->dropContext();
            loop->publish(Snapshot {}, true);
            loop->retryLater();
            break;
        }
        default:
            break;
        }
    }

    void retryLater()
    {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop);
        timeval at {};
        pa_timeval_add(pa_gettimeofday(&at), pa_usec_t(retrySeconds) * PA_USEC_PER_SEC);
        // The waits run 1, 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to 60. Reaching the
        // ready state starts again at 1.
        retrySeconds = std::min(retrySeconds * 2, 60);
        // One timer at most: a pending one is moved to the new time rather than joined by a
        // second.
        if (retry)
            api->time_restart(retry, &at);
        else
            retry = api->time_new(api, &at, &Loop::retryNow, this);
    }

    static void retryNow(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        // A libpulse time event stays allocated after it fires. It is freed and forgotten here, so
        // that a failing connect() makes a new one instead of restarting a freed one.
        api->time_free(event);
        loop->retry = nullptr;
        if (!loop->context)
            loop->connect();
    }

    void cancelRetry()
    {
        if (retry)
            pa_threaded_mainloop_get_api(mainloop)->time_free(retry);
        retry = nullptr;
    }

    static void subscribed(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* data)
    {
        static_cast<Loop*>(data)->startRound();
    }

    void startRound()
    {
        if (!ready)
            return;
        // Lists already read may predate this change, so the running round cannot cover it.
        // However many changes arrive meanwhile, one further round is enough.
        if (round) {
            again = true;
            return;
        }
        again = false;
        round = std::make_unique<Round>();
        {
            std::lock_guard lock(mutex);
            round->forRequest = requested;
        }
        // All five are counted before the first is sent, and one that could not be sent is taken
        // off again. No reply can interfere: callbacks run on the loop thread under the lock this
        // code already holds.
        round->pending = 5;
        const auto started = [this](pa_operation* op) {
            if (op)
                pa_operation_unref(op);
            else
                --round->pending;
        };
        started(pa_context_get_server_info(context, &Loop::serverInfo, this));
        started(pa_context_get_sink_info_list(context, &Loop::sinkInfo, this));
        started(pa_context_get_source_info_list(context, &Loop::sourceInfo, this));
        started(pa_context_get_client_info_list(context, &Loop::clientInfo, this));
        started(pa_context_get_source_output_info_list(context, &Loop::outputInfo, this));
        // With nothing sent, no callback will come to finish the round, so it ends here with empty
        // lists.
        if (round->pending == 0)
            finishRound();
    }

    void listDone()
    {
        // Called once per request, also when it failed, so a refused list cannot leave the round
        // open.
        if (round && --round->pending == 0)
            finishRound();
    }

    static void serverInfo(pa_context*, const pa_server_info* info, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        if (loop->round && info && info->default_sink_name)
            loop->round->defaultSink = info->default_sink_name;
        loop->listDone();
    }

    static void sinkInfo(pa_context*, const pa_sink_info* info, int end, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        // Nonzero marks the last call for the list: positive at its end, negative on an error. It
        // carries no entry, so it only counts down.
        if (end) {
            loop->listDone();
            return;
        }
        if (loop->round && info) {
            loop->round->sinkRunning[info->index] = info->state == PA_SINK_RUNNING;
            if (info->name)
                loop->round->sinkByName[info->name] = info->index;
        }
    }

    static void sourceInfo(pa_context*, const pa_source_info* info, int end, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        if (end) {
            loop->listDone();
            return;
        }
        if (loop->round && info) {
            // A sink's monitor carries what plays, not what a microphone hears.
            const bool monitor = info->monitor_of_sink != PA_INVALID_INDEX;
            loop->round->isMonitor[info->index] = monitor;
            // This is the device's state, whoever records from it; the programs are worked out
            // separately from the streams.
            if (!monitor && info->state == PA_SOURCE_RUNNING)
                loop->round->inputRuns = true;
        }
    }

    static void clientInfo(pa_context*, const pa_client_info* info, int end, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        if (end) {
            loop->listDone();
            return;
        }
        if (loop->round && info)
            loop->round->clients[info->index] = {processOf(info->proplist), idsOf(info->proplist)};
    }

    static void outputInfo(pa_context*, const pa_source_output_info* info, int end, void* data)
    {
        auto* loop = static_cast<Loop*>(data);
        if (end) {
            loop->listDone();
            return;
        }
        if (loop->round && info)
            loop->round->outputs.push_back(
                {info->client, info->source, info->corked != 0, idsOf(info->proplist), processOf(info->proplist)});
    }

    void finishRound()
    {
        const Round& r = *round;
        Snapshot snapshot;
        snapshot.inputs.inputDeviceRuns = r.inputRuns;
        const auto sink = r.sinkByName.find(r.defaultSink);
        // A default sink that is not in the list counts as silent. at() finds its entry because
        // sinkInfo stores the running state of every sink whose name it stores.
        snapshot.outputRunning = sink != r.sinkByName.end() && r.sinkRunning.at(sink->second);

        // One record per process: its clients' ids, and whether any of its
        // streams takes sound from a device that is no monitor.
        const std::string self = std::to_string(::getpid());
        // Keeps the records in the order they were first met. The map alone would sort by text and
        // put "pid 10" before "pid 9".
        std::vector<std::string> order;
        std::map<std::string, AudioInputClient> byProcess;
        // Finds or creates the record for a key and merges the ids without repeats. A new record
        // takes no input until an uncorked stream says otherwise.
        const auto recordFor = [&](const std::string& key, const std::vector<std::string>& ids) -> AudioInputClient& {
            auto [it, added] = byProcess.try_emplace(key);
            if (added) {
                order.push_back(key);
                it->second.takesInput = false;
            }
            for (const std::string& id : ids) {
                if (std::find(it->second.ids.begin(), it->second.ids.end(), id) == it->second.ids.end())
                    it->second.ids.push_back(id);
            }
            return it->second;
        };
        // Clients 7 and 9 of process 1234 share the key "pid 1234" and so one record; a client 7
        // with no known process stands alone as "client 7".
        const auto keyOf = [](const std::string& process, const std::string& fallback) {
            return process.empty() ? fallback : "pid " + process;
        };
        // Clients without any recording stream are listed too, with takesInput false. Our own
        // process is left out here and again among the streams.
        for (const auto& [index, client] : r.clients) {
            if (client.process == self)
                continue;
            recordFor(keyOf(client.process, "client " + std::to_string(index)), client.ids);
        }
        for (const Round::Output& output : r.outputs) {
            // Only a source known to be a monitor is skipped; a stream on a source missing from
            // the list still counts as input.
            const auto monitor = r.isMonitor.find(output.source);
            if (monitor != r.isMonitor.end() && monitor->second)
                continue;
            // What the stream says of itself wins; its client fills in only what is empty.
            std::string process = output.process;
            std::vector<std::string> ids = output.ids;
            const auto client = r.clients.find(output.client);
            if (client != r.clients.end()) {
                if (process.empty())
                    process = client->second.process;
                if (ids.empty())
                    ids = client->second.ids;
            }
            if (process == self)
                continue;
            // With neither a listed client nor a process there is nothing to tell streams apart,
            // so they all share one record.
            const std::string key = client != r.clients.end() || !process.empty()
                ? keyOf(process, "client " + std::to_string(output.client))
                : "stream without a client";
            AudioInputClient& record = recordFor(key, ids);
            // A corked stream is paused: its program is listed, but it takes no input through that
            // stream.
            if (!output.corked)
                record.takesInput = true;
        }
        for (const std::string& key : order)
            snapshot.inputs.others.push_back(byProcess[key]);

        // Copied out first, because r refers into the round that the next line destroys. The round
        // must be gone before startRound, which would otherwise only set `again`.
        const std::uint64_t forRequest = r.forRequest;
        round.reset();
        publish(std::move(snapshot), false, forRequest);
        if (again)
            startRound();
    }

    void publish(Snapshot snapshot, bool lost, std::uint64_t forRequest = 0)
    {
        {
            std::lock_guard lock(mutex);
            latest = std::move(snapshot);
            // A lost server answers every waiting read: nothing is coming.
            completed = lost ? requested : std::max(completed, forRequest);
        }
        answered.notify_all();
        // Dropped unread when the owner goes first.
        QMetaObject::invokeMethod(owner, [target = owner] { target->publish(); }, Qt::QueuedConnection);
    }
};

PulseAudioServer::PulseAudioServer(const QByteArray& server, QObject* parent)
    : QObject(parent)
    , loop_(std::make_unique<Loop>())
{
    loop_->owner = this;
    loop_->server = server.toStdString();
    loop_->mainloop = pa_threaded_mainloop_new();
    // Without a mainloop the object stays in its empty state; the methods that need the thread
    // test for null and return.
    if (!loop_->mainloop)
        return;
    pa_threaded_mainloop_set_name(loop_->mainloop, "quillet-pulse");
    pa_threaded_mainloop_lock(loop_->mainloop);
    loop_->connect();
    pa_threaded_mainloop_unlock(loop_->mainloop);
    // If the thread cannot start, the context is released before the mainloop it lives on, and the
    // null pointer then stands for "no connection".
    if (pa_threaded_mainloop_start(loop_->mainloop) < 0) {
        pa_threaded_mainloop_lock(loop_->mainloop);
        loop_->dropContext();
        pa_threaded_mainloop_unlock(loop_->mainloop);
        pa_threaded_mainloop_free(loop_->mainloop);
        loop_->mainloop = nullptr;
    }
}

PulseAudioServer::~PulseAudioServer()
{
    if (!loop_->mainloop)
        return;
    pa_threaded_mainloop_lock(loop_->mainloop);
    loop_->cancelRetry();
    loop_->dropContext();
    // Stopping waits for the thread to end, and the thread may need the lock to get there, so it
    // must be released first.
    pa_threaded_mainloop_unlock(loop_->mainloop);
    pa_threaded_mainloop_stop(loop_->mainloop);
    pa_threaded_mainloop_free(loop_->mainloop);
}

void PulseAudioServer::start(std::function<void()> changed) { changed_ = std::move(changed); }

// Only the callback goes; the connection stays up and state() keeps following it.
void PulseAudioServer::stop() { changed_ = nullptr; }

bool PulseAudioServer::isConnected() const
{
    if (!loop_->mainloop)
        return false;
    pa_threaded_mainloop_lock(loop_->mainloop);
    const bool ready = loop_->ready;
    pa_threaded_mainloop_unlock(loop_->mainloop);
    return ready;
}

// Blocks the main thread for at most `limit`. Without a ready connection, or when time runs out,
// the state stays as it was.
void PulseAudioServer::reread(Duration limit)
{
    if (!loop_->mainloop)
        return;
    std::uint64_t wanted = 0;
    // The lock is held only while the thread dispatches a reply, never while
    // it waits for the server.
    pa_threaded_mainloop_lock(loop_->mainloop);
    const bool ready = loop_->ready;
    if (ready) {
        {
            std::lock_guard lock(loop_->mutex);
            wanted = ++loop_->requested;
        }
        // Say round 3 is running when read 4 arrives: round 3 completes only 3, then `again`
        // starts a round that carries 4, and its end releases the wait.
        if (loop_->round)
            loop_->again = true;
        else
            loop_->startRound();
    }
    pa_threaded_mainloop_unlock(loop_->mainloop);
    if (!ready)
        return;
    // The mainloop's lock is already released here; holding it during the wait would keep the
    // thread from handling the very replies awaited.
    std::unique_lock lock(loop_->mutex);
    const auto limitNs = std::chrono::nanoseconds(std::int64_t(limit.attoseconds() / 1'000'000'000));
    if (loop_->answered.wait_for(lock, limitNs, [&] { return loop_->completed >= wanted; })) {
        // The caller reads the state next; the posted copy tells the rest
        // (the output) as usual.
        current_.inputs = loop_->latest.inputs;
    }
}

void PulseAudioServer::publish()
{
    Snapshot newest;
    {
        std::lock_guard lock(loop_->mutex);
        newest = loop_->latest;
    }
    // Several posted calls may find the same newest snapshot; the first takes it and the rest stop
    // here. Inputs already taken by reread also count as known and bring no `changed` call.
    if (newest == current_)
        return;
    const bool outputChanged = newest.outputRunning != current_.outputRunning;
    const bool inputsChanged = !(newest.inputs == current_.inputs);
    current_ = std::move(newest);
    if (outputChanged && onOutput_) {
        // Called through a copy, so a callback that replaces or clears the member does not destroy
        // the function being run. current_ is already new, so the callback reads fresh state.
        auto onOutput = onOutput_;
        onOutput(current_.outputRunning);
    }
    if (inputsChanged && changed_) {
        auto changed = changed_;
        changed();
    }
}

} // namespace quillet
