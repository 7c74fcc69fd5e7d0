#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "preferences/preferences.h"
#include "platform/fake/log_capture.h"
#include "telemetry/usage_telemetry.h"

namespace quillet {
namespace {

TEST(UsageTelemetry, CollectsNothingAndStoresNothing)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    Preferences preferences(settings);
    LogCapture log;
    auto usage = UsageTelemetry::makeLive(preferences);
    usage->start();
    usage->countFocusRound();
    usage->countBreakEnd(true);
    usage->countEffect(ScreenEffect::snowfall);
    EXPECT_FALSE(usage->canCollect());
    settings.sync();
    EXPECT_FALSE(settings.contains(QStringLiteral("usageInstallID")));
    EXPECT_TRUE(log.contains("telemetry", "Usage: count effect snowfall"));
}

} // namespace
} // namespace quillet
