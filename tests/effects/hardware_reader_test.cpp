/*
 * Checks how HardwareReader turns a machine's files into a HardwareProfile, without looking at the
 * real machine. Each test fills a directory of its own with small text files at the kernel's
 * paths, hands it over as MachineFiles, and compares the profile, model code or fan count that
 * comes back. The log is checked as well, because unknown models and fan counts that contradict
 * the table are reported there. A file that is not written stands for a machine that lacks it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "effects/hardware_reader.h"
#include "platform/fake/log_capture.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

// Unsigned 64-bit from the start: 16 * 2^30 is 2^34, which would not fit in 32 bits.
constexpr std::uint64_t kGiB = 1ull << 30;

// A small /proc and /sys of our own.
class MachineTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the running test, so that tests do not read each other's files.
        root = testing::throwawayHome() / "machine" / info->name();
        std::filesystem::create_directories(root);
    }
    void write(const std::string& machinePath, const std::string& text)
    {
        // The leading slash has to go, because appending an absolute path would replace root and
        // aim the write at the real /proc or /sys. machinePath must therefore begin with a slash.
        const auto path = root / machinePath.substr(1);
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text can be read
        // back at once. Binary mode keeps NULs and newlines as given, and an existing file is
        // replaced.
        std::ofstream(path, std::ios::binary) << text;
    }
    void machine(const std::string& vendor, const std::string& model, int fans, const std::string& cpuinfo,
        std::uint64_t kib)
    {
        // An empty vendor or model, or zero fans, leaves the file out altogether, which is not the
        // same as an empty file.
        if (!vendor.empty())
            write("/sys/class/dmi/id/sys_vendor", vendor + "\n");
        if (!model.empty())
            write("/sys/class/dmi/id/product_name", model + "\n");
        for (int i = 1; i <= fans; ++i)
            write("/sys/class/hwmon/hwmon1/fan" + std::to_string(i) + "_input", "1800\n");
        write("/proc/cpuinfo", cpuinfo);
        write("/proc/meminfo", "MemTotal:       " + std::to_string(kib) + " kB\nMemFree:  1000 kB\n");
    }
    HardwareProfile read() { return HardwareReader::read(MachineFiles(root)); }
    std::vector<QString> appLines() const { return capture.messages(QStringLiteral("app")); }

    std::filesystem::path root;
    LogCapture capture;
};

// Two processors with different model names: the tests expect the first name, so a reader that
// kept the last match would fail.
const char* kIntelCpu = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\n"
                        "processor\t: 1\nmodel name\t: Something Else\n";

TEST_F(MachineTree, AnOrdinaryPcIsReadAndItsModelSaidOnceAtInfo)
{
    // 16 * 1024 * 1024 kB is 16777216 kB; times 1024 that is 2^34 bytes, the 16 * kGiB expected
    // below.
    machine("QEMU", "Standard PC (i440FX + PIIX, 1996)", 2, kIntelCpu, 16 * 1024 * 1024);
    const HardwareProfile profile = read();
    EXPECT_EQ(profile.modelCode, "Standard PC (i440FX + PIIX, 1996)");
    EXPECT_EQ(profile.chipName, "Intel(R) Xeon(R) CPU @ 2.20GHz");
    EXPECT_EQ(profile.ramBytes, 16 * kGiB);
    EXPECT_EQ(profile.gpuFamilyLevel, 0);
    EXPECT_EQ(profile.fan, (FanVerdict {true, FanVerdict::Basis::readFromMachine, false}));
    EXPECT_EQ(profile.tier(), HardwareTier::roomy);

    EXPECT_TRUE(capture.contains(QStringLiteral("app"), QStringLiteral("quillet.direct-only:fan-probe")));
    EXPECT_TRUE(capture.contains(QStringLiteral("app"),
        QStringLiteral("Hardware: Standard PC (i440FX + PIIX, 1996), Intel(R) Xeon(R) CPU @ 2.20GHz, 16 GB, GPU "
                       "family not read, has a fan (read from the machine, model not in the table); tier roomy (a "
                       "fan and 16 GB of memory); the machine's own fan count: 2")));
    // Counted by hand, since capture.contains would also be satisfied by a line that was logged
    // twice.
    int unknownLines = 0;
    for (const CapturedLine& line : capture.lines())
        if (line.message.startsWith(QStringLiteral("Unknown Mac model"))) {
            ++unknownLines;
            EXPECT_EQ(line.type, QtInfoMsg);
            EXPECT_EQ(line.message,
                QStringLiteral("Unknown Mac model Standard PC (i440FX + PIIX, 1996): add it to FanRule's tables"));
        }
    EXPECT_EQ(unknownLines, 1);
}

TEST_F(MachineTree, NothingReadableFallsBackAndIsTakenAsTight)
{
    // Nothing was written, so root is an empty directory. With neither a model nor a fan count the
    // verdict is an assumed "no fan", and that makes the tier tight.
    const HardwareProfile profile = read();
    EXPECT_EQ(profile.modelCode, "unknown");
    EXPECT_EQ(profile.chipName, "unknown chip");
    EXPECT_EQ(profile.fan, (FanVerdict {false, FanVerdict::Basis::assumedUnknownModel, false}));
    EXPECT_EQ(profile.tier(), HardwareTier::tight);
    EXPECT_TRUE(capture.contains(QStringLiteral("app"), QStringLiteral("Unknown Mac model unknown: add it to FanRule's tables")));
    EXPECT_THAT(appLines(), ::testing::Contains(::testing::Property(&QString::toStdString,
                                ::testing::EndsWith("; the machine's own fan count: unreadable"))));
}

TEST_F(MachineTree, AMacMissingFromTheTablesIsAnError)
{
    // The vendor makes the difference here: the same "Unknown Mac model" text that came at
    // QtInfoMsg for the QEMU machine is expected at QtWarningMsg for an Apple one.
    machine("Apple Inc.", "Mac99,1", 0, "Hardware\t: Apple M9\n", 8 * 1024 * 1024);
    const HardwareProfile profile = read();
    EXPECT_EQ(profile.chipName, "Apple M9") << "ARM kernels name the chip under Hardware";
    bool sawError = false;
    for (const CapturedLine& line : capture.lines())
        if (line.message == QStringLiteral("Unknown Mac model Mac99,1: add it to FanRule's tables"))
            sawError = line.type == QtWarningMsg;
    EXPECT_TRUE(sawError);
}

TEST_F(MachineTree, AFanlessMacWithFansDisagreesWithTheTable)
{
    machine("Apple Inc.", "Mac14,2", 2, kIntelCpu, 24 * 1024 * 1024);
    const HardwareProfile profile = read();
    // The table wins over the two fans found: the verdict stays fanless with basis knownModel, and
    // the last field records the disagreement. The tier is tight in spite of 24 GB.
    EXPECT_EQ(profile.fan, (FanVerdict {false, FanVerdict::Basis::knownModel, true}));
    EXPECT_EQ(profile.tier(), HardwareTier::tight);
    bool sawError = false;
    for (const CapturedLine& line : capture.lines()) {
        EXPECT_FALSE(line.message.startsWith(QStringLiteral("Unknown Mac model")));
        if (line.message == QStringLiteral("The machine's fan count (2) disagrees with the table for Mac14,2"))
            sawError = line.type == QtWarningMsg;
    }
    EXPECT_TRUE(sawError);
}

TEST_F(MachineTree, KernelValuesAreCutAtNulAndTheirNewline)
{
    struct Case {
        std::string contents;
        std::optional<std::string> expected;
    };
    // Lengths are passed where a NUL is inside, or the string would end there: "Mac15,3" is 7
    // characters, the NUL 1 and "junk" 4, which makes 12. A file of NULs gives an empty code,
    // while an empty file or a lone newline gives none.
    const Case cases[] = {
        {"Mac15,3\n", "Mac15,3"},
        {std::string("Mac15,3\0junk", 12), "Mac15,3"},
        {std::string("\0\0", 2), ""},
        {"", std::nullopt},
        {"\n", std::nullopt},
    };
    for (const Case& c : cases) {
        write("/sys/class/dmi/id/product_name", c.contents);
        EXPECT_EQ(HardwareReader::modelCode(MachineFiles(root)), c.expected);
    }
    // The device tree names ARM machines that have no DMI table.
    std::filesystem::remove(root / "sys/class/dmi/id/product_name");
    // 28 characters and the closing NUL make 29; the NUL must not end up in the model code.
    write("/proc/device-tree/model", std::string("Apple MacBook Air (M1, 2020)\0", 29));
    EXPECT_EQ(HardwareReader::modelCode(MachineFiles(root)), "Apple MacBook Air (M1, 2020)");
}

TEST_F(MachineTree, FansAreTheHardwareMonitorsFanInputs)
{
    EXPECT_EQ(HardwareReader::fanCount(MachineFiles(root)), std::nullopt);
    write("/sys/class/hwmon/hwmon0/temp1_input", "40000\n");
    EXPECT_EQ(HardwareReader::fanCount(MachineFiles(root)), std::nullopt) << "no fan input is unreadable";
    // Fans are counted across hwmon directories, by their input files: a speed of 0 counts, the
    // label does not, so the answer is 2.
    write("/sys/class/hwmon/hwmon0/fan1_input", "0\n");
    write("/sys/class/hwmon/hwmon3/fan2_input", "2100\n");
    write("/sys/class/hwmon/hwmon3/fan2_label", "Exhaust\n");
    EXPECT_EQ(HardwareReader::fanCount(MachineFiles(root)), 2) << "a stopped fan still counts";
}

} // namespace
} // namespace quillet
