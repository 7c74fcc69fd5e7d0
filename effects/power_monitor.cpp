/*
 * Keeps the last known heat, power mode and battery state, and announces changes to them. read()
 * gathers a fresh value from the power sources, if given, and from /sys. The listeners and
 * conditions() both lead to refresh(), which reads, compares, stores, emits and then logs, in that
 * order. conditions() limits how often it looks by the time of the last read, which refresh()
 * stamps as well.
 */
#include "effects/power_monitor.h"

#include <QPointer>

#include <ctime>

#include "platform/log.h"

namespace quillet {

namespace {

double monotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A zone can list several trip points of one kind; the lowest is the one that warming reaches
// first.
void keepLowest(std::optional<long>& slot, long value)
{
    if (!slot || value < *slot)
        slot = value;
}

} // namespace

PowerMonitor::PowerMonitor(QObject* parent)
    : PowerMonitor(Readers {}, parent)
{
}

PowerMonitor::PowerMonitor(Readers readers, QObject* parent)
    : QObject(parent)
    , readers_(std::move(readers))
{
    // Read before the listeners are set, so the first callback already has a state to compare
    // with.
    conditions_ = read();
    lastRead_ = now();
    if (readers_.sources) {
        // The sources are shared and may outlive this object; the guarded pointer turns a late
        // call into nothing.
        QPointer<PowerMonitor> self(this);
        readers_.sources->setOnPowerStateChange([self] {
            if (self)
                self->refresh("power state changed");
        });
        readers_.sources->setOnPowerSourceChange([self] {
            if (self)
                self->refresh("power source changed");
        });
    }
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Power conditions at launch: %1").arg(QString::fromStdString(conditions_.description()));
}

PowerMonitor::~PowerMonitor()
{
    if (readers_.sources) {
        readers_.sources->setOnPowerStateChange({});
        readers_.sources->setOnPowerSourceChange({});
    }
}

double PowerMonitor::now() const
{
    return readers_.uptime ? readers_.uptime() : monotonicSeconds();
}

const PowerConditions& PowerMonitor::conditions()
{
    const double at = now();
    // After a read at 10 s the next comes at 12 s, not at 11.9. A clock that went back also forces
    // one, as the gap might otherwise take very long to pass.
    if (at >= lastRead_ + kHeatReadGap || at < lastRead_) {
        lastRead_ = at;
        // This value just picks the reason; refresh() reads again and stores what it finds. When
        // several things changed at once, the first match names them all: heat, then mode, then
        // source.
        const PowerConditions fresh = read();
        // Stands in for the notifications the files cannot send.
        if (fresh.heat != conditions_.heat)
            refresh("heat state changed");
        else if (fresh.lowPowerMode != conditions_.lowPowerMode)
            refresh("power state changed");
        else if (fresh.onBattery != conditions_.onBattery)
            refresh("power source changed");
    }
    return conditions_;
}

void PowerMonitor::refresh(const std::string& reason)
{
    lastRead_ = now();
    const PowerConditions fresh = read();
    if (fresh == conditions_)
        return;
    const PowerConditions old = conditions_;
    // Stored before the signal, so a slot that asks for the conditions gets the new ones, and the
    // fresh stamp keeps it from reading again at once. The log below uses the local copies, which
    // still tell of this change if a slot caused another.
    conditions_ = fresh;
    Q_EMIT changed();
    const std::string description = fresh.description();
    qCInfo(Log::effects()).noquote() << QStringLiteral("%1: %2 -> %3")
                                            .arg(QString::fromStdString(reason), QString::fromStdString(old.description()),
                                                QString::fromStdString(description));
    Log::Signposter& signposter = Log::signposter();
    const std::uint64_t id = signposter.makeId();
    if (signposter.isEnabled())
        signposter.event("Power conditions changed", id, description);
}

void PowerMonitor::note(const std::string& label)
{
    const std::string description = conditions_.description();
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("%1: %2").arg(QString::fromStdString(label), QString::fromStdString(description));
    Log::Signposter& signposter = Log::signposter();
    const std::uint64_t id = signposter.makeId();
    if (signposter.isEnabled())
        signposter.event("Power conditions", id, description);
}

std::vector<ThermalZone> PowerMonitor::thermalZones() const
{
    const MachineFiles& files = readers_.files;
    std::vector<ThermalZone> zones;
    for (const std::string& name : files.list("/sys/class/thermal")) {
        if (!startsWith(name, "thermal_zone"))
            continue;
        const std::string folder = "/sys/class/thermal/" + name + "/";
        // A zone without a "temp" file is left out, while one whose file exists but gives no
        // number is kept and marked unreadable.
        if (!std::filesystem::exists(files.locate(folder + "temp")))
            continue;
        ThermalZone zone;
        if (const auto temperature = files.readNumber(folder + "temp"))
            zone.temperature = long(*temperature);
        else
            zone.readable = false;
        for (const std::string& entry : files.list(folder)) {
            constexpr std::string_view typeSuffix = "_type";
            // The length is checked before the suffix is compared, as the subtraction would wrap
            // for a shorter name. "trip_point_0_type" gives the stem "trip_point_0", whose
            // threshold is in "trip_point_0_temp".
            if (!startsWith(entry, "trip_point_") || entry.size() <= typeSuffix.size()
                || entry.compare(entry.size() - typeSuffix.size(), typeSuffix.size(), typeSuffix) != 0)
                continue;
            const std::string stem = entry.substr(0, entry.size() - typeSuffix.size());
            const auto type = files.readValue(folder + entry);
            const auto temperature = files.readNumber(folder + stem + "_temp");
            // A trip point needs both its kind and a threshold above 0. Kinds other than the three
            // below are passed over.
            if (!type || !temperature || *temperature <= 0)
                continue;
            if (*type == "passive")
                keepLowest(zone.passive, long(*temperature));
            else if (*type == "hot")
                keepLowest(zone.hot, long(*temperature));
            else if (*type == "critical")
                keepLowest(zone.critical, long(*temperature));
        }
        zones.push_back(zone);
    }
    return zones;
}

std::optional<bool> PowerMonitor::lowPowerFromFiles() const
{
    const auto profile = readers_.files.readValue("/sys/firmware/acpi/platform_profile");
    // None means that the machine does not say, which read() tells apart from a profile that is
    // not a saving one.
    if (!profile)
        return std::nullopt;
    return *profile == "low-power" || *profile == "quiet";
}

std::optional<bool> PowerMonitor::batteryFromFiles() const
{
    const MachineFiles& files = readers_.files;
    bool anySupply = false;
    bool discharging = false;
    for (const std::string& name : files.list("/sys/class/power_supply")) {
        const std::string folder = "/sys/class/power_supply/" + name + "/";
        // A wireless mouse's or headset's battery says nothing of what
        // powers this machine.
        if (files.readValue(folder + "scope") == "Device")
            continue;
        anySupply = true;
        const auto type = files.readValue(folder + "type");
        // Mains power that is online settles it at once, even after a battery that reports
        // discharging. With "online" at 0, the same battery makes the answer true.
        if (type == "Mains" && files.readNumber(folder + "online") == 1)
            return false;
        if (type == "Battery" && files.readValue(folder + "status") == "Discharging")
            discharging = true;
    }
    // Supplies that belong to devices do not count, so a desktop with just a wireless mouse gives
    // none, not false.
    if (!anySupply)
        return std::nullopt;
    return discharging;
}

PowerConditions PowerMonitor::read() const
{
    PowerConditions conditions;
    conditions.heat = ThermalZone::heat(thermalZones());
    // The sources are asked first and the files fill in what they leave open. A mode that neither
    // knows counts as off; an unknown battery state stays unknown.
    std::optional<bool> lowPower = readers_.sources ? readers_.sources->lowPowerMode() : std::nullopt;
    if (!lowPower)
        lowPower = lowPowerFromFiles();
    conditions.lowPowerMode = lowPower.value_or(false);
    conditions.onBattery = readers_.sources ? readers_.sources->onBattery() : std::nullopt;
    if (!conditions.onBattery)
        conditions.onBattery = batteryFromFiles();
    return conditions;
}

} // namespace quillet
