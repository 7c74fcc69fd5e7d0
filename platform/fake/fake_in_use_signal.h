// An in-use signal driven by hand; counts what its owner asked of it.
#pragma once

#include "signals/in_use_signal.h"

namespace quillet {

class FakeInUseSignal final : public InUseSignal {
public:
    bool isInUse() const override { return inUse_; }
    bool isSpeechOnly() const override { return speechOnly_; }
    void start(std::function<void(bool inUse)> onChange) override;
    void stop() override;
    void refresh() override { ++refreshes; }

    bool isStarted() const { return started_; }
    // Sets the state; calls onChange when started and the in-use value changed.
    void report(bool inUse);
    void setInUse(bool inUse) { inUse_ = inUse; }
    void setSpeechOnly(bool speechOnly) { speechOnly_ = speechOnly; }

    int starts = 0;
    int stops = 0;
    int refreshes = 0;

private:
    std::function<void(bool)> onChange_;
    bool started_ = false;
    bool inUse_ = false;
    bool speechOnly_ = false;
};

} // namespace quillet
