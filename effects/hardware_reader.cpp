#include "effects/hardware_reader.h"

#include <QFile>
#include <QString>

#include <unistd.h>

#include "platform/log.h"

namespace quillet {

namespace {

QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString cpuModel()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        if (line.startsWith(QLatin1String("model name")))
            return line.section(QLatin1Char(':'), 1).trimmed();
    }
    return {};
}

} // namespace

HardwareProfile HardwareReader::read()
{
    HardwareProfile profile;
    profile.modelCode = firstLine(QStringLiteral("/sys/devices/virtual/dmi/id/product_name")).toStdString();
    profile.chipName = cpuModel().toStdString();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        profile.memoryBytes = std::uint64_t(pages) * std::uint64_t(pageSize);
    qCInfo(Log::effects()).noquote() << QStringLiteral("Hardware: %1").arg(QString::fromStdString(profile.description()));
    return profile;
}

} // namespace quillet
