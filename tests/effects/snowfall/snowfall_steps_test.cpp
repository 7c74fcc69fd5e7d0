/*
 * Each test calls writeUniforms on SnowfallStage::Steps with a made-up frame, then reads the bytes
 * back from an upload device that lives in memory. The fixture owns the whole chain: the steps
 * write through the uploads into the device and leave the addresses in the argument table, which
 * the tests follow back to the bytes. Steps keeps its strain and thinning from one call to the
 * next, so the order and the times of the frames matter within a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "effects/effect_clock.h"
#include "effects/effect_uploads.h"
#include "effects/snowfall/snowfall_stage.h"
#include "platform/fake/log_capture.h"

// The snowfall's draw step without a GPU: what it uploads and binds, and
// how its own frames' load and the clock's strain thin the flakes.

namespace quillet {
namespace {

// Upload buffers in memory.
class MemoryDevice final : public EffectUploads::Device {
public:
    // Keyed by the names makeBuffer gives out, which start at 1. Entries are not removed, so
    // size() + 1 is always a fresh name and bytes stay readable after a release.
    std::map<unsigned, std::vector<unsigned char>> buffers;
    std::optional<unsigned> makeBuffer(std::size_t length) override
    {
        const unsigned name = unsigned(buffers.size() + 1);
        buffers[name].resize(length);
        return name;
    }
    void write(unsigned buffer, std::size_t offset, const void* bytes, std::size_t count) override
    {
        std::memcpy(buffers[buffer].data() + offset, bytes, count);
    }
    void release(unsigned, std::size_t) override {}

    // Copies raw bytes, so T must be trivially copyable and no larger than what was written at the
    // address. An unknown buffer name throws from at() instead of creating an empty buffer.
    template <class T>
    T read(const EffectUploads::Address& address) const
    {
        T value {};
        std::memcpy(&value, buffers.at(address.buffer).data() + address.offset, sizeof value);
        return value;
    }
};

// The order of the members matters: the uploads are built from the device, the frame points at the
// uploads, and the steps point at the clock. Each is declared after what it uses, and so is
// destroyed before it.
struct StepsTest : ::testing::Test {
    std::shared_ptr<MemoryDevice> device = std::make_shared<MemoryDevice>();
    EffectUploads uploads {device};
    EffectFrame begun {&uploads, 1};
    EffectArgumentTable table;
    EffectClock clock {WallDate {0}};
    SnowfallStage::Steps steps;
    LogCapture log;

    StepsTest()
    {
        steps.thins = true;
        steps.clock = &clock;
    }

    void frame(double time, FrameLoad load = {})
    {
        ShaderFrame f;
        f.time = time;
        f.size = QSize(1152, 648);
        f.pixelsPerPoint = 0.6;
        f.load = load;
        // The frame object and the table are the same for all calls, so after several frames the
        // table holds the addresses of the latest one.
        uploads.restart();
        steps.writeUniforms(f, begun, table);
    }
};

TEST_F(StepsTest, UploadsTheRecordAndTheTurnsAndKeepsTheRecord)
{
    frame(12.5);
    ASSERT_TRUE(table.buffers[0]);
    ASSERT_TRUE(table.buffers[2]);
    // 12 rows of 4 floats of 4 bytes make 192 bytes.
    EXPECT_EQ(table.buffers[0]->length, 192u);
    EXPECT_EQ(table.buffers[2]->length, 68u * 4);
    const auto rows = device->read<std::array<SnowfallUniforms::Row, 12>>(*table.buffers[0]);
    EXPECT_EQ(rows[0], (SnowfallUniforms::Row {1152, 648, 1, 0.6f}));
    EXPECT_FLOAT_EQ(rows[6][0], 12.5f);
    ASSERT_TRUE(steps.lastUniforms);
    EXPECT_EQ(steps.lastUniforms->rows, rows);
    const auto turns = device->read<std::array<float, 4>>(*table.buffers[2]);
    EXPECT_EQ(turns, (std::array<float, 4> {0, 0, 0, 0})) << "no turns: only (0, 0)";
}

TEST_F(StepsTest, ItsOwnSlowFramesThinTheFlakesWithAMarginBeforeTheyCount)
{
    struct Row {
        double time;
        FrameLoad load;
        MacStrain own;
    };
    // The rows build on each other. From calm, a first number of 0.61 turns the strain heavy but
    // 0.5 does not; once heavy it holds at 0.41 and ends at 0.39. The second number alone is
    // enough at 0.09, yet not at 0.05.
    const Row rows[] = {
        {1, {0, 0}, MacStrain::none},
        {2, {0.61, 0}, MacStrain::heavy},
        {3, {0.45, 0.03}, MacStrain::heavy},
        {4, {0.41, 0}, MacStrain::heavy},
        {5, {0.39, 0.01}, MacStrain::none},
        {6, {0.5, 0.05}, MacStrain::none},
        {7, {0, 0.09}, MacStrain::heavy},
    };
    for (const Row& row : rows) {
        frame(row.time, row.load);
        EXPECT_EQ(steps.ownStrain, row.own) << row.time;
    }
    // A change in mid-show adds two points: the old share 1 at 2 s, where it begins, and the new
    // share 0.5 at 5 s. Strain that is there on the first frame adds one, as in the next test.
    EXPECT_EQ(steps.thinning.turns,
        (std::vector<SnowfallThinning::Turn> {{2, 1}, {5, 0.5}})) << "down at once; not yet back after calm";
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        std::vector<QString> {
            QStringLiteral("Snowfall: 50 % of its flakes come in from 2 s on (its own frames' strain: heavy)")});
    const auto turns = device->read<std::array<float, 6>>(*table.buffers[2]);
    // The first pair carries the number of turns, 2, and a zero; then come time and share of each
    // turn.
    EXPECT_EQ(turns, (std::array<float, 6> {2, 0, 2, 1, 5, 0.5f}));
}

TEST_F(StepsTest, TheClocksStrainCountsAndTheGreaterOneWins)
{
    MacStrain strain = MacStrain::some;
    clock.setStrain([&] { return strain; });
    frame(10);
    EXPECT_EQ(steps.thinning.turns, (std::vector<SnowfallThinning::Turn> {{10, 0.75}}));
    // The clock still says some, worth 0.75, but a load of 0.9 makes the frames' own strain heavy,
    // and 0.5 wins.
    frame(11, {0.9, 0});
    EXPECT_EQ(steps.thinning.latestShare(), 0.5);
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        (std::vector<QString> {
            QStringLiteral("Snowfall: 75 % of its flakes come in from 10 s on (its own frames' strain: none)"),
            QStringLiteral("Snowfall: 50 % of its flakes come in from 11 s on (its own frames' strain: heavy)")}));
}

TEST_F(StepsTest, NoThinningOffTheDirectorsNumbers)
{
    // Both sources report heavy strain here, so only this flag can be what holds the thinning
    // back.
    steps.thins = false;
    clock.setStrain([] { return MacStrain::heavy; });
    frame(10, {0.9, 0.5});
    EXPECT_TRUE(steps.thinning.turns.empty());
    EXPECT_TRUE(log.messages(QStringLiteral("effects")).empty());
    ASSERT_TRUE(table.buffers[2]) << "the turns are bound all the same";
}

} // namespace
} // namespace quillet
