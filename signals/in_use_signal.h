// Whether a device of one kind is in use by any program. New: not in use, no
// callback, listening to nothing until smart pause starts it.
#pragma once

#include <functional>

namespace quillet {

class InUseSignal {
public:
    explicit InUseSignal(const char* name) : name_(name) {}
    virtual ~InUseSignal() = default;

    bool inUse() const { return inUse_; }
    bool isListening() const { return listening_; }
    // Called with the new value whenever it changes.
    std::function<void(bool)> onChange;

    void start();
    void stop();
    // What the system reports; ignored while not listening.
    void report(bool inUse);

private:
    const char* name_;
    bool inUse_ = false;
    bool listening_ = false;
};

} // namespace quillet
