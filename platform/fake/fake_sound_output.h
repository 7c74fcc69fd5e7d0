// The default output's state set by hand.
#pragma once

#include "platform/sound_output.h"

namespace quillet {

class FakeSoundOutput final : public SoundOutput {
public:
    bool defaultOutputIsRunning() const override { return running_; }
    void setOnOutputChange(std::function<void(bool running)> onChange) override { onChange_ = std::move(onChange); }

    // Sets the state and tells the listener when it changed.
    void set(bool running)
    {
        const bool changed = running != running_;
        running_ = running;
        if (changed && onChange_)
            onChange_(running_);
    }
    bool hasListener() const { return bool(onChange_); }

private:
    bool running_ = false;
    std::function<void(bool)> onChange_;
};

} // namespace quillet
