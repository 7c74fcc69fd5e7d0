// Activities as the main thread's timer slack: tight while something counts
// down, so its wakes land on time, and relaxed otherwise, so the kernel can
// batch our wakes with others and let the CPU idle longer.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/activity.h"

namespace quillet {

class TimerSlackActivity final : public Activity {
public:
    static constexpr std::uint64_t kTightNanoseconds = 50'000;       // the kernel's default
    static constexpr std::uint64_t kRelaxedNanoseconds = 100'000'000; // 100 ms

    // Relaxes the calling thread's slack; call it on the thread to govern.
    TimerSlackActivity();
    // Puts the default slack back.
    ~TimerSlackActivity() override;

    Token begin(const std::string& reason) override;
    void end(Token token) override;

    // The calling thread's slack, in nanoseconds.
    static std::uint64_t currentSlack();

private:
    static void setSlack(std::uint64_t nanoseconds);

    Token next_ = 0;
    std::optional<Token> held_;
};

} // namespace quillet
