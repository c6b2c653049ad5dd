/*
 * Sends GET and POST requests and reports each outcome through a callback as a status and a body.
 * Every request ends in finish, which collects the body under a size limit and a deadline.
 * Breaking either limit goes through refuse, which aborts the reply; the finished handler then
 * reports status 0 with an empty body. The handlers of one request share a Transfer that lives as
 * long as they do.
 */
#include "services/qt_http_client.h"

#include "core/base/log_sink.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

QtHttpClient::QtHttpClient(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("HttpClient"));
}

namespace {
QNetworkRequest make_request(const QString& url, const HttpClient::Headers& headers, int timeout_ms)
{
    QNetworkRequest req{QUrl(url)};
    // Limits silence, not total time: a reply that keeps trickling never trips it, so finish adds
    // its own deadline.
    req.setTransferTimeout(timeout_ms);
    // Redirects are followed, except from https down to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : headers)
        req.setRawHeader(name, value);
    return req;
}
} // namespace

void QtHttpClient::get(const QString& url, const Headers& headers, Callback done)
{
    get_within(url, headers, Limits::api(), std::move(done));
}

void QtHttpClient::get_within(const QString& url, const Headers& headers, const Limits& limits, Callback done)
{
    finish(_nam.get(make_request(url, headers, transfer_timeout_ms)), limits, std::move(done));
}

void QtHttpClient::post(const QString& url, const QByteArray& body, const Headers& headers, Callback done)
{
    QNetworkRequest req = make_request(url, headers, transfer_timeout_ms);
    // JSON is only the default; a Content-Type from the caller stays.
    if (!req.hasRawHeader("Content-Type"))
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    finish(_nam.post(req, body), Limits::api(), std::move(done));
}

void QtHttpClient::finish(QNetworkReply* reply, const Limits& limits, Callback done)
{
    // The body is taken as it arrives, so no more than the limit (and one
    // read past it) is ever held; the reason a transfer was cut off, if any.
    struct Transfer
    {
        QByteArray body;
        QString refused;
    };
    auto transfer = std::make_shared<Transfer>();
    // A negative limit counts as 0, which refuses any non-empty body.
    const qint64 max_bytes = std::max<qint64>(0, limits.max_body_bytes);
    QPointer<QtHttpClient> self(this);
    auto refuse = [reply, transfer, self](const QString& reason) {
        if (!transfer->refused.isEmpty())
            return;
        // Set before the abort, because abort raises finished and that handler reads it to choose
        // the result. The first reason wins.
        transfer->refused = reason;
        transfer->body.clear();
        transfer->body.squeeze();
        if (self && self->log)
            self->log->warn(QStringLiteral("[HTTP] Refused %1: %2").arg(reply->url().toString(QUrl::RemoveQuery), reason));
        reply->abort();
    };
    auto too_large = [max_bytes] { return QStringLiteral("body larger than %1 bytes").arg(max_bytes); };

    int deadline = std::max(1, limits.deadline_ms);
    // A cap of zero or less is ignored; with a limit of 15000 and a cap of 200 the deadline is 200
    // ms.
    if (deadline_cap_ms > 0)
        deadline = std::min(deadline, deadline_cap_ms);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [refuse, deadline] {
        refuse(QStringLiteral("not finished within %1 ms").arg(deadline));
    });
    timer->start(deadline);

    // A declared length beyond the limit is refused before any of it comes.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse, too_large, max_bytes] {
        bool ok = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        // Without a declared length ok stays false, and the count in take decides.
        if (ok && declared > max_bytes)
            refuse(too_large());
    });
    auto take = [reply, transfer, refuse, too_large, max_bytes] {
        if (!transfer->refused.isEmpty() || !reply->isOpen())
            return;
        // The extra byte tells a full body from one too large: with a limit of 100 and 90 held, up
        // to 11 are read, and 101 is refused while 100 passes.
        transfer->body += reply->read(max_bytes - transfer->body.size() + 1);
        if (transfer->body.size() > max_bytes)
            refuse(too_large());
    };
    connect(reply, &QNetworkReply::readyRead, reply, take);
    // Bound to the client, so the callback does not run once the client is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, transfer, take, done = std::move(done)]() {
        // Collects what is still buffered; this may itself refuse the body, so it must precede the
        // check below.
        take();
        const bool refused = !transfer->refused.isEmpty();
        const int status = refused ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = refused ? QByteArray() : std::move(transfer->body);
        // Deferred, since the reply is still emitting its signal here.
        reply->deleteLater();
        if (done)
            done(status, body);
    });
}
