#include "app/application_delegate.h"

#include <QCoreApplication>

#include "platform/log.h"

namespace quillet {

void ApplicationDelegate::applicationDidFinishLaunching()
{
    qCInfo(Log::app()).noquote() << QStringLiteral("Launched (%1)").arg(QCoreApplication::applicationVersion());
}

void ApplicationDelegate::applicationWillTerminate() {}

} // namespace quillet
