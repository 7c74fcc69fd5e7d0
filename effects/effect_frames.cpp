/*
 * Numbers a surface's frames, hands each an upload slot and keeps objects alive until the GPU is
 * done with them. beginFrame first collects what the queue reports finished, then either refuses
 * or opens the next number; commit closes it. Both holding lists tie an object to a frame number
 * and let go once the highest finished number reaches it.
 */
#include "effects/effect_frames.h"

#include <algorithm>

#include "platform/log.h"

namespace quillet {

EffectFrames::EffectFrames(std::string name, std::unique_ptr<Queue> queue,
    std::shared_ptr<EffectUploads::Device> device, std::size_t uploadAlignment)
    : name_(std::move(name)), queue_(std::move(queue)), signpostID_(Log::signposter().makeId())
{
    uploads_.reserve(inFlight);
    for (std::uint64_t i = 0; i < inFlight; ++i)
        uploads_.emplace_back(device, uploadAlignment);
}

EffectFrames::~EffectFrames()
{
    if (encoding_)
        Log::signposter().endInterval("Frame encode", signpostID_, name_);
}

std::optional<EffectFrame> EffectFrames::beginFrame()
{
    collectFinished();
    const std::uint64_t n = number_ + 1;
    const std::uint64_t s = signalled_;
    // Frame n reuses the slot of frame n - 3, so that one must be finished. With frames 1 to 3
    // begun and none finished, n is 4 and 0 < 1 refuses; once frame 1 is done, 1 < 1 is false and
    // frame 4 may begin. The first test keeps the unsigned subtraction from wrapping.
    if (n >= inFlight + 1 && s < n - inFlight) {
        skipped_ += 1;
        recentlySkipped_ += (1 - recentlySkipped_) * smoothing;
        Log::signposter().event("Frame skipped", signpostID_, name_);
        return std::nullopt;
    }
    recentlySkipped_ -= recentlySkipped_ * smoothing;
    retireFrames(s);

    Log::Signposter& marks = Log::signposter();
    // An interval is still open when the last frame was never committed.
    if (encoding_)
        marks.endInterval("Frame encode", signpostID_, name_);
    marks.beginInterval("Frame encode", signpostID_, name_);
    encoding_ = true;

    number_ = n;
    EffectUploads& slot = uploads_[n % inFlight];
    slot.restart();
    queue_->begin(n);
    return EffectFrame {&slot, n};
}

void EffectFrames::commit(std::uint64_t number, std::shared_ptr<const void> keep)
{
    queue_->commit(number);
    if (encoding_) {
        Log::signposter().endInterval("Frame encode", signpostID_, name_);
        encoding_ = false;
    }
    if (keep)
        kept_.emplace_back(std::move(keep), number);
}

void EffectFrames::retireLater(std::shared_ptr<const void> old)
{
    if (old)
        retiring_.emplace_back(std::move(old), number_);
}

void EffectFrames::collectFinished()
{
    for (const Queue::Finished& done : queue_->collect()) {
        signalled_ = std::max(signalled_, done.number);
        // A frame that failed says nothing true about the GPU's load.
        if (done.error)
            qCWarning(Log::effects(), "%s GPU error: %s", name_.c_str(), done.error->c_str());
        else if (done.gpuMilliseconds)
            stats_->add(*done.gpuMilliseconds);
    }
    std::erase_if(kept_, [&](const auto& entry) { return entry.second <= signalled_; });
}

void EffectFrames::retireFrames(std::uint64_t upTo)
{
    std::erase_if(retiring_, [&](const auto& entry) { return entry.second <= upTo; });
}

} // namespace quillet
