#pragma once
// The HTTP client of the program: Qt's network access, reporting the status
// (0 without a usable response) and the body. Every request has two clocks,
// an idle time-out (no byte for that long) and a deadline for the whole
// transfer, and a body limit fitting its kind: a reply beyond either is cut
// off, said in one "[HTTP]" line and reported as a failure, so callers keep
// their last good data.

#include "core/ports.h"

#include <QNetworkAccessManager>
#include <QObject>

class LogSink;

class QtHttpClient : public QObject, public HttpClient
{
    Q_OBJECT
public:
    explicit QtHttpClient(QObject* parent = nullptr);

    void get(const QString& url, const Headers& headers, Callback done) override;
    void post(const QString& url, const QByteArray& body, const Headers& headers, Callback done) override;
    void get_within(const QString& url, const Headers& headers, const Limits& limits, Callback done) override;
    QNetworkAccessManager* manager() { return &_nam; }

    int transfer_timeout_ms = 15000; // idle time allowed between two bytes
    // When above 0, no request's deadline is longer (tests shorten it).
    int deadline_cap_ms = 0;
    // Where refusals are said; none keeps them quiet.
    LogSink* log = nullptr;

private:
    void finish(class QNetworkReply* reply, const Limits& limits, Callback done);
    QNetworkAccessManager _nam;
};
