#pragma once
// A scripted HTTP peer on 127.0.0.1 for tests: each route answers with a
// fixed status and body, every request is recorded. HTTP/1.1 with
// Content-Length bodies and one request per connection is all it speaks.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray content_type = "application/json";
        int delay_ms = 0;
        // A trickling peer: the headers at once, then one byte of the body
        // every `trickle_ms` (0 sends it whole).
        int trickle_ms = 0;
        // The body in chunks, with no Content-Length for the client to
        // check before it arrives.
        bool chunked = false;
    };
    struct Request
    {
        QByteArray method;
        QByteArray path; // with the query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);

    bool start();                  // listens on a free port of 127.0.0.1
    quint16 port() const { return _server.serverPort(); }
    QString base_url() const;      // "http://127.0.0.1:<port>"

    // Answers requests whose path (without the query) equals `path`.
    void route(const QByteArray& path, const Reply& reply) { _routes.insert(path, reply); }
    void route(const QByteArray& path, int status, const QByteArray& body) { route(path, Reply{status, body}); }

    const QList<Request>& requests() const { return _requests; }
    int count(const QByteArray& path) const;

signals:
    void request_received(const QByteArray& path);

private:
    void on_connection();
    static void trickle(QPointer<class QTcpSocket> sock, const QByteArray& body, qsizetype at, int every_ms);
    QTcpServer _server;
    QHash<QByteArray, Reply> _routes;
    QList<Request> _requests;
};
