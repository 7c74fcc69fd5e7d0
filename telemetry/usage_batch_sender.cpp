/*
 * Posts one batch at a time and turns the outcome into a single UsageSendResult for the caller.
 * send() starts the exchange, readSome() gathers a bounded reply, and finish() judges it and calls
 * back. The deadline timer and an oversized reply both abort the exchange, which leads into
 * finish() as well, while cancel() ends it without calling back.
 */
#include "telemetry/usage_batch_sender.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "core/usage_report.h"

namespace quillet {

UsageBatchSender::UsageBatchSender(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
{
    // Bounds the whole exchange, while the transfer timeout on the request only ends one that
    // stops moving bytes.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (reply_)
            reply_->abort();
    });
}

UsageBatchSender::~UsageBatchSender() { cancel(); }

QUrl UsageBatchSender::eventsEndpoint(const QString& host)
{
    const QUrl url(host.trimmed() == host ? host : QString(), QUrl::StrictMode);
    // Takes a bare https host, a port allowed, with an empty path or a lone slash. Anything else,
    // padding spaces included, gives an empty URL.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty()
        || url.hasQuery() || url.hasFragment() || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return {};
    QUrl out = url;
    out.setPath(QString::fromLatin1(kEventsPath));
    return out;
}

void UsageBatchSender::send(std::string body, std::string requestId, int attempt,
    std::function<void(UsageSendResult)> done)
{
    // An exchange still running is dropped here, and its callback is not called.
    cancel();
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        // The key must never follow a redirect to another host.
        manager_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    done_ = std::move(done);
    received_.clear();
    overflowed_ = false;

    const double now = options_.unixNow ? options_.unixNow() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    QNetworkRequest request(options_.endpoint);
    request.setRawHeader("Authorization", "Bearer " + options_.key);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("User-Agent", options_.agent);
    request.setRawHeader("PostHog-Sdk-Info", options_.agent);
    request.setRawHeader("PostHog-Request-Id", QByteArray::fromStdString(requestId));
    request.setRawHeader("PostHog-Attempt", QByteArray::number(attempt));
    request.setRawHeader(
        "PostHog-Request-Timestamp", QByteArray::fromStdString(UsageReport::timestampText(now).value_or("")));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Whole seconds and the attosecond rest are joined as milliseconds: 2.5 s gives 2 * 1000 + 500
    // = 2500. Anything below a millisecond is cut off.
    request.setTransferTimeout(int(options_.transferTimeout.wholeSeconds() * 1000
        + options_.transferTimeout.attosecondRemainder() / 1'000'000'000'000'000));
    if (!options_.extraCas.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Added to the default authorities, not put in their place.
        tls.addCaCertificates(options_.extraCas);
        request.setSslConfiguration(tls);
    }

    reply_ = manager_->post(request, QByteArray::fromStdString(body));
    connect(reply_, &QNetworkReply::readyRead, this, &UsageBatchSender::readSome);
    connect(reply_, &QNetworkReply::finished, this, &UsageBatchSender::finish);
    deadline_.start(std::chrono::milliseconds(
        std::int64_t(options_.deadline.wholeSeconds()) * 1000
        + options_.deadline.attosecondRemainder() / 1'000'000'000'000'000));
}

void UsageBatchSender::cancel()
{
    deadline_.stop();
    done_ = nullptr;
    if (QNetworkReply* reply = reply_.data()) {
        // abort() emits finished before it returns, so the reply is forgotten and disconnected
        // first. Otherwise finish() would take the cancelling for an outcome.
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void UsageBatchSender::readSome()
{
    if (!reply_ || overflowed_)
        return;
    // Asks for one byte past the limit to tell a full reply from one too large: with a limit of
    // 100 and 60 held it reads up to 41, and a total of 100 passes while 101 does not.
    received_ += reply_->read(options_.maxReplyBytes + 1 - received_.size());
    if (received_.size() > options_.maxReplyBytes) {
        // A reply this large is no answer of the service's; stop reading it.
        overflowed_ = true;
        received_.clear();
        // Comes last because abort() can run finish() before it returns, and that must already see
        // overflowed_ set.
        reply_->abort();
    }
}

void UsageBatchSender::finish()
{
    QNetworkReply* reply = reply_.data();
    if (!reply)
        return;
    deadline_.stop();
    readSome();
    UsageSendResult result = UsageSendResult::retryLater();
    // An HTTP status is an answer even when Qt also reports it as an error;
    // only without one did the exchange fail on the way.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted exchange may have a status but only part of its body, so it stays a retryLater.
    if (!overflowed_ && status.isValid() && reply->error() != QNetworkReply::OperationCanceledError) {
        std::optional<std::string> retryAfter;
        if (reply->hasRawHeader("Retry-After"))
            retryAfter = reply->rawHeader("Retry-After").toStdString();
        result = UsageReport::readReply(status.toInt(), std::string_view(received_.constData(), received_.size()),
            retryAfter);
    }
    reply_.clear();
    reply->disconnect(this);
    reply->deleteLater();
    received_.clear();
    // The callback is moved out and the state cleared before the call, because it may start the
    // next send(), whose state would otherwise be wiped.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(result);
}

} // namespace quillet
