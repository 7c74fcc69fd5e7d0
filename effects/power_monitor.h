// The machine's heat, Low Power Mode and power source as one observable value.
// Heat comes from the kernel's thermal zones, which send us nothing when they
// warm up: asking for the conditions re-reads them, at most every 2 s. Low
// Power Mode and power source changes come from the power sources' listeners;
// without those services, /sys is re-read along with the heat. Unplugging
// counts on its own: a long effect on battery must pace down.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "core/power_conditions.h"
#include "core/thermal_zone.h"
#include "platform/machine_files.h"
#include "platform/power_sources.h"

namespace quillet {

class PowerMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr double kHeatReadGap = 2; // seconds

    struct Readers {
        // Optional. The power profile and the power source; /sys only when empty.
        std::shared_ptr<PowerSources> sources;
        MachineFiles files;
        // Optional. Seconds on a clock that never goes back; the system's when empty.
        std::function<double()> uptime;
    };

    explicit PowerMonitor(QObject* parent = nullptr);
    explicit PowerMonitor(Readers readers, QObject* parent = nullptr);
    ~PowerMonitor() override;

    // The current conditions; re-reads the heat first when the last read is
    // 2 s old or more.
    const PowerConditions& conditions();
    // The conditions as last read, without reading.
    const PowerConditions& lastConditions() const { return conditions_; }

    // Reads afresh; logs and signposts a change under the reason.
    void refresh(const std::string& reason);
    // Logs the current conditions under a label ("Wildfire started").
    void note(const std::string& label);

    // What the machine says now.
    PowerConditions read() const;
    std::vector<ThermalZone> thermalZones() const;

Q_SIGNALS:
    void changed();

private:
    double now() const;
    std::optional<bool> lowPowerFromFiles() const;
    std::optional<bool> batteryFromFiles() const;

    Readers readers_;
    PowerConditions conditions_;
    double lastRead_ = 0;
};

} // namespace quillet
