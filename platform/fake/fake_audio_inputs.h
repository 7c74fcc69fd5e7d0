// A sound server's input state set by hand.
#pragma once

#include <optional>

#include "platform/audio_inputs.h"

namespace quillet {

class FakeAudioInputs final : public AudioInputs {
public:
    void start(std::function<void()> changed) override { changed_ = std::move(changed); }
    void stop() override { changed_ = nullptr; }
    AudioInputState state() const override { return state_; }
    void reread(Duration limit) override;

    bool isStarted() const { return bool(changed_); }
    // Sets the state and tells the listener, as the server's change report would.
    void report(AudioInputState state);
    // Sets the state without telling anyone (before a start).
    void setState(AudioInputState state) { state_ = std::move(state); }

    // The state a reread finds; none: the server answers too late.
    std::optional<AudioInputState> answerOnReread;
    int rereads = 0;
    Duration lastLimit;

private:
    AudioInputState state_;
    std::function<void()> changed_;
};

} // namespace quillet
