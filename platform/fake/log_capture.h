// Captures log lines in tests, so they can be checked word for word.
#pragma once

#include <map>

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace quillet {

struct CapturedLine {
    QtMsgType type;
    QString category; // "com.quillet.app.timer"
    QString message;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const;
    // Messages of one category ("timer"), in order.
    std::vector<QString> messages(const QString& shortCategory) const;
    bool contains(const QString& shortCategory, const QString& message) const;
    // How often the line was written since the capture began; clear() does not reset it.
    int countSinceStart(const QString& shortCategory, const QString& message) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler previous_;
    mutable std::mutex mutex_;
    std::map<std::pair<QString, QString>, int> totals_;
    std::vector<CapturedLine> lines_;
};

} // namespace quillet
