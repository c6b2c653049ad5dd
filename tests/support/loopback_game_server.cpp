/*
 * Runs a WebSocket server on the loopback address and plays the game server's side from a script.
 * Each accepted socket gets an index in `_clients`, and its text goes through `on_text`, which
 * records the frame, then hands it to a handler or sends the scripted replies. Outgoing traffic
 * picks its clients through `targets`, where a negative index means all that still exist. The
 * process environment carries the addresses, so start() must run before the code under test reads
 * them. Waiting is done by pumping the event loop in this same thread.
 */
#include "support/loopback_game_server.h"

#include "core/base/frame_tick.h"
#include "core/world.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

LoopbackGameServer::LoopbackGameServer(QObject* parent)
    : QObject(parent), _server(QStringLiteral("loopback"), QWebSocketServer::NonSecureMode)
{
    connect(&_server, &QWebSocketServer::newConnection, this, &LoopbackGameServer::on_connection);
}

LoopbackGameServer::~LoopbackGameServer()
{
    for (const QPointer<QWebSocket>& c : std::as_const(_clients))
        if (c)
            c->abort();
    _server.close();
    if (_had_server_url)
        qputenv("OSTREVANE_SERVER_URL", _old_server_url);
    else
        qunsetenv("OSTREVANE_SERVER_URL");
    if (_had_ws_url)
        qputenv("OSTREVANE_WS_URL", _old_ws_url);
    else
        qunsetenv("OSTREVANE_WS_URL");
}

bool LoopbackGameServer::start()
{
    // Port 0 lets the system pick a free port. It is kept in `_port` because a closed server no
    // longer reports it, and resume() needs the same one for clients that reconnect to the old
    // address.
    if (!_http.start() || !_server.listen(QHostAddress::LocalHost, 0))
        return false;
    _port = _server.serverPort();
    // Whether the variable was set is kept apart from its value, since qgetenv gives an empty
    // array both for an unset variable and for an empty one.
    _had_server_url = qEnvironmentVariableIsSet("OSTREVANE_SERVER_URL");
    _old_server_url = qgetenv("OSTREVANE_SERVER_URL");
    _had_ws_url = qEnvironmentVariableIsSet("OSTREVANE_WS_URL");
    _old_ws_url = qgetenv("OSTREVANE_WS_URL");
    qputenv("OSTREVANE_SERVER_URL", _http.base_url().toUtf8());
    qputenv("OSTREVANE_WS_URL", ws_url().toUtf8());
    return true;
}

void LoopbackGameServer::stop()
{
    // Closing the listener does not end sockets already accepted, so they are aborted separately.
    drop(-1);
    _server.close();
}

bool LoopbackGameServer::resume()
{
    return _server.isListening() || _server.listen(QHostAddress::LocalHost, _port);
}

QString LoopbackGameServer::ws_url() const { return QStringLiteral("ws://127.0.0.1:%1/ws").arg(_port); }

void LoopbackGameServer::set_admission(Admission admission)
{
    // Refuse stops new connections but leaves the open clients alone; AcceptThenClose takes effect
    // in on_connection, for sockets that arrive later.
    _admission = admission;
    if (admission == Admission::Refuse)
        _server.close();
    else
        resume();
}

void LoopbackGameServer::clear_script()
{
    _replies.clear();
    _handlers.clear();
}

void LoopbackGameServer::on_connection()
{
    while (QWebSocket* sock = _server.nextPendingConnection()) {
        sock->setParent(this);
        // Entries are never removed from `_clients`, so an index keeps naming the same connection.
        // After a socket is deleted its QPointer turns null, and the slot stays.
        const int index = int(_clients.size());
        _clients.append(sock);
        _paths.append(sock->requestUrl().path());
        connect(sock, &QWebSocket::disconnected, sock, &QObject::deleteLater);
        // A socket turned away here has already been counted and its path recorded, so
        // connections() includes it, but its messages are never read.
        if (_admission == Admission::AcceptThenClose || sock->requestUrl().path() != QLatin1String("/ws")) {
            sock->close();
            continue;
        }
        connect(sock, &QWebSocket::textMessageReceived, this,
                [this, index](const QString& text) { on_text(index, text); });
    }
}

void LoopbackGameServer::on_text(int client, const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    Frame f{client, text, doc.isObject() ? doc.object().toVariantMap() : QVariantMap()};
    // Recorded before the signal and the handler run, so both can already find this frame in
    // `_frames`.
    _frames.append(f);
    emit frame_received(client, f.json);
    const QString type = f.type();
    if (const auto h = _handlers.constFind(type); h != _handlers.constEnd()) {
        h.value()(client, f.json);
        return;
    }
    // Scripted replies for "auth" take the place of the automatic auth_ok; that one is built when
    // the list is empty.
    QList<QVariantMap> answers = _replies.value(type);
    if (answers.isEmpty() && type == QLatin1String("auth") && auto_auth_ok) {
        const QString id = f.json.value(QStringLiteral("discord_id")).toString();
        answers.append({{QStringLiteral("type"), QStringLiteral("auth_ok")},
                        {QStringLiteral("user_id"),
                         id.isEmpty() ? f.json.value(QStringLiteral("username")).toString() : id}});
    }
    for (const QVariantMap& a : std::as_const(answers)) {
        // Each answer gets its own timer from the same moment, so the delay does not add up: three
        // replies with a delay of 50 all fall due after about 50 ms.
        if (reply_delay_ms > 0)
            QTimer::singleShot(reply_delay_ms, this, [this, client, a] { push(a, client); });
        else
            push(a, client);
    }
}

QList<int> LoopbackGameServer::targets(int client) const
{
    QList<int> out;
    // An index out of range gives an empty list, so pushing to or dropping such a client does
    // nothing.
    for (int i = 0; i < _clients.size(); ++i)
        if ((client < 0 || client == i) && _clients.at(i))
            out.append(i);
    return out;
}

void LoopbackGameServer::send_to(int client, const QString& text)
{
    // value() gives a null pointer for an unknown index, and a socket that is already closing is
    // skipped.
    if (QWebSocket* s = _clients.value(client); s && s->state() == QAbstractSocket::ConnectedState)
        s->sendTextMessage(text);
}

void LoopbackGameServer::push(const QVariantMap& frame, int client)
{
    push_raw(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(frame)).toJson(QJsonDocument::Compact)),
             client);
}

void LoopbackGameServer::push_raw(const QString& text, int client)
{
    for (int i : targets(client))
        send_to(i, text);
}

void LoopbackGameServer::drop(int client)
{
    for (int i : targets(client))
        _clients.at(i)->abort();
}

void LoopbackGameServer::close_client(int client)
{
    for (int i : targets(client))
        _clients.at(i)->close();
}

QList<QVariantMap> LoopbackGameServer::frames_of(const QString& type) const
{
    QList<QVariantMap> out;
    for (const Frame& f : _frames)
        if (f.type() == type)
            out.append(f.json);
    return out;
}

int LoopbackGameServer::count_of(const QString& type) const { return int(frames_of(type).size()); }

int LoopbackGameServer::open_clients() const
{
    int n = 0;
    for (const QPointer<QWebSocket>& c : _clients)
        if (c && c->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

bool LoopbackGameServer::wait_for_frames(const QString& type, int count, int timeout_ms)
{
    return pump_until([&] { return count_of(type) >= count; }, timeout_ms);
}

bool LoopbackGameServer::wait_for_connections(int count, int timeout_ms)
{
    return pump_until([&] { return connections() >= count; }, timeout_ms);
}

bool pump_until(const std::function<bool()>& done, int timeout_ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The world is looked up on each pass, because the events just processed may have created
        // or destroyed it.
        if (World* w = World::current(); w && w->frames)
            w->frames->tick(0.016);
        // Checked after the events and before the time limit, so even a timeout of 0 gets one full
        // pass.
        if (done())
            return true;
        if (timer.elapsed() >= timeout_ms)
            return false;
        QTest::qSleep(1);
    }
}

void pump_for(int ms)
{
    // The condition never holds, so the time limit ends the loop.
    pump_until([] { return false; }, ms);
}
