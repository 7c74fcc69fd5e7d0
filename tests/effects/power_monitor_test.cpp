/*
 * Runs PowerMonitor and LoadMonitor over an invented machine: a directory tree in place of /proc
 * and /sys, fake power sources, and a clock that is a plain number. A test rewrites a file or
 * switches a source, moves the clock on, and asks again. Readings are tied to that clock, so a
 * file that changed goes unnoticed until enough time has passed. The answers, the change signals,
 * the log lines and the signposts are all compared. LoadMonitor is built on top of a PowerMonitor,
 * and its strain combines heat and power mode with memory pressure and processor share. Two suites
 * at the end use the machine the tests run on and the bare parsing functions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "effects/load_monitor.h"
#include "effects/power_monitor.h"
#include "platform/fake/fake_power_sources.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/recording_signposter.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

const QString kEffects = QStringLiteral("effects");

// Common ground for both monitors' tests: the file tree, the clock, the fakes and the captured
// log. Its SetUp describes a cool laptop on its adapter, so a test writes just what differs from
// that.
class Machine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite name is part of the path because two suites share this fixture and could use
        // the same test name.
        root = testing::throwawayHome() / "machine" / info->test_suite_name() / info->name();
        std::filesystem::create_directories(root);
        Log::setSignposter(signposts);
        // A CPU zone well below its trip points, and a laptop on its adapter.
        zone(0, 45'000);
        // Temperatures are in thousandths of a degree Celsius: passive at 85, hot at 95, critical
        // at 105, with the zone itself at 45.
        write("/sys/class/thermal/thermal_zone0/trip_point_0_type", "passive\n");
        write("/sys/class/thermal/thermal_zone0/trip_point_0_temp", "85000\n");
        write("/sys/class/thermal/thermal_zone0/trip_point_1_type", "hot\n");
        write("/sys/class/thermal/thermal_zone0/trip_point_1_temp", "95000\n");
        write("/sys/class/thermal/thermal_zone0/trip_point_2_type", "critical\n");
        write("/sys/class/thermal/thermal_zone0/trip_point_2_temp", "105000\n");
        write("/sys/class/thermal/cooling_device0/type", "Processor\n");
        sources->lowPower = false;
        sources->battery = false;
    }
    // The signposter is global to Log, so it is taken away again, or later tests would go on
    // marking into this one's recorder.
    void TearDown() override { Log::setSignposter(nullptr); }

    void write(const std::string& machinePath, const std::string& text)
    {
        // Without its leading slash the path lands below root; an absolute one would replace root.
        const auto path = root / machinePath.substr(1);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void zone(int n, long milli)
    {
        write("/sys/class/thermal/thermal_zone" + std::to_string(n) + "/temp", std::to_string(milli) + "\n");
    }
    // Without sources the monitor gets a null pointer and has to read the power state from the
    // tree. The clock is a lambda over this fixture's `uptime`, so a test advances time by adding
    // to it, without waiting, and the monitor must not outlive the fixture.
    std::unique_ptr<PowerMonitor> makePower(bool withSources = true)
    {
        return std::make_unique<PowerMonitor>(
            PowerMonitor::Readers {withSources ? sources : nullptr, MachineFiles(root), [this] { return uptime; }});
    }
    std::vector<RecordingSignposter::Mark> marksNamed(const std::string& name) const
    {
        std::vector<RecordingSignposter::Mark> found;
        for (const auto& mark : signposts->marks())
            if (mark.name == name)
                found.push_back(mark);
        return found;
    }

    std::filesystem::path root;
    double uptime = 1000;
    std::shared_ptr<FakePowerSources> sources = std::make_shared<FakePowerSources>();
    std::shared_ptr<RecordingSignposter> signposts = std::make_shared<RecordingSignposter>();
    LogCapture capture;
};

using PowerMonitorTest = Machine;

TEST_F(PowerMonitorTest, LogsTheConditionsAtLaunch)
{
    auto power = makePower();
    EXPECT_EQ(power->lastConditions(), (PowerConditions {HeatState::nominal, false, false}));
    // The whole list is compared, so an extra line would fail as well.
    EXPECT_EQ(capture.messages(kEffects),
        std::vector<QString> {QStringLiteral("Power conditions at launch: heat nominal, Low Power Mode off, on AC power")});
}

TEST_F(PowerMonitorTest, AWarmingZoneIsNoticedWhenConditionsAreAskedForAtMostEvery2s)
{
    auto power = makePower();
    int changed = 0;
    QObject::connect(power.get(), &PowerMonitor::changed, [&] { ++changed; });
    // Drops the launch line, so that what follows is compared with the change alone.
    capture.clear();

    zone(0, 88'000); // past the passive trip
    // 1.9 s after the reading at launch the old answer still stands; the next 0.1 s completes the
    // 2 s. 88 degrees is past the passive trip at 85 and short of the hot one at 95, which makes
    // the heat serious.
    uptime += 1.9;
    EXPECT_EQ(power->conditions().heat, HeatState::nominal) << "read less than 2 s ago";
    uptime += 0.1;
    EXPECT_EQ(power->conditions().heat, HeatState::serious);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(capture.messages(kEffects),
        std::vector<QString> {QStringLiteral("heat state changed: heat nominal, Low Power Mode off, on AC power -> "
                                             "heat serious, Low Power Mode off, on AC power")});
    const auto marks = marksNamed("Power conditions changed");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].message, "heat serious, Low Power Mode off, on AC power");

    // Nothing new: nothing said.
    uptime += 5;
    power->conditions();
    // A refresh with a reason is silent too when the conditions are the same as before.
    power->refresh("heat state changed");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(capture.messages(kEffects).size(), 1u);
}

TEST_F(PowerMonitorTest, UnpluggingIsAChangeOfItsOwn)
{
    auto power = makePower();
    int changed = 0;
    QObject::connect(power.get(), &PowerMonitor::changed, [&] { ++changed; });
    capture.clear();

    // The source reports the switch itself, so lastConditions has it at once, with no time passing
    // and no request for conditions.
    sources->switchBattery(true);
    EXPECT_EQ(power->lastConditions(), (PowerConditions {HeatState::nominal, false, true}));
    sources->switchBattery(true); // the same source again
    sources->switchBattery(false);
    // Three switches but two changes, as the repeated one leaves the conditions equal.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(capture.messages(kEffects),
        (std::vector<QString> {
            QStringLiteral("power source changed: heat nominal, Low Power Mode off, on AC power -> "
                           "heat nominal, Low Power Mode off, on battery"),
            QStringLiteral("power source changed: heat nominal, Low Power Mode off, on battery -> "
                           "heat nominal, Low Power Mode off, on AC power"),
        }));
    EXPECT_EQ(marksNamed("Power conditions changed").size(), 2u);
}

TEST_F(PowerMonitorTest, WithoutPowerServicesUnpluggingIsReadWithTheHeat)
{
    const std::string supply = "/sys/class/power_supply/";
    write(supply + "AC/type", "Mains\n");
    write(supply + "AC/online", "1\n");
    write(supply + "BAT0/type", "Battery\n");
    write(supply + "BAT0/status", "Charging\n");
    // With no source to report a switch, the supply files are read along with the heat and fall
    // under the same 2 s limit.
    auto power = makePower(false);
    ASSERT_EQ(power->lastConditions().onBattery, false);
    capture.clear();

    write(supply + "AC/online", "0\n");
    write(supply + "BAT0/status", "Discharging\n");
    uptime += 1;
    EXPECT_EQ(power->conditions().onBattery, false) << "read less than 2 s ago";
    uptime += 1;
    EXPECT_EQ(power->conditions().onBattery, true);
    EXPECT_EQ(capture.messages(kEffects),
        std::vector<QString> {QStringLiteral("power source changed: heat nominal, Low Power Mode off, on AC power -> "
                                             "heat nominal, Low Power Mode off, on battery")});
}

TEST_F(PowerMonitorTest, NoteLogsAndSignpostsTheCurrentConditions)
{
    auto power = makePower();
    capture.clear();
    // The given text opens the log line, while the signpost has a fixed name and carries the
    // conditions alone.
    power->note("wildfire started");
    EXPECT_EQ(capture.messages(kEffects),
        std::vector<QString> {QStringLiteral("wildfire started: heat nominal, Low Power Mode off, on AC power")});
    const auto marks = marksNamed("Power conditions");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].message, "heat nominal, Low Power Mode off, on AC power");
}

TEST_F(PowerMonitorTest, WithoutPowerServicesSysIsRead)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        PowerConditions expected;
    };
    const std::string supply = "/sys/class/power_supply/";
    // Each case adds files to the cool machine from SetUp. No supply at all leaves the battery
    // question unanswered, not false. A full battery without an adapter entry counts as not on
    // battery. A zone whose temperature is no number makes the heat fair, although the other zone
    // is cool. Supplies with scope Device are passed over, whatever their status.
    const Case cases[] = {
        {{}, {HeatState::nominal, false, std::nullopt}},
        {{{supply + "AC/type", "Mains\n"}, {supply + "AC/online", "1\n"}, {supply + "BAT0/type", "Battery\n"},
             {supply + "BAT0/status", "Charging\n"}},
            {HeatState::nominal, false, false}},
        {{{supply + "AC/type", "Mains\n"}, {supply + "AC/online", "0\n"}, {supply + "BAT0/type", "Battery\n"},
             {supply + "BAT0/status", "Discharging\n"}},
            {HeatState::nominal, false, true}},
        {{{supply + "BAT0/type", "Battery\n"}, {supply + "BAT0/status", "Full\n"},
             {"/sys/firmware/acpi/platform_profile", "low-power\n"}},
            {HeatState::nominal, true, false}},
        {{{"/sys/firmware/acpi/platform_profile", "balanced\n"},
             {"/sys/class/thermal/thermal_zone1/temp", "not a number\n"}},
            {HeatState::fair, false, std::nullopt}},
        // A desktop whose only battery is in its wireless mouse.
        {{{supply + "hidpp_battery_0/type", "Battery\n"}, {supply + "hidpp_battery_0/scope", "Device\n"},
             {supply + "hidpp_battery_0/status", "Discharging\n"}},
            {HeatState::nominal, false, std::nullopt}},
        {{{supply + "BAT0/type", "Battery\n"}, {supply + "BAT0/scope", "System\n"},
             {supply + "BAT0/status", "Discharging\n"}, {supply + "hidpp_battery_0/type", "Battery\n"},
             {supply + "hidpp_battery_0/scope", "Device\n"}, {supply + "hidpp_battery_0/status", "Full\n"}},
            {HeatState::nominal, false, true}},
    };
    for (const Case& c : cases) {
        // Removes what the previous case wrote, or its supplies and profile would still be there
        // for the next one. Zone 0 stays, since the cases rely on it.
        std::filesystem::remove_all(root / "sys/class/power_supply");
        std::filesystem::remove_all(root / "sys/firmware");
        std::filesystem::remove_all(root / "sys/class/thermal/thermal_zone1");
        for (const auto& [path, text] : c.files)
            write(path, text);
        // A new monitor for each case: its launch reading is made from the files just written,
        // whatever the clock says.
        EXPECT_EQ(makePower(false)->lastConditions(), c.expected) << c.expected.description();
    }
}

TEST_F(PowerMonitorTest, AMachineWithoutThermalZonesIsNominal)
{
    // No zones at all is nominal, unlike a zone that exists but cannot be read, which is rated
    // fair.
    std::filesystem::remove_all(root / "sys/class/thermal");
    EXPECT_EQ(makePower()->lastConditions().heat, HeatState::nominal);
}

// The load monitor over the same tree.
class LoadMonitorTest : public Machine {
protected:
    void SetUp() override
    {
        // The base goes first: it creates the tree, the signposter and the power state that the
        // rest is built on.
        Machine::SetUp();
        // Both files exist before the LoadMonitor is made, so it starts from no pressure and zero
        // ticks.
        pressure(0, 0);
        stat(0, 0);
        power = makePower();
        load = std::make_unique<LoadMonitor>(*power, LoadMonitor::Readers {MachineFiles(root), [this] { return uptime; }, false});
        // Drops the power monitor's launch line, so tests see an empty log at first.
        capture.clear();
    }
    void pressure(double some, double full)
    {
        // The kernel's pressure format: "some" is the share of time in which at least one task was
        // stalled on memory, "full" that in which all non-idle tasks were. Only the ten-second
        // averages vary here.
        write("/proc/pressure/memory",
            "some avg10=" + std::to_string(some) + " avg60=0.00 avg300=0.00 total=1234\nfull avg10="
                + std::to_string(full) + " avg60=0.00 avg300=0.00 total=99\n");
    }
    // Total ticks so far, busy and idle, spread over the kernel's columns.
    void stat(unsigned long long busyTicks, unsigned long long idleTicks)
    {
        // The system share is what remains after the rounded-down parts, so the sum is exact: 70
        // busy ticks become 35, 17 and 18.
        const auto user = busyTicks / 2, nice = busyTicks / 4, system = busyTicks - user - nice;
        write("/proc/stat",
            "cpu  " + std::to_string(user) + " " + std::to_string(nice) + " " + std::to_string(system) + " "
                + std::to_string(idleTicks) + " 0 0 0 0 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 12345\n");
    }
    // Asks for the strain every 2 s for `seconds`, at `share` busy.
    MacStrain runFor(double seconds, double share)
    {
        // The end is included, so 6 seconds make four requests, at 0, 2, 4 and 6, and 0 seconds
        // make one. The clock moves on after each request, which lets the next call continue 2 s
        // later with no gap.
        MacStrain last = MacStrain::none;
        for (double t = 0; t <= seconds; t += 2) {
            // The kernel's counters are totals since boot, so each round adds 100 ticks to them,
            // divided by the share.
            busy += 100 * share;
            idle += 100 * (1 - share);
            stat((unsigned long long)busy, (unsigned long long)idle);
            last = load->strain();
            uptime += 2;
        }
        return last;
    }

    // Declared before `load`, which holds a reference to it: members are destroyed in reverse
    // order, so the power monitor outlives its user.
    std::unique_ptr<PowerMonitor> power;
    std::unique_ptr<LoadMonitor> load;
    double busy = 0;
    double idle = 0;
};

TEST_F(LoadMonitorTest, ProcessorShareRatesTheStrainOnceReadingsSpan8s)
{
    // Four readings span 6 s, too little for a share. The single request below is the fifth, 8 s
    // after the first: 280 busy ticks out of 400 since then are the 70 % in the log line.
    EXPECT_EQ(runFor(6, 0.7), MacStrain::none);
    EXPECT_TRUE(capture.messages(kEffects).empty()) << "the first none is not said";
    EXPECT_EQ(runFor(0, 0.7), MacStrain::some);
    EXPECT_EQ(capture.messages(kEffects),
        std::vector<QString> {QStringLiteral("The Mac's strain: some (heat nominal, Low Power Mode off, on AC power, "
                                             "memory normal, processor 70 %)")});
    EXPECT_EQ(runFor(20, 0.9), MacStrain::heavy);
    // One more line for the step to heavy; the share climbing on the way there is not logged by
    // itself.
    EXPECT_EQ(capture.messages(kEffects).size(), 2u);
}

TEST_F(LoadMonitorTest, RequestsFurtherThan4sApartNeverGiveAShare)
{
    // Idle ticks stay at 0, so a share taken here would be 100 % and the strain would not be none.
    // Each gap of 4.5 s starts the readings afresh instead, which leaves one of them.
    for (int i = 0; i < 6; ++i) {
        busy += 500;
        stat((unsigned long long)busy, 0);
        EXPECT_EQ(load->strain(), MacStrain::none);
        uptime += 4.5;
    }
    EXPECT_EQ(load->processor().readings.size(), 1u);
}

TEST_F(LoadMonitorTest, MemoryPressureLevels)
{
    struct Step {
        double some, full;
        MemoryPressure memory;
        MacStrain strain;
    };
    // The tick counts never change and the three requests span 4 s, so the processor has no share
    // yet and the memory alone decides the strain.
    const Step steps[] = {
        {25, 2, MemoryPressure::low, MacStrain::some},
        {40, 15, MemoryPressure::critical, MacStrain::heavy},
        {1, 0, MemoryPressure::normal, MacStrain::none},
    };
    for (const Step& s : steps) {
        pressure(s.some, s.full);
        // Moves past the time in which an earlier reading could be used again.
        uptime += 2;
        EXPECT_EQ(load->strain(), s.strain);
        EXPECT_EQ(load->memory(), s.memory);
    }
    const auto lines = capture.messages(kEffects);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QStringLiteral("Memory pressure: normal")), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QStringLiteral("Memory pressure: low")), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QStringLiteral("Memory pressure: critical")), 1);
    EXPECT_TRUE(capture.contains(kEffects,
        QStringLiteral("The Mac's strain: some (heat nominal, Low Power Mode off, on AC power, memory low, "
                       "processor not known yet)")));
}

TEST_F(LoadMonitorTest, WithTriggersTheLevelFollowsTheirEventsUntilAQuietSpell)
{
    pressure(50, 50); // the averages no longer count
    struct Step {
        double advance;
        std::optional<MemoryPressure> fired;
        MemoryPressure memory;
        MacStrain strain;
    };
    // The critical event comes at 2 s and the last low one at 4 s. The low event does not bring
    // the level down, as the stall before it is only 2 s old. At 6 s the critical event is 4 s
    // past and the level drops to low; at 8 s the low one is 4 s past too and it returns to
    // normal. The steps of 1.9 s stop just short of each limit.
    const Step steps[] = {
        {0, MemoryPressure::low, MemoryPressure::low, MacStrain::some},
        {2, MemoryPressure::critical, MemoryPressure::critical, MacStrain::heavy},
        {2, MemoryPressure::low, MemoryPressure::critical, MacStrain::heavy},
        {1.9, std::nullopt, MemoryPressure::critical, MacStrain::heavy},
        {0.1, std::nullopt, MemoryPressure::low, MacStrain::some}, // no full stall for 4 s
        {1.9, std::nullopt, MemoryPressure::low, MacStrain::some},
        {0.1, std::nullopt, MemoryPressure::normal, MacStrain::none},
    };
    for (const Step& s : steps) {
        uptime += s.advance;
        // The event is delivered before the strain is asked for, so it counts in the same step.
        if (s.fired)
            load->pressureTriggered(*s.fired);
        EXPECT_EQ(load->strain(), s.strain) << uptime;
        EXPECT_EQ(load->memory(), s.memory) << uptime;
    }
    std::vector<QString> memoryLines;
    for (const QString& line : capture.messages(kEffects))
        if (line.startsWith(QStringLiteral("Memory pressure: ")))
            memoryLines.push_back(line);
    // The repeated low event at 4 s adds no line: a line is written when the level changes, not
    // when an event arrives.
    EXPECT_EQ(memoryLines,
        (std::vector<QString> {QStringLiteral("Memory pressure: low"), QStringLiteral("Memory pressure: critical"),
            QStringLiteral("Memory pressure: low"), QStringLiteral("Memory pressure: normal")}));
}

TEST_F(LoadMonitorTest, LowPowerModeAndHeatRaiseTheStrain)
{
    sources->switchLowPowerMode(true);
    EXPECT_EQ(load->strain(), MacStrain::some);
    // 80 degrees is 5 below the passive trip and adds nothing to the strain that Low Power Mode
    // already gives; at 85, on the trip point itself, it becomes heavy.
    zone(0, 80'000);
    uptime += 2;
    EXPECT_EQ(load->strain(), MacStrain::some) << "fair heat";
    zone(0, 85'000);
    uptime += 2;
    EXPECT_EQ(load->strain(), MacStrain::heavy);
}

TEST(LoadMonitorOnThisMachine, ArmsTheKernelsPressureTriggerWhereItIsAllowed)
{
    // A pressure trigger is set up by writing to this file, so being able to read it is not
    // enough.
    if (::access("/proc/pressure/memory", W_OK) != 0)
        GTEST_SKIP() << "this kernel has no pressure file we may write";
    // Default construction, with no readers given, uses the machine the tests run on.
    PowerMonitor power;
    LoadMonitor load(power);
    // A writable file does not settle it, as the kernel can still turn the trigger down; that is a
    // reason to skip, not to fail.
    if (!load.hasPressureTrigger())
        GTEST_SKIP() << "this kernel refuses pressure triggers";
    EXPECT_EQ(load.memory(), MemoryPressure::normal);
    load.strain();
    EXPECT_EQ(load.processor().readings.size(), 1u) << "the machine's own /proc/stat";
}

TEST(LoadMonitorParsing, TicksFromTheFirstCpuLine)
{
    const auto ticks = LoadMonitor::ticksFrom("cpu  10 2 30 400 5 6 7 8 0 0\ncpu0 1 1 1 1 1 1 1 1 0 0\n");
    ASSERT_TRUE(ticks);
    // In the order user, system, idle, nice: system takes in the two interrupt columns, 30 + 6 + 7
    // = 43, and idle the wait for I/O, 400 + 5 = 405. The line below wraps: 4294967306 - 2^32 is
    // 10. It also shows that four columns are enough.
    EXPECT_EQ(*ticks, (ProcessorLoad::Ticks {10, 30 + 6 + 7, 405, 2})) << "steal is not our load";
    // Counters past 2^32 are kept modulo 2^32.
    EXPECT_EQ(LoadMonitor::ticksFrom("cpu  4294967306 0 0 0\n")->user, 10u);
    // A line for a single processor is not the total, and two columns are too few; both give no
    // ticks instead of partial ones.
    EXPECT_EQ(LoadMonitor::ticksFrom("cpu0 1 2 3 4\n"), std::nullopt);
    EXPECT_EQ(LoadMonitor::ticksFrom("cpu  1 2\n"), std::nullopt);
    // 62.5 is rounded up to 63.
    EXPECT_EQ(LoadMonitor::processorText(0.625), "63 %");
    EXPECT_EQ(LoadMonitor::processorText(std::nullopt), "not known yet");
    EXPECT_EQ(LoadMonitor::pressureFrom("garbage"), std::nullopt);
}

} // namespace
} // namespace quillet
