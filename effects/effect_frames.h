// The frames in flight of one drawing surface: at most three on the GPU, a
// frame refused rather than waited for, one upload set per frame slot, and
// the GPU time of every finished frame. Main thread only; the frame
// statistics are shared under their lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effects/effect_argument_table.h"
#include "effects/effect_frame_stats.h"
#include "effects/effect_uploads.h"

namespace quillet {


// A begun frame: its number and its slot's uploads.
struct EffectFrame {
    EffectUploads* uploads = nullptr;
    std::uint64_t number = 0;
};

class EffectFrames {
public:
    static constexpr std::uint64_t inFlight = 3;
    static constexpr double smoothing = 1.0 / 30;

    // The GPU side: marks where a frame's commands begin and end and tells
    // which frames the GPU has finished (GL: a timer query and a fence per
    // frame; tests: a fake).
    class Queue {
    public:
        struct Finished {
            std::uint64_t number = 0;
            std::optional<double> gpuMilliseconds; // none when the GPU did not say
            std::optional<std::string> error;
        };
        virtual ~Queue() = default;
        virtual void begin(std::uint64_t number) = 0;
        virtual void commit(std::uint64_t number) = 0;
        // Frames finished since the last ask, oldest first; frames finish in order.
        virtual std::vector<Finished> collect() = 0;
    };

    EffectFrames(std::string name, std::unique_ptr<Queue> queue, std::shared_ptr<EffectUploads::Device> device,
        std::size_t uploadAlignment = EffectUploads::alignment);
    ~EffectFrames();
    EffectFrames(const EffectFrames&) = delete;
    EffectFrames& operator=(const EffectFrames&) = delete;

    // None when three frames are still on the GPU: draw nothing this time.
    std::optional<EffectFrame> beginFrame();
    // Every begun frame is committed once, also when encoding failed. `keep`
    // stays alive until the GPU has finished the frame.
    void commit(std::uint64_t number, std::shared_ptr<const void> keep = {});
    // The owner replaced something while encoding the current frame; the old
    // one is held until the GPU has finished this frame.
    void retireLater(std::shared_ptr<const void> old);

    const std::string& name() const { return name_; }
    EffectArgumentTable& table() { return table_; }
    const std::shared_ptr<EffectFrameStatsBox>& stats() const { return stats_; }
    std::uint64_t number() const { return number_; }
    // The number of the last frame the GPU finished.
    std::uint64_t signalled() const { return signalled_; }
    int skipped() const { return skipped_; }
    double recentlySkipped() const { return recentlySkipped_; }
    const EffectUploads& uploads(std::size_t slot) const { return uploads_[slot]; }
    std::size_t heldCount() const { return retiring_.size() + kept_.size(); }

    // Takes in what the GPU has finished so far (beginFrame does it too).
    void poll() { collectFinished(); }

private:
    void collectFinished();
    void retireFrames(std::uint64_t upTo);

    std::string name_;
    std::unique_ptr<Queue> queue_;
    EffectArgumentTable table_;
    std::vector<EffectUploads> uploads_; // one per slot
    std::shared_ptr<EffectFrameStatsBox> stats_ = std::make_shared<EffectFrameStatsBox>();
    std::vector<std::pair<std::shared_ptr<const void>, std::uint64_t>> retiring_;
    std::vector<std::pair<std::shared_ptr<const void>, std::uint64_t>> kept_;
    std::uint64_t number_ = 0;
    std::uint64_t signalled_ = 0;
    int skipped_ = 0;
    double recentlySkipped_ = 0;
    bool encoding_ = false;
    std::uint64_t signpostID_;
};

} // namespace quillet
