/*
 * Gathers the machine's profile from small text files under /sys and /proc, reached through
 * MachineFiles so that another root can stand in for the real one. Each reader returns nothing
 * when its source is absent or unusable, and read() fills the gaps with fallback values. The model
 * is read before the fan verdict because FanRule judges the model and the counted fans together.
 * The finished profile is then logged, with further lines for an unknown model or a fan count that
 * disagrees.
 */
#include "effects/hardware_reader.h"

#include <sstream>

#include <unistd.h>

#include "core/fan_rule.h"
#include "platform/log.h"

namespace quillet {

namespace {

std::string trimmed(std::string text)
{
    // Text of nothing but blanks has no first character to keep and becomes empty.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The value after "key :" on the first line of /proc/cpuinfo that has the key.
std::optional<std::string> cpuinfoField(const std::string& cpuinfo, std::string_view key)
{
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first colon, so the value may hold colons itself. The whole key must
        // match: "model" is not taken for "model name".
        const auto colon = line.find(':');
        if (colon == std::string::npos || trimmed(line.substr(0, colon)) != key)
            continue;
        std::string value = trimmed(line.substr(colon + 1));
        // An empty value does not end the search; a later line with the same key may still have
        // one.
        if (!value.empty())
            return value;
    }
    return std::nullopt;
}

bool startsWith(const std::string& text, std::string_view prefix)
{
    // compare() stops at the end of a shorter text, which then simply differs from the prefix.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, std::string_view suffix)
{
    // The size test must come first: without it the subtraction would wrap for a short text and
    // compare() would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::optional<std::string> HardwareReader::modelCode(const MachineFiles& files)
{
    // The order is the preference, and the first path that gives a value wins. The device tree
    // comes last, for machines without DMI.
    for (const char* path : {"/sys/class/dmi/id/product_name", "/sys/devices/virtual/dmi/id/product_name",
             "/proc/device-tree/model"})
        if (auto value = files.readValue(path))
            return value;
    return std::nullopt;
}

std::optional<std::string> HardwareReader::chipName(const MachineFiles& files)
{
    const auto cpuinfo = files.read("/proc/cpuinfo");
    if (!cpuinfo)
        return std::nullopt;
    // x86 kernels give "model name"; "Hardware" is tried after it, as some ARM kernels write that
    // instead.
    if (auto name = cpuinfoField(*cpuinfo, "model name"))
        return name;
    return cpuinfoField(*cpuinfo, "Hardware");
}

std::optional<std::uint64_t> HardwareReader::ramBytes(const MachineFiles& files)
{
    const auto meminfo = files.read("/proc/meminfo");
    if (!meminfo)
        return std::nullopt;
    std::istringstream lines(*meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (!startsWith(line, "MemTotal:"))
            continue;
        // 9 is the length of "MemTotal:", so only the number and its unit are left.
        std::istringstream fields(line.substr(9));
        unsigned long long kib = 0;
        std::string unit;
        // Zero or an unreadable number counts as no answer, which lets read() try its own
        // fallback.
        if (!(fields >> kib) || kib == 0)
            return std::nullopt;
        fields >> unit;
        // The kernel's kB means 1024 bytes, and a missing unit is read the same way: 16384000 kB
        // gives 16,777,216,000 bytes. With another unit the number is taken as bytes.
        return std::uint64_t(kib) * (unit == "kB" || unit.empty() ? 1024u : 1u);
    }
    return std::nullopt;
}

std::optional<int> HardwareReader::fanCount(const MachineFiles& files)
{
    qCDebug(Log::app()).noquote() << QStringLiteral("%1").arg(QStringLiteral("quillet.direct-only:fan-probe"));
    int fans = 0;
    for (const std::string& monitor : files.list("/sys/class/hwmon")) {
        if (!startsWith(monitor, "hwmon"))
            continue;
        const std::string folder = "/sys/class/hwmon/" + monitor;
        // Counts fan1_input but not fan1_min. The reading itself is not looked at, so a fan
        // standing still at 0 counts too.
        for (const std::string& entry : files.list(folder))
            if (startsWith(entry, "fan") && endsWith(entry, "_input") && files.read(folder + "/" + entry))
                ++fans;
    }
    // No fan input at all says nothing: plenty of machines with fans have
    // no driver that reports them.
    return fans > 0 ? std::optional<int>(fans) : std::nullopt;
}

HardwareProfile HardwareReader::read()
{
    return read(MachineFiles("/"));
}

HardwareProfile HardwareReader::read(const MachineFiles& files)
{
    HardwareProfile profile;
    // FanRule and the logs below get the word "unknown" rather than an empty model.
    profile.modelCode = modelCode(files).value_or("unknown");
    profile.chipName = chipName(files).value_or("unknown chip");
    const std::optional<int> fans = fanCount(files);
    profile.fan = FanRule::verdict(profile.modelCode, fans);
    if (auto ram = ramBytes(files)) {
        profile.ramBytes = *ram;
    } else if (files.root() == "/") {
        // sysconf describes the running machine, so it is asked only when the files are that
        // machine's own and not a tree under another root.
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        // sysconf gives -1 when it fails. Both factors are widened before multiplying so a 32-bit
        // long cannot overflow.
        if (pages > 0 && pageSize > 0)
            profile.ramBytes = std::uint64_t(pages) * std::uint64_t(pageSize);
    }
    profile.gpuFamilyLevel = 0;

    const QString fanText = fans ? QString::number(*fans) : QStringLiteral("unreadable");
    const QString model = QString::fromStdString(profile.modelCode);
    qCInfo(Log::app()).noquote() << QStringLiteral("Hardware: %1; the machine's own fan count: %2")
                                        .arg(QString::fromStdString(profile.description()), fanText);
    if (profile.fan.basis != FanVerdict::Basis::knownModel) {
        const QString line = QStringLiteral("Unknown Mac model %1: add it to FanRule's tables").arg(model);
        // Only a Mac missing from the tables is a fault of ours; on any other
        // machine an unknown model is the normal case.
        const bool apple = files.readValue("/sys/class/dmi/id/sys_vendor") == "Apple Inc."
            || files.readValue("/sys/devices/virtual/dmi/id/sys_vendor") == "Apple Inc.";
        if (apple)
            qCWarning(Log::app()).noquote() << line;
        else
            qCInfo(Log::app()).noquote() << line;
    }
    if (profile.fan.disagreesWithMachine)
        qCWarning(Log::app()).noquote()
            << QStringLiteral("The machine's fan count (%1) disagrees with the table for %2").arg(fanText, model);
    return profile;
}

} // namespace quillet
