/*
 * Checks the bookkeeping behind drawing effect frames without a GPU: frame times, upload memory,
 * the limit on frames in flight, mip level counts and the wording of shader errors. A fake device
 * keeps buffers in memory, and a fake queue reports a frame as finished only when a test puts it
 * in the shared state. `EffectFrames` numbers the frames, gives each an upload slot and picks up
 * finished ones as the next frame begins or on `poll()`. Until a frame is picked up, its slot and
 * the objects it uses stay taken.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>

#include "effects/effect_frame_stats.h"
#include "effects/effect_frames.h"
#include "effects/effect_gpu.h"
#include "effects/effect_uploads.h"
#include "effects/shader_build_error.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/recording_signposter.h"

namespace quillet {
namespace {

// Buffers in memory; refuses on request.
class FakeDevice final : public EffectUploads::Device {
public:
    bool refuse = false;
    // Keyed by handle. Released buffers stay in the map, so a release shows up only in `released`.
    std::map<unsigned, std::vector<unsigned char>> buffers;
    std::vector<unsigned> released;

    std::optional<unsigned> makeBuffer(std::size_t length) override
    {
        if (refuse)
            return std::nullopt;
        // Counting up before use makes the first handle 1, which the release check further down
        // relies on. A refused request uses up no handle.
        buffers[++next_] = std::vector<unsigned char>(length);
        return next_;
    }
    void write(unsigned buffer, std::size_t offset, const void* bytes, std::size_t count) override
    {
        auto& b = buffers.at(buffer);
        // A failed `ASSERT_LE` returns from `write`, so an upload past the end fails the test
        // without the copy running over the vector. An unknown handle throws from `at` before
        // that.
        ASSERT_LE(offset + count, b.size());
        std::memcpy(b.data() + offset, bytes, count);
    }
    void release(unsigned buffer, std::size_t) override { released.push_back(buffer); }

private:
    unsigned next_ = 0;
};

// Frames finish only when the test says so.
class FakeQueue final : public EffectFrames::Queue {
public:
    // Kept apart from the queue because `EffectFrames` owns the queue; through the shared state a
    // test can still feed in finished frames and read what was begun and committed.
    struct State {
        std::vector<std::uint64_t> begun, committed;
        std::deque<Finished> finished;
    };
    explicit FakeQueue(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void begin(std::uint64_t number) override { state_->begun.push_back(number); }
    void commit(std::uint64_t number) override { state_->committed.push_back(number); }
    // Hands out each finished frame once and empties the list, so a later call does not report it
    // again.
    std::vector<Finished> collect() override
    {
        std::vector<Finished> out(state_->finished.begin(), state_->finished.end());
        state_->finished.clear();
        return out;
    }

private:
    std::shared_ptr<State> state_;
};

TEST(EffectFrameStats, CountsOnlyPlausibleTimesAndSmoothsTheRecentOne)
{
    EffectFrameStats stats;
    // Times count only above 0 and below 1000, both ends excluded. These four leave the stats
    // untouched, while 999.9 below is accepted.
    for (double t : {0.0, -1.0, 1000.0, 5000.0})
        stats.add(t);
    EXPECT_EQ(stats, EffectFrameStats {});

    stats.add(999.9);
    EXPECT_EQ(stats.frames, 1);
    EXPECT_DOUBLE_EQ(stats.recent, 999.9) << "the first time is taken as it is";
    stats.add(30);
    EXPECT_EQ(stats.frames, 2);
    EXPECT_DOUBLE_EQ(stats.total, 1029.9);
    EXPECT_DOUBLE_EQ(stats.worst, 999.9);
    // Each later time moves `recent` a thirtieth of the way towards itself: 999.9 - 969.9 / 30 =
    // 967.57. One slow frame therefore fades slowly, while `worst` keeps it.
    EXPECT_DOUBLE_EQ(stats.recent, 999.9 + (30 - 999.9) / 30);
}

TEST(EffectUploads, AlignsEveryUploadAndGrowsOnlyWhenAFrameNeedsMore)
{
    auto device = std::make_shared<FakeDevice>();
    EffectUploads uploads(device);
    const std::array<std::uint32_t, 5> twenty {1, 2, 3, 4, 5};
    const auto a = uploads.upload(std::span<const std::uint32_t>(twenty));
    const auto b = uploads.upload(std::span<const std::uint32_t>(twenty));
    const auto c = uploads.upload(nullptr, 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->offset, 0u);
    // Offsets are rounded up to 256: the first 20 bytes end at 20, so the second upload starts at
    // 256, ends at 276, and the third starts at 512.
    EXPECT_EQ(b->offset, 256u);
    EXPECT_EQ(c->offset, 512u);
    EXPECT_EQ(a->length, 20u);
    EXPECT_EQ(c->length, 16u) << "an empty upload still takes the smallest size";
    EXPECT_EQ(std::memcmp(device->buffers.at(a->buffer).data() + 256, twenty.data(), 20), 0);
    EXPECT_EQ(uploads.buffers().size(), 1u);
    EXPECT_EQ(uploads.buffers()[0].length, 65536u);

    // A large upload gets a buffer of exactly its size; what follows does not fit it.
    std::vector<unsigned char> big(70000, 7);
    const auto large = uploads.upload(big.data(), big.size());
    ASSERT_TRUE(large);
    EXPECT_EQ(uploads.buffers().size(), 2u);
    EXPECT_EQ(uploads.buffers()[1].length, 70000u);
    EXPECT_EQ(large->offset, 0u);
    // The 70000-byte buffer is full, so even 8 bytes need a third one. That has the usual 65536
    // bytes again, as only an upload larger than this gets a size of its own.
    const auto after = uploads.uploadOne(std::uint64_t(9));
    ASSERT_TRUE(after);
    EXPECT_EQ(uploads.buffers().size(), 3u);
    EXPECT_EQ(uploads.buffers()[2].length, 65536u);

    // The next frame of the slot fills the same buffers from the start.
    uploads.restart();
    const auto again = uploads.upload(std::span<const std::uint32_t>(twenty));
    EXPECT_EQ(again, (EffectUploads::Address {a->buffer, 0, 20}));
    EXPECT_EQ(uploads.buffers().size(), 3u);
}

// Both refused uploads return nothing, but only the first is logged, so a shortage does not fill
// the log frame after frame. The destructor at the end of the inner scope releases buffer 1, the
// only one made.
TEST(EffectUploads, SaysOnceThatThereIsNoMemoryAndGivesTheBuffersBack)
{
    auto device = std::make_shared<FakeDevice>();
    LogCapture log;
    {
        EffectUploads uploads(device);
        ASSERT_TRUE(uploads.upload(nullptr, 0));
        device->refuse = true;
        std::vector<unsigned char> big(70000);
        EXPECT_FALSE(uploads.upload(big.data(), big.size()));
        EXPECT_FALSE(uploads.upload(big.data(), big.size()));
        EXPECT_EQ(log.messages("effects"),
            std::vector<QString> {QStringLiteral("No memory for a frame's upload buffer (70000 bytes)")});
    }
    EXPECT_EQ(device->released, std::vector<unsigned> {1});
}

// The larger of the driver's alignment and 256 applies: 512 moves the second upload to 512, while
// 64 still leaves it at 256.
TEST(EffectUploads, UsesTheDriversAlignmentWhenItAsksForMore)
{
    EffectUploads uploads(std::make_shared<FakeDevice>(), 512);
    uploads.upload(nullptr, 0);
    EXPECT_EQ(uploads.upload(nullptr, 0)->offset, 512u);
    EffectUploads ours(std::make_shared<FakeDevice>(), 64);
    ours.upload(nullptr, 0);
    EXPECT_EQ(ours.upload(nullptr, 0)->offset, 256u);
}

class FramesFixture : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSignposter> marks = std::make_shared<RecordingSignposter>();
    std::shared_ptr<FakeQueue::State> queue = std::make_shared<FakeQueue::State>();
    std::unique_ptr<EffectFrames> frames;

    void SetUp() override
    {
        Log::setSignposter(marks);
        frames = std::make_unique<EffectFrames>(
            "Snowfall", std::make_unique<FakeQueue>(queue), std::make_shared<FakeDevice>());
    }
    void TearDown() override
    {
        // The signposter is global, so it must be taken out after each test. The frames go first,
        // while the signposter they mark to is still set.
        frames.reset();
        Log::setSignposter(nullptr);
    }

    // Only queues the result. `EffectFrames` learns of it at the next `beginFrame()` or `poll()`.
    void finish(std::uint64_t number, std::optional<double> ms = 2.0, std::optional<std::string> error = {})
    {
        queue->finished.push_back({number, ms, std::move(error)});
    }
    std::vector<std::string> markNames() const
    {
        std::vector<std::string> out;
        for (const auto& m : marks->marks())
            out.push_back(std::string(m.kind == RecordingSignposter::Mark::Kind::begin ? "begin "
                              : m.kind == RecordingSignposter::Mark::Kind::end       ? "end "
                                                                                     : "event ")
                + m.name);
        return out;
    }
};

TEST_F(FramesFixture, RefusesAFourthFrameWhileThreeAreOnTheGPU)
{
    for (std::uint64_t n = 1; n <= 3; ++n) {
        const auto frame = frames->beginFrame();
        ASSERT_TRUE(frame) << "the first three are never skipped";
        EXPECT_EQ(frame->number, n);
        frames->commit(frame->number);
    }
    EXPECT_FALSE(frames->beginFrame());
    EXPECT_FALSE(frames->beginFrame());
    EXPECT_EQ(frames->number(), 3u) << "a skipped frame takes no number";
    EXPECT_EQ(frames->skipped(), 2);
    EXPECT_EQ(queue->begun.size(), 3u);

    finish(1);
    // No `poll()` is needed: `beginFrame()` collects finished frames before it checks the limit,
    // so the place of frame 1 is free at once.
    const auto fourth = frames->beginFrame();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->number, 4u);
    EXPECT_EQ(fourth->uploads, &frames->uploads(1)) << "slot 4 mod 3, the one frame 1 used";
    frames->commit(4);
    EXPECT_FALSE(frames->beginFrame()) << "2, 3 and 4 are on the GPU";
    EXPECT_EQ(frames->signalled(), 1u);
}

// A skip moves the share a thirtieth of the way to 1, a begun frame a thirtieth of the way to 0.
// Traced from zero: 0.0333, then 0.0656 after the second skip, then 0.0634 once a frame begins.
TEST_F(FramesFixture, MovesTheSkippedShareByAThirtiethEachFrame)
{
    for (int n = 0; n < 3; ++n)
        frames->commit(frames->beginFrame()->number);
    ASSERT_FALSE(frames->beginFrame());
    EXPECT_DOUBLE_EQ(frames->recentlySkipped(), 1.0 / 30);
    ASSERT_FALSE(frames->beginFrame());
    const double twice = 1.0 / 30 + (1 - 1.0 / 30) / 30;
    EXPECT_DOUBLE_EQ(frames->recentlySkipped(), twice);
    finish(1);
    ASSERT_TRUE(frames->beginFrame());
    EXPECT_DOUBLE_EQ(frames->recentlySkipped(), twice - twice / 30);
}

TEST_F(FramesFixture, MarksEncodingAndSkipsAndEndsAnIntervalLeftOpen)
{
    frames->commit(frames->beginFrame()->number);
    frames->beginFrame(); // never committed
    // Beginning this frame closes the interval the uncommitted one left open, so begins and ends
    // stay paired. The uncommitted frame still holds its place among the three, which is why the
    // next `beginFrame()` is a skip.
    frames->commit(frames->beginFrame()->number);
    frames->beginFrame();
    EXPECT_EQ(markNames(), (std::vector<std::string> {"begin Frame encode", "end Frame encode",
                               "begin Frame encode", "end Frame encode", "begin Frame encode", "end Frame encode",
                               "event Frame skipped"}));
    for (const auto& m : marks->marks())
        EXPECT_EQ(m.message, "Snowfall");
}

// A failed frame and one without a time add nothing to the stats, but both count as finished.
// Otherwise their slots would stay taken and drawing would come to a halt.
TEST_F(FramesFixture, CountsTheTimesOfFinishedFramesButNotOfFailedOnes)
{
    LogCapture log;
    for (int n = 0; n < 3; ++n)
        frames->commit(frames->beginFrame()->number);
    finish(1, 4.0);
    finish(2, 6.0, std::string("invalid operation"));
    finish(3, std::nullopt);
    frames->poll();
    const EffectFrameStats stats = frames->stats()->read();
    EXPECT_EQ(stats.frames, 1);
    EXPECT_DOUBLE_EQ(stats.total, 4.0);
    EXPECT_EQ(frames->signalled(), 3u);
    EXPECT_EQ(log.messages("effects"), std::vector<QString> {QStringLiteral("Snowfall GPU error: invalid operation")});
}

// Two ways to keep an object alive: handed to `commit`, or given to `retireLater` while the frame
// is open. Once the test drops its own references, the frames hold the last ones, and the weak
// pointers show when they let go.
TEST_F(FramesFixture, HoldsWhatAFrameUsesUntilTheGPUHasFinishedIt)
{
    auto kept = std::make_shared<int>(1);
    auto old = std::make_shared<int>(2);
    const auto frame = frames->beginFrame();
    frames->retireLater(old);
    frames->commit(frame->number, kept);
    std::weak_ptr<int> keptSeen = kept, oldSeen = old;
    kept.reset();
    old.reset();
    frames->commit(frames->beginFrame()->number);
    EXPECT_FALSE(keptSeen.expired());
    EXPECT_FALSE(oldSeen.expired());
    finish(1);
    // Finishing frame 1 only queues the news; this call collects it and releases both objects.
    // Committing the second frame above released neither.
    frames->beginFrame();
    EXPECT_TRUE(keptSeen.expired());
    EXPECT_TRUE(oldSeen.expired());
}

TEST(EffectGPUMipLevels, CountsLevelsDownToOnePixel)
{
    struct Row {
        int w, h, d, levels;
    };
    // The largest of the three sizes decides, halved and rounded down until it is 1: a depth of 17
    // gives 17, 8, 4, 2, 1, so five levels. Sizes of zero still give one level.
    for (const Row& r : {Row {1, 1, 1, 1}, Row {1024, 512, 1, 11}, Row {1000, 1, 1, 10}, Row {0, 0, 0, 1},
             Row {2, 1, 1, 2}, Row {3, 5, 17, 5}}) {
        SCOPED_TRACE(r.w);
        EXPECT_EQ(EffectGPU::mipLevelCount(r.w, r.h, r.d), r.levels);
    }
}

TEST(ShaderBuildError, DescribesEachFailureShortlyAndInLowerCase)
{
    using Kind = ShaderBuildError::Kind;
    EXPECT_EQ((ShaderBuildError {Kind::missingFunction, "fogMarch", {}}).describe(),
        "the shader library has no function fogMarch");
    EXPECT_EQ((ShaderBuildError {Kind::compileFailed, "snowfallFragment", "0:3(1): error: syntax error"}).describe(),
        "snowfallFragment did not compile: 0:3(1): error: syntax error");
    // A link failure concerns the whole program, so the text leaves out the function name even
    // when one is set.
    EXPECT_EQ((ShaderBuildError {Kind::linkFailed, "x", {}}).describe(), "the program did not link");
    EXPECT_EQ((ShaderBuildError {Kind::wrongStage, "effectVertex", {}}).describe(),
        "effectVertex is not a function of that stage");
}

} // namespace
} // namespace quillet
