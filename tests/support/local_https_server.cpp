/*
 * Makes a certificate with openssl, listens with it on a free loopback port and answers HTTP/1.1
 * requests from a script. Bytes from a connection gather in that socket's buffer until a whole
 * request is there; it is then recorded, and the next scripted answer is taken for it. Everything
 * runs from Qt signals, so the owning thread needs a running event loop. Connections share one
 * script, which is used up in the order requests become complete.
 */
#include "tests/support/local_https_server.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>

namespace quillet::testing {

bool makeSelfSignedCertificate(const QString& folder)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
            "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
            folder + "/key.pem", "-out", folder + "/cert.pem"});
    return openssl.waitForFinished(20000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

LocalHttpsServer::LocalHttpsServer()
{
    // On an early return server_ stays null, so isListening() is false and port() is 0.
    if (!makeSelfSignedCertificate(dir_.path()))
        return;
    QFile cert(certificateFile());
    QFile key(dir_.filePath(QStringLiteral("key.pem")));
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return;
    certificate_ = QSslCertificate(&cert, QSsl::Pem);
    key_ = QSslKey(&key, QSsl::Ec, QSsl::Pem);

    server_ = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate_);
    tls.setPrivateKey(key_);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // readFrom() parses HTTP/1.1 text, so HTTP/2 must not be negotiated.
    tls.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    server_->setSslConfiguration(tls);
    connect(server_.get(), &QSslServer::pendingConnectionAvailable, this, &LocalHttpsServer::accept);
    // Port 0 lets the system pick a free one, which port() then reports.
    server_->listen(QHostAddress::LocalHost, 0);
}

LocalHttpsServer::~LocalHttpsServer() = default;

bool LocalHttpsServer::isListening() const { return server_ && server_->isListening(); }
quint16 LocalHttpsServer::port() const { return server_ ? server_->serverPort() : 0; }
QString LocalHttpsServer::origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }
QString LocalHttpsServer::certificateFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }

void LocalHttpsServer::accept()
{
    while (server_->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection());
        if (!socket)
            continue;
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            // Dropping the entry keeps a later socket at the same address from inheriting old
            // bytes. The socket is deleted later because this runs inside its own signal.
            buffers_.remove(socket);
            socket->deleteLater();
        });
        // Data may have arrived before readyRead was connected, and no further signal would
        // announce it.
        readFrom(socket);
    }
}

void LocalHttpsServer::readFrom(QSslSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With the head ending at 40 and a Content-Length of 5, the request needs 40 + 4 + 5 = 49
        // bytes. With fewer, the buffer is left as it is and the next readyRead parses the head
        // again.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        requests.push_back(request);

        Answer answer;
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
        // The request is already recorded and its script entry used up; the connection stays open
        // without a reply.
        if (answer.neverAnswer)
            continue;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        const qint64 size = answer.hugeBody > 0 ? answer.hugeBody : answer.body.size();
        head += "Content-Length: " + QByteArray::number(size) + "\r\nContent-Type: application/json\r\n\r\n";
        socket->write(head);
        if (answer.hugeBody > 0) {
            // Written as the client reads, so memory stays small on both ends.
            auto left = std::make_shared<qint64>(answer.hugeBody);
            auto more = [socket, left] {
                // Filling stops once 256 KiB wait to be sent. A body of 100000 bytes goes out as
                // 65536 and then 34464.
                while (*left > 0 && socket->encryptedBytesToWrite() + socket->bytesToWrite() < (1 << 18)) {
                    const qint64 n = std::min<qint64>(*left, 64 * 1024);
                    socket->write(QByteArray(n, 'x'));
                    *left -= n;
                }
            };
            // The connected copy and the direct call below share the counter through the pointer,
            // so neither sends bytes twice.
            connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
            more();
        } else {
            socket->write(answer.body);
        }
    }
}

} // namespace quillet::testing
