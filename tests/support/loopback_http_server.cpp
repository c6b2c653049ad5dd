/*
 * Accepts TCP connections, gathers the bytes of each until one whole HTTP request is there,
 * records it and answers from the route table. All of this happens in the readyRead handler that
 * on_connection installs for each socket. The answer is sent at once, after a delay, or byte by
 * byte through `trickle`, and the connection is closed after it. Routes are looked up when the
 * request is complete, so a test can change them between requests.
 */
#include "support/loopback_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    // Header names compare without regard to case, and the first match wins when a name is
    // repeated.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::on_connection);
}

bool LoopbackHttpServer::start() { return _server.listen(QHostAddress::LocalHost, 0); }

QString LoopbackHttpServer::base_url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

int LoopbackHttpServer::count(const QByteArray& path) const
{
    int n = 0;
    // The query is cut off before comparing, so "/rooms?page=2" counts for "/rooms".
    for (const Request& r : _requests)
        if (r.path.split('?').first() == path)
            ++n;
    return n;
}

void LoopbackHttpServer::trickle(QPointer<QTcpSocket> sock, const QByteArray& body, qsizetype at, int every_ms)
{
    // One byte, then the next after `every_ms`, for as long as the client
    // stays; the whole body ends the reply.
    if (!sock || sock->state() != QAbstractSocket::ConnectedState)
        return;
    if (at >= body.size()) {
        sock->disconnectFromHost();
        return;
    }
    sock->write(body.mid(at, 1));
    // The socket is the timer's context, so the chain ends when it is deleted. A 3-byte body at 50
    // ms is written at about 0, 50 and 100 ms and the connection closes at about 150.
    QTimer::singleShot(every_ms, sock, [sock, body, at, every_ms] { trickle(sock, body, at + 1, every_ms); });
}

void LoopbackHttpServer::on_connection()
{
    while (QTcpSocket* sock = _server.nextPendingConnection()) {
        // Shared by the two handlers below, because a request can arrive in several pieces; freed
        // when the socket disconnects.
        auto* buffer = new QByteArray;
        connect(sock, &QTcpSocket::disconnected, sock, [sock, buffer] {
            delete buffer;
            sock->deleteLater();
        });
        connect(sock, &QTcpSocket::readyRead, this, [this, sock, buffer] {
            buffer->append(sock->readAll());
            const qsizetype head_end = buffer->indexOf("\r\n\r\n");
            if (head_end < 0)
                return;
            Request req;
            // Split at the line feed; trimming each line removes the carriage return that is left.
            // A malformed first line gives an empty method or path through value().
            const QList<QByteArray> lines = buffer->left(head_end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0);
            req.path = first.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray key = line.left(colon).trimmed();
                const QByteArray value = line.mid(colon + 1).trimmed();
                req.headers.append({key, value});
                if (key.compare("Content-Length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
            }
            // The 4 is the blank line that ends the head: with the head ending at 60 and a
            // Content-Length of 10, parsing waits for 74 bytes.
            if (buffer->size() < head_end + 4 + length)
                return; // wait for the rest of the body
            req.body = buffer->mid(head_end + 4, length);
            buffer->clear();
            _requests.append(req);
            const QByteArray path = req.path.split('?').first();
            // Emitted before the route is looked up, so a directly connected slot can still set
            // the reply for this very request.
            emit request_received(path);
            const Reply reply = _routes.value(path, Reply{404, QByteArrayLiteral("{\"error\":\"not found\"}")});
            // The client may leave during the delay, and the socket is then deleted; the guard
            // turns null instead of dangling.
            QPointer<QTcpSocket> guard(sock);
            auto answer = [guard, reply] {
                if (!guard)
                    return;
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                out += "Content-Type: " + reply.content_type + "\r\n";
                if (reply.chunked)
                    out += "Transfer-Encoding: chunked\r\n";
                else
                    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                out += "Connection: close\r\n\r\n";
                if (reply.trickle_ms > 0) {
                    guard->write(out);
                    trickle(guard, reply.body, 0, reply.trickle_ms);
                    return;
                }
                if (reply.chunked) {
                    // Each chunk is preceded by its size in hexadecimal: a body of 100000 bytes
                    // goes out as chunks of 10000 and 86a0, then the zero chunk that marks the
                    // end.
                    constexpr qsizetype piece = 64 * 1024;
                    for (qsizetype at = 0; at < reply.body.size(); at += piece) {
                        const QByteArray part = reply.body.mid(at, piece);
                        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
                    }
                    out += "0\r\n\r\n";
                } else {
                    out += reply.body;
                }
                guard->write(out);
                // Closes after the pending bytes are written, so the reply is not cut short.
                guard->disconnectFromHost();
            };
            if (reply.delay_ms > 0)
                QTimer::singleShot(reply.delay_ms, sock, answer);
            else
                answer();
        });
    }
}
