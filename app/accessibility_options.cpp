/*
 * Holds the last display options read from the desktop and emits changed() only for a value that
 * differs; a desktop change runs refresh(), which stores through setCurrent().
 */
#include "app/accessibility_options.h"

#include <QPointer>

#include "platform/log.h"

namespace quillet {

AccessibilityOptions::AccessibilityOptions(std::shared_ptr<DesktopSettings> desktop, QObject* parent)
    : QObject(parent)
    , desktop_(std::move(desktop))
{
    current_ = desktop_->read();
    // The desktop may outlive us; the handler must not reach a dead object.
    desktop_->setOnChange([self = QPointer<AccessibilityOptions>(this)] {
        if (self)
            self->refresh();
    });
}

// The desktop is shared and may live on, so the handler is taken off instead of staying behind
// with it.
AccessibilityOptions::~AccessibilityOptions() { desktop_->setOnChange({}); }

void AccessibilityOptions::setCurrent(DisplayOptions options)
{
    if (options == current_)
        return;
    current_ = options;
    emit changed();
}

void AccessibilityOptions::refresh()
{
    const DisplayOptions options = desktop_->read();
    if (options == current_)
        return;
    qCInfo(Log::app()).noquote()
        << QStringLiteral("Display options changed: %1").arg(QString::fromStdString(options.description()));
    setCurrent(options);
}

} // namespace quillet
