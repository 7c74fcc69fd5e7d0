// Posts a batch of usage records over HTTPS to the analytics service's
// events endpoint. The network access manager is made at the first send, so
// a program that never collects loads no TLS and starts no network thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include "core/duration.h"
#include "telemetry/usage_sending.h"

class QNetworkAccessManager;

namespace quillet {

class UsageBatchSender final : public QObject, public UsageSending {
    Q_OBJECT
public:
    static constexpr const char* kEventsPath = "/i/v1/analytics/events";

    struct Options {
        QUrl endpoint;        // "https://host[:port]/i/v1/analytics/events"
        QByteArray key;       // the project key, sent as the bearer
        QByteArray agent;     // "quillet-linux/1.4.2"
        QList<QSslCertificate> extraCas; // trusted beside the system's, for our requests only
        Duration transferTimeout = Duration::seconds(15); // with no bytes moving
        Duration deadline = Duration::seconds(30);        // for the whole exchange
        qint64 maxReplyBytes = 1 << 20;
        // When the send happens, as a Unix time; the system clock when empty.
        std::function<double()> unixNow;
    };

    explicit UsageBatchSender(Options options, QObject* parent = nullptr);
    ~UsageBatchSender() override;

    void send(std::string body, std::string requestId, int attempt, std::function<void(UsageSendResult)> done) override;
    void cancel() override;

    // The events endpoint on `host` ("https://h" or "https://h:8443"); empty
    // for anything else, such as a path, a query, or plain HTTP.
    static QUrl eventsEndpoint(const QString& host);

    bool hasNetworkAccess() const { return bool(manager_); }

private:
    void readSome();
    void finish();

    Options options_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    QByteArray received_;
    bool overflowed_ = false;
    std::function<void(UsageSendResult)> done_;
};

} // namespace quillet
