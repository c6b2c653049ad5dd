#pragma once
// What the rules need of the world outside the core, as small interfaces.
// The services layer implements them (the server client, the HTTP client,
// the sound service, the match theme, the browser build's page bridge);
// tests implement them with doubles. Every pointer to a port may be null:
// callers then carry on without it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// The server client is a QObject of its own, with its state and signals.
#include "core/online/network_link.h"

// An asynchronous HTTP client. The callback runs later on the main loop with
// the status code (0 when there was no response) and the body.
class HttpClient
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Callback = std::function<void(int status, const QByteArray& body)>;

    // What one request may cost: the largest body it takes and how long the
    // whole transfer may last, however steadily bytes arrive. A request
    // beyond either is cut off and ends as a failure (status 0, no body).
    struct Limits
    {
        qint64 max_body_bytes = 2 * 1024 * 1024;
        int deadline_ms = 60000;

        // The kinds of request the game makes. The built-in card file is
        // about 60 KB and a card's art a few hundred: each limit leaves a
        // wide margin over what a real server sends, and keeps the parse of
        // the largest body taken to a fraction of a second.
        static Limits api() { return {}; }
        static Limits card_set() { return {4 * 1024 * 1024, 60000}; }
        static Limits art_manifest() { return {1024 * 1024, 30000}; }
        static Limits picture() { return {4 * 1024 * 1024, 30000}; }
        static Limits decorative_picture() { return {8 * 1024 * 1024, 30000}; }
    };

    virtual ~HttpClient() = default;
    // Within Limits::api().
    virtual void get(const QString& url, const Headers& headers, Callback done) = 0;
    virtual void post(const QString& url, const QByteArray& body, const Headers& headers,
                      Callback done) = 0;
    // A GET within the limits of its kind; a client that cannot hold a
    // request to them (a test double) answers as `get` does.
    virtual void get_within(const QString& url, const Headers& headers, const Limits& limits, Callback done)
    {
        (void)limits;
        get(url, headers, std::move(done));
    }
};

// The browser build's bridge to its hosting page: evaluate a script text in
// the page and read back its value (a text, a number or a truth value).
class PageBridge
{
public:
    virtual ~PageBridge() = default;
    virtual QVariant eval(const QString& script) = 0;
};

// Named sounds and music, as the rules ask for them.
class SoundPort
{
public:
    virtual ~SoundPort() = default;
    virtual void play_sfx_named(const QString& name, double volume_db = 0.0) = 0;
    virtual void play_gameplay_music() = 0;
    virtual void stop_music() = 0;
};

// The per-match accent theme.
class ThemePort
{
public:
    virtual ~ThemePort() = default;
    virtual void roll_for_match() = 0;
};
