// Whether a microphone is in use for a call: another program that is a known
// meeting application (or a browser) takes sound from an input device; and,
// apart from that, whether only speech services (dictation) take it. Follows
// the sound server's change reports, so nothing is polled.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_inputs.h"
#include "platform/in_use_signal.h"

namespace quillet {

class MicrophoneSignal final : public InUseSignal {
public:
    // How long a refresh waits for the sound server before it keeps the last
    // known state.
    static constexpr Duration kReadLimit = Duration::milliseconds(200);
    static constexpr const char* kNoId = "(no bundle id)";

    struct Holder {
        std::string id;
        bool isMeeting = false;
        bool operator==(const Holder&) const = default;
    };
    // What one other program tells.
    struct Record {
        std::optional<bool> running;
        bool isSpeechService = false;
        bool isMeeting = false;
    };
    struct Flags {
        bool inUse = false;
        bool speechOnly = false;
        bool operator==(const Flags&) const = default;
    };
    static Flags foldHolders(bool inputRuns, bool hasOthers, const std::vector<Record>& records);
    static Record recordOf(const AudioInputClient& client);

    explicit MicrophoneSignal(std::shared_ptr<AudioInputs> inputs);
    ~MicrophoneSignal() override;

    bool isInUse() const override { return flags_.inUse; }
    bool isSpeechOnly() const override { return flags_.speechOnly; }
    void start(std::function<void(bool inUse)> onChange) override;
    void stop() override;
    void refresh() override;

    const std::vector<Holder>& holders() const { return holders_; }

private:
    void update();

    std::shared_ptr<AudioInputs> inputs_;
    Flags flags_;
    std::vector<Holder> holders_;
    std::function<void(bool)> onChange_;
    // Present exactly while started; the change listener holds it weakly.
    std::shared_ptr<MicrophoneSignal*> listening_;
};

} // namespace quillet
