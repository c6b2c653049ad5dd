#pragma once
// The HTTP client of the program: Qt's network access with a transfer
// time-out, reporting the status (0 without a response) and the body.

#include "core/ports.h"

#include <QNetworkAccessManager>
#include <QObject>

class QtHttpClient : public QObject, public HttpClient
{
    Q_OBJECT
public:
    explicit QtHttpClient(QObject* parent = nullptr);

    void get(const QString& url, const Headers& headers, Callback done) override;
    void post(const QString& url, const QByteArray& body, const Headers& headers, Callback done) override;
    // Downloads to memory like get; kept for symmetry with file downloads.
    QNetworkAccessManager* manager() { return &_nam; }

    int transfer_timeout_ms = 15000;

private:
    void finish(class QNetworkReply* reply, Callback done);
    QNetworkAccessManager _nam;
};
