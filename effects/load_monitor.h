// Rates the machine's overall strain from the power conditions, memory
// pressure and the processor load. Processor ticks come from /proc/stat and
// are read only when the strain is asked for. Memory pressure comes from the
// kernel's pressure stall information: two triggers on /proc/pressure/memory
// (some tasks stalled: low; every task stalled: critical) wake us where the
// kernel allows them, and a quiet spell without events brings it back to
// normal; elsewhere its averages are read when the strain is asked for, at
// most every 2 s.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/power_conditions.h"
#include "core/processor_load.h"
#include "platform/machine_files.h"

class QSocketNotifier;

namespace quillet {

class PowerMonitor;

class LoadMonitor : public QObject {
    Q_OBJECT

public:
    // Pressure shares (the last 10 s average, percent) from which memory
    // counts as low, and critical when every task stalled.
    static constexpr double kLowPressure = 10;
    static constexpr double kCriticalPressure = 10;
    static constexpr double kPressureReadGap = 2; // seconds
    // 150 ms stalled within 2 s; windows of whole seconds are what the kernel
    // lets an unprivileged process ask for.
    static constexpr std::string_view kLowTrigger = "some 150000 2000000";
    static constexpr std::string_view kCriticalTrigger = "full 150000 2000000";
    // The kernel sends at most one event per 2 s window while the pressure
    // lasts; two windows without one mean it has eased.
    static constexpr double kQuietSpan = 4; // seconds

    struct Readers {
        MachineFiles files;
        // Optional. Seconds on a clock that never goes back; the system's when empty.
        std::function<double()> uptime;
        // Arm a kernel trigger on the pressure file; only for the real /proc.
        bool pressureTrigger = true;
    };

    explicit LoadMonitor(PowerMonitor& power, QObject* parent = nullptr);
    LoadMonitor(PowerMonitor& power, Readers readers, QObject* parent = nullptr);
    ~LoadMonitor() override;

    MacStrain strain();

    MemoryPressure memory() const { return memory_; }
    const ProcessorLoad& processor() const { return processor_; }
    bool hasPressureTrigger() const { return lowTrigger_ != nullptr; }

    // Takes the level afresh (from the triggers' last events, or else the
    // pressure file) and logs a new one.
    void memoryPressureChanged();
    // A trigger fired: `low` for stalls of some tasks, `critical` for stalls
    // of all of them. From then on the level follows the triggers.
    void pressureTriggered(MemoryPressure level);

    // The first "cpu" line folded into four counters: nice apart, iowait as
    // idle, interrupts as system; stolen time is left out.
    static std::optional<ProcessorLoad::Ticks> ticksFrom(std::string_view procStat);
    static std::optional<MemoryPressure> pressureFrom(std::string_view pressureFile);
    // "63 %", or "not known yet".
    static std::string processorText(std::optional<double> share);

private:
    double now() const;
    void armTriggers();
    void closeTriggers();
    bool recent(const std::optional<double>& event, double at) const;
    void setMemory(MemoryPressure level);

    PowerMonitor& power_;
    Readers readers_;
    MemoryPressure memory_ = MemoryPressure::normal;
    ProcessorLoad processor_;
    MacStrain said_ = MacStrain::none;
    int lowFd_ = -1;
    int criticalFd_ = -1;
    QSocketNotifier* lowTrigger_ = nullptr;
    QSocketNotifier* criticalTrigger_ = nullptr;
    bool followsTriggers_ = false;
    std::optional<double> lastLowEvent_;
    std::optional<double> lastCriticalEvent_;
    std::optional<double> lastPressureRead_;
};

} // namespace quillet
