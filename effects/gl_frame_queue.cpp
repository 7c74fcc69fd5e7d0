/*
 * Tracks GL frames from their first command until the GPU has finished them, without blocking.
 * begin() stamps the start time, commit() stamps the end, records the frame's error and places a
 * fence, and collect() hands back the finished frames in commit order. Query pairs go round
 * between the spare list, the open frame and the pending frames, so they are generated only when
 * no spare is left. All calls go to the context that was current in make().
 */
#include "effects/gl_frame_queue.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

namespace quillet {

std::unique_ptr<GLFrameQueue> GLFrameQueue::make()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
    if (!gl)
        return nullptr;
    std::unique_ptr<GLFrameQueue> queue(new GLFrameQueue(gl));
    // The queries are this context's own: they cannot be shared.
    const Timer first = queue->takeTimer();
    // Zero is never a valid query name, so it shows that no queries could be generated.
    if (first.start == 0 || first.end == 0)
        return nullptr;
    // The trial pair is kept for the first frame rather than thrown away.
    queue->spareTimers_.push_back(first);
    return queue;
}

GLFrameQueue::~GLFrameQueue()
{
    // Every pair, whether pending, open or spare, is gathered into one list so that each is
    // deleted once. glDeleteSync ignores a null fence.
    for (const Pending& p : pending_) {
        gl_->glDeleteSync(p.fence);
        spareTimers_.push_back(p.timer);
    }
    if (open_)
        spareTimers_.push_back(*open_);
    for (const Timer& t : spareTimers_) {
        const GLuint names[2] = {t.start, t.end};
        gl_->glDeleteQueries(2, names);
    }
}

GLFrameQueue::Timer GLFrameQueue::takeTimer()
{
    if (!spareTimers_.empty()) {
        const Timer t = spareTimers_.back();
        spareTimers_.pop_back();
        return t;
    }
    GLuint names[2] = {0, 0};
    gl_->glGenQueries(2, names);
    return {names[0], names[1]};
}

void GLFrameQueue::begin(std::uint64_t)
{
    // Errors left over from before belong to no frame of ours.
    drainErrors();
    // A frame that was begun but never committed is dropped here and its queries are used again.
    if (open_)
        spareTimers_.push_back(*open_);
    // A pair of timestamps rather than an elapsed-time query: llvmpipe's
    // first elapsed-time query of a context counts from an unset start.
    open_ = takeTimer();
    gl_->glQueryCounter(open_->start, GL_TIMESTAMP);
}

void GLFrameQueue::commit(std::uint64_t number)
{
    Pending frame;
    frame.number = number;
    // A commit without a begin still gets a fence and is reported, only without a time.
    if (open_) {
        gl_->glQueryCounter(open_->end, GL_TIMESTAMP);
        frame.timer = *open_;
        frame.timed = true;
        open_.reset();
    }
    // Just the first error is kept for the frame; the rest are drained so they are not charged to
    // later work.
    frame.error = gl_->glGetError();
    drainErrors();
    frame.fence = gl_->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence can only signal once the commands reach the GPU.
    gl_->glFlush();
    pending_.push_back(frame);
}

std::vector<EffectFrames::Queue::Finished> GLFrameQueue::collect()
{
    std::vector<Finished> done;
    while (!pending_.empty()) {
        Pending& frame = pending_.front();
        // A frame whose fence could not be made counts as finished at once, so it does not hold up
        // those behind it.
        if (frame.fence) {
            // A timeout of zero makes this a poll. The first unfinished frame ends the loop, which
            // keeps the results in order.
            const GLenum state = gl_->glClientWaitSync(frame.fence, 0, 0);
            if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
                break;
            gl_->glDeleteSync(frame.fence);
        }
        Finished finished;
        finished.number = frame.number;
        if (frame.error != GL_NO_ERROR)
            finished.error = describeError(frame.error);
        if (frame.timed) {
            GLint available = 0;
            gl_->glGetQueryObjectiv(frame.timer.end, GL_QUERY_RESULT_AVAILABLE, &available);
            // Asking for a result that is not ready would make the CPU wait, so such a frame goes
            // out without a time.
            if (available) {
                GLuint64 start = 0, end = 0;
                gl_->glGetQueryObjectui64v(frame.timer.start, GL_QUERY_RESULT, &start);
                gl_->glGetQueryObjectui64v(frame.timer.end, GL_QUERY_RESULT, &end);
                // Timestamps are in nanoseconds: 2,500,000 apart is 2.5 ms. Converting before
                // subtracting keeps an end below the start from wrapping round.
                finished.gpuMilliseconds = (double(end) - double(start)) / 1e6;
            }
            spareTimers_.push_back(frame.timer);
        }
        done.push_back(std::move(finished));
        pending_.pop_front();
    }
    return done;
}

void GLFrameQueue::drainErrors()
{
    // Bounded: a lost context may keep reporting.
    for (int i = 0; i < 16 && gl_->glGetError() != GL_NO_ERROR; ++i) {
    }
}

const char* GLFrameQueue::describeError(unsigned error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "invalid enum";
    case GL_INVALID_VALUE:
        return "invalid value";
    case GL_INVALID_OPERATION:
        return "invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "invalid framebuffer operation";
    case GL_OUT_OF_MEMORY:
        return "out of memory";
    default:
        return "unknown error";
    }
}

} // namespace quillet
