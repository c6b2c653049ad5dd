#include "services/qt_http_client.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

QtHttpClient::QtHttpClient(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("HttpClient"));
}

namespace {
QNetworkRequest make_request(const QString& url, const HttpClient::Headers& headers, int timeout_ms)
{
    QNetworkRequest req{QUrl(url)};
    req.setTransferTimeout(timeout_ms);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : headers)
        req.setRawHeader(name, value);
    return req;
}
} // namespace

void QtHttpClient::get(const QString& url, const Headers& headers, Callback done)
{
    finish(_nam.get(make_request(url, headers, transfer_timeout_ms)), std::move(done));
}

void QtHttpClient::post(const QString& url, const QByteArray& body, const Headers& headers, Callback done)
{
    QNetworkRequest req = make_request(url, headers, transfer_timeout_ms);
    if (!req.hasRawHeader("Content-Type"))
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    finish(_nam.post(req, body), std::move(done));
}

void QtHttpClient::finish(QNetworkReply* reply, Callback done)
{
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)]() {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply that never connected has a closed device; reading it only warns.
        const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        reply->deleteLater();
        if (done)
            done(status, body);
    });
}
