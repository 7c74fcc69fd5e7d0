/*
 * Brings the machine's strain down to one rating when strain() is asked: it feeds new ticks to the
 * processor load, refreshes the memory level and hands both to the rule together with the power
 * conditions. The memory level has two sources. If the constructor can arm both kernel triggers,
 * their notifiers stamp the time of the last event and the level follows from how old the stamps
 * are; otherwise it comes from the averages in the pressure file. Both ways end in setMemory(). No
 * timer runs here, so a raised level eases at the next strain() or memoryPressureChanged().
 */
#include "effects/load_monitor.h"

#include <QSocketNotifier>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "effects/power_monitor.h"
#include "platform/log.h"

namespace quillet {

namespace {

double monotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// "avg10" of the line that starts with `kind` ("some" or "full").
std::optional<double> average10(std::string_view file, std::string_view kind)
{
    std::istringstream lines {std::string(file)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, kind.size(), kind) != 0)
            continue;
        // For "some avg10=12.50 avg60=3.10" the pointer moves past the six characters of "avg10="
        // and strtod stops at the space, giving 12.5. A line of the right kind without a finite
        // number ends the search with none.
        const auto at = line.find("avg10=");
        if (at == std::string::npos)
            return std::nullopt;
        const char* start = line.c_str() + at + 6;
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        if (end == start || !std::isfinite(value))
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

LoadMonitor::LoadMonitor(PowerMonitor& power, QObject* parent)
    : LoadMonitor(power, Readers {}, parent)
{
}

LoadMonitor::LoadMonitor(PowerMonitor& power, Readers readers, QObject* parent)
    : QObject(parent)
    , power_(power)
    , readers_(std::move(readers))
{
    // Writing a trigger into a test's file tree would overwrite it.
    if (readers_.pressureTrigger && readers_.files.root() == "/")
        armTriggers();
}

LoadMonitor::~LoadMonitor()
{
    // The notifiers are made without a parent and the descriptors are plain numbers, so neither
    // would go by itself.
    closeTriggers();
}

namespace {

int openTrigger(const std::string& path, std::string_view trigger)
{
    // The trigger lives as long as this descriptor stays open, and the same descriptor is then
    // watched for events. That is why it is handed back open and closed just on failure.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The kernel wants the terminating NUL with the text.
    const std::string text(trigger);
    if (::write(fd, text.c_str(), text.size() + 1) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void LoadMonitor::armTriggers()
{
    const std::string path = readers_.files.locate("/proc/pressure/memory").string();
    lowFd_ = openTrigger(path, kLowTrigger);
    // Not tried when the first trigger failed: the pair is armed together or not at all.
    criticalFd_ = lowFd_ < 0 ? -1 : openTrigger(path, kCriticalTrigger);
    if (criticalFd_ < 0) {
        // Half a trigger pair would miss one level: the averages serve instead.
        closeTriggers();
        return;
    }
    // Set before any event has come: with no stamps yet the level reads as normal, and the
    // pressure file is not consulted.
    followsTriggers_ = true;
    // The kernel marks a crossed trigger as priority data (POLLPRI).
    lowTrigger_ = new QSocketNotifier(lowFd_, QSocketNotifier::Exception);
    connect(lowTrigger_, &QSocketNotifier::activated, this, [this] { pressureTriggered(MemoryPressure::low); });
    criticalTrigger_ = new QSocketNotifier(criticalFd_, QSocketNotifier::Exception);
    connect(criticalTrigger_, &QSocketNotifier::activated, this,
        [this] { pressureTriggered(MemoryPressure::critical); });
}

void LoadMonitor::closeTriggers()
{
    // The notifiers go before their descriptors are closed, so that none is left watching a closed
    // one, or a number the system has since given to another file. Calling this again, or with
    // nothing armed, does nothing.
    delete lowTrigger_;
    lowTrigger_ = nullptr;
    delete criticalTrigger_;
    criticalTrigger_ = nullptr;
    for (int* fd : {&lowFd_, &criticalFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

double LoadMonitor::now() const
{
    return readers_.uptime ? readers_.uptime() : monotonicSeconds();
}

std::optional<MemoryPressure> LoadMonitor::pressureFrom(std::string_view pressureFile)
{
    const auto some = average10(pressureFile, "some");
    if (!some)
        return std::nullopt;
    // Full stalls are looked at first, as they outrank the rest. With "some" at 12 and "full" at 3
    // the level is low; with "full" at 10 it is critical. A file without a "full" line is judged
    // by "some" alone.
    if (const auto full = average10(pressureFile, "full"); full && *full >= kCriticalPressure)
        return MemoryPressure::critical;
    return *some >= kLowPressure ? MemoryPressure::low : MemoryPressure::normal;
}

// An event at 100 s counts from 100 up to, but not including, 104. No event at all is not recent.
bool LoadMonitor::recent(const std::optional<double>& event, double at) const
{
    // A clock that went back ends the spell too.
    return event && at >= *event && at < *event + kQuietSpan;
}

void LoadMonitor::pressureTriggered(MemoryPressure level)
{
    followsTriggers_ = true;
    const double at = now();
    if (level == MemoryPressure::critical)
        lastCriticalEvent_ = at;
    else if (level == MemoryPressure::low)
        lastLowEvent_ = at;
    memoryPressureChanged();
}

void LoadMonitor::memoryPressureChanged()
{
    const double at = now();
    // The two stamps age apart, so a critical spell can step down through low. With critical at 10
    // s and low at 12 s, the level is critical at 13, low at 14 and normal from 16 on.
    if (followsTriggers_) {
        if (recent(lastCriticalEvent_, at))
            setMemory(MemoryPressure::critical);
        else if (recent(lastLowEvent_, at))
            setMemory(MemoryPressure::low);
        else
            setMemory(MemoryPressure::normal);
        return;
    }
    // Stamped before the read, so strain() waits out the gap after a failed read too. A file that
    // is missing or cannot be parsed leaves the last level standing.
    lastPressureRead_ = at;
    const auto text = readers_.files.read("/proc/pressure/memory");
    if (!text)
        return;
    if (const auto level = pressureFrom(*text))
        setMemory(*level);
}

void LoadMonitor::setMemory(MemoryPressure level)
{
    if (level == memory_)
        return;
    memory_ = level;
    qCInfo(Log::effects()).noquote() << QStringLiteral("Memory pressure: %1").arg(Log::qstr(toString(memory_)));
}

std::optional<ProcessorLoad::Ticks> LoadMonitor::ticksFrom(std::string_view procStat)
{
    std::istringstream lines {std::string(procStat)};
    std::string line;
    while (std::getline(lines, line)) {
        // The space after "cpu" matters: it passes over the lines of single processors, such as
        // "cpu0".
        if (line.compare(0, 4, "cpu ") != 0)
            continue;
        std::istringstream fields(line.substr(4));
        unsigned long long v[8] = {};
        int count = 0;
        // Stops at the eighth field or the first that is no number; fields not reached count as 0.
        // Fewer than four means no idle time, and so no usable reading.
        while (count < 8 && fields >> v[count])
            ++count;
        if (count < 4)
            return std::nullopt;
        // user nice system idle iowait irq softirq steal; kept modulo 2^32,
        // as the busy share works on wrapping 32-bit counters. Stolen time
        // went to other guests of the host, not to this machine's load.
        ProcessorLoad::Ticks ticks;
        ticks.user = std::uint32_t(v[0]);
        ticks.nice = std::uint32_t(v[1]);
        ticks.system = std::uint32_t(v[2] + v[5] + v[6]);
        ticks.idle = std::uint32_t(v[3] + v[4]);
        return ticks;
    }
    return std::nullopt;
}

std::string LoadMonitor::processorText(std::optional<double> share)
{
    if (!share)
        return "not known yet";
    return std::to_string(std::lround(*share * 100)) + " %";
}

MacStrain LoadMonitor::strain()
{
    const double at = now();
    if (processor_.isDue(at)) {
        if (const auto text = readers_.files.read("/proc/stat"))
            if (const auto ticks = ticksFrom(*text))
                processor_.record(*ticks, at);
    }
    // Triggers only say when the pressure rises: its easing is noticed here.
    // Without them the averages are read here, at most every 2 s.
    if (followsTriggers_ || !lastPressureRead_ || at >= *lastPressureRead_ + kPressureReadGap
        || at < *lastPressureRead_)
        memoryPressureChanged();

    const auto share = processor_.busyShare();
    // Asking may make the power monitor re-read its files and emit changed() before the rating is
    // made.
    const PowerConditions& conditions = power_.conditions();
    const MacStrain strain = MacStrainRule::rating(conditions, memory_, share);
    // Logged on a change, not on each call. As `said_` starts at none, a first rating of none goes
    // unlogged.
    if (strain != said_) {
        said_ = strain;
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("The Mac's strain: %1 (%2, memory %3, processor %4)")
                   .arg(Log::qstr(toString(strain)), QString::fromStdString(conditions.description()),
                       Log::qstr(toString(memory_)), QString::fromStdString(processorText(share)));
    }
    return strain;
}

} // namespace quillet
