/*
 * Installs a Qt message handler for the lifetime of a LogCapture and stores the lines it receives
 * instead of passing them on. The static handler finds the object through a file-wide atomic
 * pointer, and mutex_ guards both the line list and the running totals. Queries take a short
 * category and prepend the common prefix.
 */
#include "platform/fake/log_capture.h"

#include <atomic>

namespace quillet {

namespace {
std::atomic<LogCapture*> current {nullptr};
}

LogCapture::LogCapture()
{
    // Set before the handler goes in: from then on a message may arrive, and it is dropped while
    // this is null.
    current.store(this);
    previous_ = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    current.store(nullptr);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogCapture* self = current.load();
    if (!self)
        return;
    std::lock_guard lock(self->mutex_);
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    self->lines_.push_back({type, category, message});
    ++self->totals_[{category, message}];
}

std::vector<CapturedLine> LogCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<QString> LogCapture::messages(const QString& shortCategory) const
{
    const QString full = QStringLiteral("com.quillet.app.") + shortCategory;
    std::vector<QString> out;
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.category == full)
            out.push_back(line.message);
    return out;
}

bool LogCapture::contains(const QString& shortCategory, const QString& message) const
{
    // messages() locks mutex_ itself and returns a copy; locking here as well would deadlock, as
    // the mutex is not recursive.
    for (const auto& m : messages(shortCategory))
        if (m == message)
            return true;
    return false;
}

int LogCapture::countSinceStart(const QString& shortCategory, const QString& message) const
{
    std::lock_guard lock(mutex_);
    const auto found = totals_.find({QStringLiteral("com.quillet.app.") + shortCategory, message});
    return found == totals_.end() ? 0 : found->second;
}

void LogCapture::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace quillet
