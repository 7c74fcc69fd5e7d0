// One connection to the sound server (PulseAudio, or PipeWire through its
// PulseAudio service) on a libpulse thread of its own, subscribed to changes
// of sources, recording streams, clients, sinks and the server. After every
// change the thread reads the lists again and posts the result to the main
// thread, which answers every question from that copy. When the server goes
// away the connection waits for it to come back; without one, no input runs,
// no program is known and no sound goes out.
#pragma once

#include <QByteArray>
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio_inputs.h"
#include "platform/sound_output.h"

namespace quillet {

class PulseAudioServer final : public QObject, public AudioInputs, public SoundOutput {
    Q_OBJECT

public:
    // `server`: a server address ("unix:/path"); empty means the default one.
    explicit PulseAudioServer(const QByteArray& server = {}, QObject* parent = nullptr);
    ~PulseAudioServer() override;

    void start(std::function<void()> changed) override;
    void stop() override;
    AudioInputState state() const override { return current_.inputs; }
    void reread(Duration limit) override;

    bool defaultOutputIsRunning() const override { return current_.outputRunning; }
    void setOnOutputChange(std::function<void(bool running)> onChange) override { onOutput_ = std::move(onChange); }

    // The connection is ready (for tests: wait for it before asking).
    bool isConnected() const;

    struct Snapshot {
        AudioInputState inputs;
        bool outputRunning = false;
        bool operator==(const Snapshot&) const = default;
    };
    struct Loop;

private:
    // Main thread: takes the newest snapshot of the loop thread.
    void publish();

    std::unique_ptr<Loop> loop_;
    Snapshot current_;
    std::function<void()> changed_;
    std::function<void(bool)> onOutput_;
};

} // namespace quillet
