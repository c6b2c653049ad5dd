#pragma once
// A scripted game server on 127.0.0.1 for tests: the game socket (JSON text
// frames at /ws on a QWebSocketServer) beside a LoopbackHttpServer for the
// web requests. start() points OSTREVANE_SERVER_URL and OSTREVANE_WS_URL at
// it (the old values come back when it goes), so a world made afterwards
// talks to it.
//
// Scripting, per test:
//   - replies by client frame type (`reply`), or a handler (`on`); the auth
//     frame is answered with auth_ok unless `auto_auth_ok` is off;
//   - frames and raw text pushed to the clients at any time (`push`, `push_raw`);
//   - every client frame recorded (`frames`, `frames_of`);
//   - admission: accept, refuse (nothing listens on the port), or accept the
//     socket and close it at once;
//   - dropping a client (`drop`: the connection is lost without a close
//     handshake) or closing it normally (`close_client`);
//   - a delay before scripted replies;
//   - bounded waits that keep the current world's frames ticking.

#include "support/loopback_http_server.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWebSocketServer>
#include <functional>

class QWebSocket;

class LoopbackGameServer : public QObject
{
    Q_OBJECT
public:
    struct Frame
    {
        int client = 0;   // index of the connection, in order of arrival
        QString text;     // as received
        QVariantMap json; // the parsed object (empty when not an object)
        QString type() const { return json.value(QStringLiteral("type")).toString(); }
    };
    enum class Admission { Accept, Refuse, AcceptThenClose };
    using Handler = std::function<void(int client, const QVariantMap& frame)>;

    explicit LoopbackGameServer(QObject* parent = nullptr);
    ~LoopbackGameServer() override;

    // Listens on free ports of 127.0.0.1 (socket and web) and sets the
    // environment addresses.
    bool start();
    // The server is gone: every client is dropped and nothing listens.
    void stop();
    // Listens again on the same port after stop() or Refuse.
    bool resume();

    QString ws_url() const;
    QString base_url() const { return _http.base_url(); }
    quint16 port() const { return _port; }
    LoopbackHttpServer& http() { return _http; }

    void set_admission(Admission admission);
    Admission admission() const { return _admission; }

    // Scripted answers to a client frame of `type`, sent in order to the
    // client that sent it (after `reply_delay_ms`).
    void reply(const QString& type, const QVariantMap& frame) { _replies[type].append(frame); }
    void reply(const QString& type, const QList<QVariantMap>& frames) { _replies[type].append(frames); }
    // A handler for frames of `type`; it runs instead of the replies.
    void on(const QString& type, Handler handler) { _handlers.insert(type, std::move(handler)); }
    void clear_script();
    bool auto_auth_ok = true; // answers "auth" with auth_ok (user_id: discord_id, else username)
    int reply_delay_ms = 0;

    // To one client (by index) or, with -1, to every open client.
    void push(const QVariantMap& frame, int client = -1);
    void push_raw(const QString& text, int client = -1);
    void drop(int client = -1);
    void close_client(int client = -1);

    const QList<Frame>& frames() const { return _frames; }
    QList<QVariantMap> frames_of(const QString& type) const;
    int count_of(const QString& type) const;
    void clear_frames() { _frames.clear(); }
    int connections() const { return int(_clients.size()); } // every socket accepted
    int open_clients() const;
    QStringList paths() const { return _paths; }             // request paths, in order

    // Bounded waits; each keeps the current world's frames ticking.
    bool wait_for_frames(const QString& type, int count = 1, int timeout_ms = 5000);
    bool wait_for_connections(int count, int timeout_ms = 5000);

signals:
    void frame_received(int client, const QVariantMap& frame);

private:
    void on_connection();
    void on_text(int client, const QString& text);
    void send_to(int client, const QString& text);
    QList<int> targets(int client) const;

    QWebSocketServer _server;
    LoopbackHttpServer _http;
    quint16 _port = 0;
    Admission _admission = Admission::Accept;
    QList<QPointer<QWebSocket>> _clients;
    QList<Frame> _frames;
    QStringList _paths;
    QHash<QString, QList<QVariantMap>> _replies;
    QHash<QString, Handler> _handlers;
    QByteArray _old_server_url, _old_ws_url;
    bool _had_server_url = false, _had_ws_url = false;
};

// Processes events and ticks the current world's frames (without moving its
// clock) until `done` holds or `timeout_ms` of real time pass. True when it held.
bool pump_until(const std::function<bool()>& done, int timeout_ms = 5000);
// Processes events and ticks frames for `ms` of real time.
void pump_for(int ms);
