// A small HTTPS server on 127.0.0.1 for tests of our own requests: a
// self-signed certificate made with openssl at start, scripted answers, and
// every request it saw. Runs on the thread that made it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

class QSslServer;
class QSslSocket;

namespace quillet::testing {

class LocalHttpsServer final : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body = R"({"results":{}})";
        // Bytes of filler sent as the body instead, in chunks.
        qint64 hugeBody = 0;
        bool neverAnswer = false;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    LocalHttpsServer();
    ~LocalHttpsServer() override;

    bool isListening() const;
    quint16 port() const;
    QString origin() const; // "https://127.0.0.1:PORT"
    // The certificate to trust; also as a PEM file for the info file.
    const QSslCertificate& certificate() const { return certificate_; }
    QString certificateFile() const;

    // Answered in order; once they run out, 200 {"results":{}}.
    std::deque<Answer> script;
    std::vector<Request> requests;

private:
    void accept();
    void readFrom(QSslSocket* socket);

    QTemporaryDir dir_;
    QSslCertificate certificate_;
    QSslKey key_;
    std::unique_ptr<QSslServer> server_;
    QMap<QSslSocket*, QByteArray> buffers_;
};

// A fresh self-signed P-256 certificate for 127.0.0.1 and localhost, made by
// openssl in `folder`: "cert.pem" and "key.pem". False when openssl failed.
bool makeSelfSignedCertificate(const QString& folder);

} // namespace quillet::testing
