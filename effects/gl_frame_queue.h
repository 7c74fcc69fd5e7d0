// Frames in flight on a GL context: a GL timestamp before and after each
// frame's commands and a fence after them. Finished frames are found by
// polling the fences without waiting, so the CPU never blocks on the GPU.
// Made, used and destroyed with its context current.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "effects/effect_frames.h"

class QOpenGLFunctions_3_3_Core;
struct __GLsync;

namespace quillet {

class GLFrameQueue final : public EffectFrames::Queue {
public:
    // None without a current 3.3 core context.
    static std::unique_ptr<GLFrameQueue> make();
    ~GLFrameQueue() override;

    void begin(std::uint64_t number) override;
    void commit(std::uint64_t number) override;
    std::vector<Finished> collect() override;

    // Short lower-case text of a GL error code.
    static const char* describeError(unsigned error);

private:
    explicit GLFrameQueue(QOpenGLFunctions_3_3_Core* gl) : gl_(gl) {}
    void drainErrors();

    struct Timer {
        unsigned start = 0;
        unsigned end = 0;
    };
    struct Pending {
        std::uint64_t number = 0;
        __GLsync* fence = nullptr;
        Timer timer;
        bool timed = false;
        unsigned error = 0;
    };
    Timer takeTimer();

    QOpenGLFunctions_3_3_Core* gl_;
    std::deque<Pending> pending_;
    std::vector<Timer> spareTimers_;
    std::optional<Timer> open_;
};

} // namespace quillet
