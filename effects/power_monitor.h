// The machine's power conditions, which decide how heavy an effect may be.
#pragma once

#include <QObject>

#include <string>

namespace quillet {

class PowerMonitor : public QObject {
    Q_OBJECT

public:
    enum class ThermalState { nominal, fair, serious, critical };
    enum class PowerSource { unknown, mains, battery };

    struct Conditions {
        ThermalState thermal = ThermalState::nominal;
        bool lowPowerMode = false;
        PowerSource source = PowerSource::unknown;
        bool operator==(const Conditions&) const = default;
        // "thermal: nominal, low power: false, source: unknown".
        std::string description() const;
    };

    explicit PowerMonitor(QObject* parent = nullptr);

    const Conditions& conditions() const { return conditions_; }

Q_SIGNALS:
    void changed();

private:
    // No reader of the machine's power state yet: the calm defaults.
    Conditions conditions_;
};

} // namespace quillet
