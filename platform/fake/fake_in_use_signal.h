// An in-use signal driven by hand, behaving like the system's: the device's
// state is kept apart from what the signal reports, starting reads it (and
// announces a device already in use), stopping forgets it, and refresh reads
// it again. Counts what its owner asked of it.
#pragma once

#include "platform/in_use_signal.h"

namespace quillet {

class FakeInUseSignal final : public InUseSignal {
public:
    bool isInUse() const override { return inUse_; }
    bool isSpeechOnly() const override { return speechOnly_; }
    void start(std::function<void(bool inUse)> onChange) override;
    void stop() override;
    void refresh() override;

    bool isStarted() const { return started_; }
    // The device changes and the system says so at once: while started the
    // signal follows and calls onChange when its state changed.
    void report(bool inUse, bool speechOnly = false);
    // The device changes without a word from the system: seen at the next
    // start or refresh.
    void setQuietly(bool inUse, bool speechOnly = false)
    {
        deviceInUse_ = inUse;
        deviceSpeechOnly_ = speechOnly;
    }

    int starts = 0;
    int stops = 0;
    int refreshes = 0;

private:
    void read();

    std::function<void(bool)> onChange_;
    bool started_ = false;
    bool deviceInUse_ = false;
    bool deviceSpeechOnly_ = false;
    bool inUse_ = false;
    bool speechOnly_ = false;
};

} // namespace quillet
