/*
 * Holds the game's connection to its server: the player's sign-in, HTTP requests, and one
 * WebSocket at a time. The socket's signals only put events into a queue, tagged with the number
 * of the attempt they belong to; `on_frame` drains that queue through `poll`, so messages are
 * handled inside the game's frame. A text goes through `_handle_message` to the reader for its
 * type, which updates the shared room, standings or unread state before it emits a signal. A lost
 * connection is retried from `on_frame` while a room code is set, up to a fixed number of
 * attempts.
 */
#include "services/network_manager.h"

#include "services/frame_reader.h"

#include "core/base/clock.h"
#include "core/base/frame_tick.h"
#include "core/base/paths.h"
#include "core/base/signal_bus.h"
#include "core/cards/card_record.h"
#include "core/cards/database.h"
#include "core/ports.h"
#include "core/world.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QWebSocket>
#include <limits>
#include <memory>

namespace {

const QString kType = QStringLiteral("type");

QString str(const QVariantMap& m, const char* key, const QString& fallback = QString())
{
    return rec::get_string(m, QLatin1String(key), fallback);
}

int num(const QVariantMap& m, const char* key, int fallback = 0) { return rec::get_int(m, QLatin1String(key), fallback); }

QVariantList list(const QVariantMap& m, const char* key) { return rec::get_list(m, QLatin1String(key)); }

// A JSON object text, or an empty map for anything else.
QVariantMap object_of(const QByteArray& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
}

QString auth_file() { return Paths::user_file(QStringLiteral("auth.json")); }

// The page script that finds the browser build's player: the embedding
// page's signed-in user, else the page's token cookie checked against the
// page's own server. It returns a JSON text.
const char* const kIdentityScript = R"JS((function(){
function fail(){return JSON.stringify({username:'',discord_id:'',auth_failed:true});}
function cookieToken(){var c=String(document.cookie||'');var i=c.indexOf('token=');
while(i>0&&c.charAt(i-1)!==' '){i=c.indexOf('token=',i+1);}
if(i<0)return '';var e=c.indexOf(';',i);return c.substring(i+6,e<0?c.length:e);}
try{var u=window.parent&&window.parent.currentUser;
if(u&&u.username&&u.username!=='Discord User'){return JSON.stringify({username:String(u.username),
discord_id:String(u.discord_id||''),avatar:String(u.avatar||'')});}}catch(e){}
try{var t=cookieToken();if(!t)return fail();
var x=new XMLHttpRequest();x.open('GET','/api/auth/me',false);
x.setRequestHeader('Authorization','Bearer '+t);x.send(null);
if(x.status!==200)return fail();var r=JSON.parse(x.responseText);var s=r&&r.user;
if(!s||typeof s!=='object')return fail();
var n=s.display_name||s.global_name||s.username||'';var id=s.discord_id||'';
var a=s.avatar_url||(s.avatar?('https://cdn.discordapp.com/avatars/'+id+'/'+s.avatar+'.png?size=64'):'');
return JSON.stringify({username:String(n),discord_id:String(id),avatar:String(a)});}catch(e){return fail();}
})())JS";

// A page that forbids reading its cookies makes the access throw; the script then answers with an
// empty text, which counts as no token.
const char* const kCookieScript = "(function(){try{return String(document.cookie||'');}catch(e){return '';}})()";

const char* const kLocationScript =
    "(function(){try{return JSON.stringify({protocol:String(window.location.protocol),"
    "host:String(window.location.host)});}catch(e){return '';}})()";

// The two places are tried apart, because reading the parent of another origin throws and must not
// spoil the answer from the page itself.
const char* const kSandboxScript =
    "(function(){try{if(window.__ovn_sandbox)return String(window.__ovn_sandbox);}catch(e){}"
    "try{if(window.parent&&window.parent.__ovn_sandbox)return String(window.parent.__ovn_sandbox);}catch(e){}"
    "return '';})()";

} // namespace

// The sign-in is settled before the connection is tried, as `connect_to_server` needs it for the
// auth frame. Without an id or a token nothing is opened here, and a later caller has to ask for
// the connection.
NetworkManager::NetworkManager(World* world, QObject* parent) : NetworkLink(world, parent), _world(world)
{
    setObjectName(QStringLiteral("NetworkManager"));
    if (_world && _world->frames)
        connect(_world->frames, &FrameTick::frame, this, &NetworkManager::on_frame);
    // Polling stays off until a socket exists.
    check_auth_on_startup();
    if (!auth_failed && (!local_discord_id.isEmpty() || !auth_token.isEmpty()))
        connect_to_server();
}

// The socket is a child object that the QObject base would delete only after this class's own
// members are gone. Dropping it here cuts its signals while the queue they write to still exists.
NetworkManager::~NetworkManager() { drop_socket(); }

// Runs `fn` from the event loop, after the current call has returned. With this object as the
// timer's context, `fn` is not run once the object is destroyed.
void NetworkManager::later(std::function<void()> fn) { QTimer::singleShot(0, this, std::move(fn)); }

// ---- Helpers for addresses, credentials and log lines -------------------------------

QString NetworkManager::token_from_cookie(const QString& cookie)
{
    static const QString key = QStringLiteral("token=");
    // A match counts only at the start or behind a space, so the end of another cookie's name is
    // passed over. In `xtoken=1; token=abc` the match at 1 follows an x, the next one at 10
    // follows a space, and the result is `abc`.
    qsizetype i = cookie.indexOf(key);
    while (i > 0 && cookie.at(i - 1) != QLatin1Char(' '))
        i = cookie.indexOf(key, i + 1);
    if (i < 0)
        return {};
    const qsizetype start = i + key.size();
    const qsizetype end = cookie.indexOf(QLatin1Char(';'), start);
    // A length of -1 takes the rest of the text, for a token that is the last cookie.
    return cookie.mid(start, end < 0 ? -1 : end - start);
}

// Decides whether the sign-in may travel to an address: over an encrypted scheme to any host,
// otherwise only to this machine.
bool NetworkManager::credential_allowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return true;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Makes outside text fit for one log line: line breaks and other control characters become visible
// escapes, and the length is held to `limit`. Texts from the server or the page should pass
// through here before they are logged.
QString NetworkManager::log_quote(const QString& text, qsizetype limit)
{
    QString out;
    // The limit counts UTF-16 units of the source, so the result can be longer once escapes are
    // written out.
    const qsizetype n = std::min(text.size(), limit);
    out.reserve(n + 16);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else if (c.isSurrogate() && (i + 1 >= n || !c.isHighSurrogate() || !text.at(i + 1).isLowSurrogate()))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')); // half a pair
        else if (c.isHighSurrogate()) {
            // A whole surrogate pair is copied in one step, and `++i` passes over its low half. A
            // pair cut by the limit does not get here: its high half has no partner before `n` and
            // is escaped above.
            out += c;
            out += text.at(++i);
        } else
            out += c;
    }
    if (text.size() > limit)
        out += QStringLiteral("... (%1 characters)").arg(text.size());
    return out;
}

// The saved token goes first. In the browser build it is empty, so the cookie is read afresh at
// each call and a token changed by the page is picked up.
QString NetworkManager::credential() const
{
    if (!auth_token.isEmpty())
        return auth_token;
    if (_world && _world->page)
        return token_from_cookie(_world->page->eval(QLatin1String(kCookieScript)).toString());
    return {};
}

// Every token that leaves in a request or an auth frame is cleared here first. An empty result
// means either that there is none or that it may not go to this address; the callers then send
// without it or give up.
QString NetworkManager::credential_for(const QUrl& url)
{
    const QString c = credential();
    if (c.isEmpty() || credential_allowed(url))
        return c;
    const QString host = url.host();
    // One warning for each host, since this runs again for every request and every reconnect.
    if (!_plain_hosts_warned.contains(host)) {
        _plain_hosts_warned.insert(host);
        _world->log.warn(QStringLiteral("NetworkManager: Not sending the sign-in credential over an unencrypted "
                                        "connection to %1")
                             .arg(log_quote(host)));
    }
    return {};
}

// ---- Identity ------------------------------------------------------------------------

void NetworkManager::check_auth_on_startup()
{
    if (_world && _world->page) {
        // In the browser the page decides who the player is, and the saved file is not read. The
        // script waits for its own request, so the answer is complete when `eval` returns.
        const QVariant result = _world->page->eval(QLatin1String(kIdentityScript));
        const QVariantMap found = object_of(result.toString().toUtf8());
        local_username = str(found, "username");
        local_discord_id = str(found, "discord_id");
        local_avatar = str(found, "avatar");
        // A name alone is not a sign-in: without a Discord id the check counts as failed. An
        // answer that is not a JSON object gives an empty map and ends the same way.
        auth_failed = rec::get_bool(found, QStringLiteral("auth_failed"), false) || local_discord_id.isEmpty();
        auth_token.clear();
        auth_checked = true;
        return;
    }
    // A missing file, an unreadable one and one that is not a JSON object all leave `saved` empty,
    // and so end in the branch without a token.
    QFile file(auth_file());
    QVariantMap saved;
    if (file.open(QIODevice::ReadOnly))
        saved = object_of(file.readAll());
    const QString token = str(saved, "token");
    if (!token.isEmpty()) {
        auth_token = token;
        local_username = str(saved, "username");
        local_discord_id = str(saved, "discord_id");
        // The file holds no avatar, so there is none to restore.
        local_avatar.clear();
        // The saved sign-in is taken as good at once, so the constructor can connect without
        // waiting. The answer to `check_token` comes later and may still clear it.
        auth_failed = false;
        check_token();
    } else {
        auth_failed = true;
        local_username.clear();
    }
    auth_checked = true;
}

void NetworkManager::check_token()
{
    const QString url = SERVER_BASE_URL() + QStringLiteral("/api/auth/me");
    if (credential_for(QUrl(url)).isEmpty())
        return; // the token may not travel there; the sign-in stands unchecked
    // The reply can arrive after this object is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<NetworkManager> self(this);
    http_call(url, QStringLiteral("GET"), {},
              {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + auth_token.toUtf8()}},
              [self](int status, const QByteArray& body) {
                  if (self)
                      self->on_token_checked(status, body);
              });
}

// Only a clear answer from the server ends the sign-in: 401, 403, or a 200 whose object has no
// user. Status 0 from a timeout, a 500, or a 200 that is not a JSON object leave it as it was, so
// a player who starts offline stays signed in.
void NetworkManager::on_token_checked(int status, const QByteArray& body)
{
    if (status == 200) {
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        if (!doc.isObject())
            return; // not an answer about the token: keep the sign-in
        const QVariantMap reply = doc.object().toVariantMap();
        const auto user = reply.constFind(QStringLiteral("user"));
        // A user of null or of another type fails this test and falls through to the clearing
        // below.
        if (user != reply.constEnd() && user->typeId() == QMetaType::QVariantMap) {
            const QVariantMap u = user->toMap();
            // The display name wins over the account name; when the reply has neither, the saved
            // name stays.
            if (u.contains(QStringLiteral("display_name")))
                local_username = str(u, "display_name");
            else if (u.contains(QStringLiteral("username")))
                local_username = str(u, "username");
            local_discord_id = str(u, "discord_id");
            _world->log.print(QStringLiteral("[NetworkManager] Token validated for: %1").arg(log_quote(local_username)));
            return;
        }
    } else if (status != 401 && status != 403) {
        return; // no answer, or the server's own trouble: the sign-in stays
    }
    _world->log.print(QStringLiteral("[NetworkManager] Saved token invalid, clearing auth"));
    clear_auth();
}

// Returns true only when the new file is in place. Until `commit` the text sits in a temporary
// file, so a failure on the way leaves the previous sign-in file untouched.
bool NetworkManager::write_auth_file(const QString& token, const QString& username, const QString& discord_id)
{
    QSaveFile file(auth_file());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Readable by its owner only, before the token is written into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject o{{QStringLiteral("token"), token},
                        {QStringLiteral("username"), username},
                        {QStringLiteral("discord_id"), discord_id}};
    file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return false;
    // Set once more on the file under its final name; the result is not checked, because the
    // sign-in is already stored by then.
    QFile::setPermissions(auth_file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void NetworkManager::save_auth(const QString& token, const QString& username, const QString& discord_id)
{
    // The base class takes the sign-in first, whatever the disk does. A failed write is not
    // reported to the caller and shows only as a missing log line.
    NetworkLink::save_auth(token, username, discord_id);
    if (write_auth_file(token, username, discord_id))
        _world->log.print(QStringLiteral("[NetworkManager] Auth saved for: %1").arg(log_quote(username)));
}

void NetworkManager::clear_auth()
{
    NetworkLink::clear_auth();
    // Without this the next start would find the old token and sign in with it again.
    if (QFile::exists(auth_file()))
        QFile::remove(auth_file());
}

// Asks for the counts over HTTP and replaces the local ones when the answer comes. A failed
// request, or a reply without an "unread" object, leaves the old counts and emits nothing.
void NetworkManager::fetch_unread_counts()
{
    QPointer<NetworkManager> self(this);
    api_request(QStringLiteral("/api/messages/unread"), [self](bool ok, const QVariantMap& reply) {
        if (!self || !ok)
            return;
        const auto unread = reply.constFind(QStringLiteral("unread"));
        if (unread == reply.constEnd() || unread->typeId() != QMetaType::QVariantMap)
            return;
        QMap<QString, int> counts;
        const QVariantMap m = unread->toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            int n = 0;
            if (rec::to_whole(it.value(), &n))
                counts.insert(it.key(), n);
        }
        // The map is replaced, not merged, so a sender missing from the reply loses the old count.
        // The total comes from its own field and is not summed from the map.
        self->unread_messages = counts;
        self->total_unread = num(reply, "total");
        emit self->unread_counts_updated(self->unread_messages);
    });
}

// ---- HTTP --------------------------------------------------------------------------

void NetworkManager::http_call(const QString& url, const QString& method, const QByteArray& body,
                               const QList<QPair<QByteArray, QByteArray>>& headers,
                               std::function<void(int, const QByteArray&)> done)
{
    // Whichever comes first, the reply or the deadline, answers; the other
    // finds the call answered and does nothing.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared by all copies of this function, as both the timer and the HTTP client
    // hold one. A plain captured bool would be separate in each copy, and `done` could run twice.
    auto once = [answered, done = std::move(done)](int status, const QByteArray& reply) {
        if (*answered)
            return;
        *answered = true;
        if (done)
            done(status, reply);
    };
    HttpClient* http = _world ? _world->http : nullptr;
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!http || !parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // An address that cannot be used answers with status 0 like a timeout, but from the event
        // loop, so on this path `done` does not run before `http_call` has returned.
        later([once] { once(0, {}); });
        return;
    }
    // Started before the request, so the deadline covers all of it. It does not stop the request;
    // a reply that comes later is ignored.
    QTimer::singleShot(api_timeout_ms, this, [once] { once(0, {}); });
    // Everything but POST goes out as GET, so other methods must be turned away earlier, as
    // `api_request` does.
    if (method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0)
        http->post(url, body, headers, once);
    else
        http->get(url, headers, once);
}

// Sends a request to the game server's API and hands the callback either true with the reply's
// object or false with an "error" text such as "HTTP 404". A 2xx reply that is not a JSON object
// still counts as success, with an empty map.
void NetworkManager::api_request(const QString& endpoint, ApiCallback callback, const QString& method,
                                 const QString& body)
{
    const QString url = SERVER_BASE_URL() + endpoint;
    HttpClient::Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    // Without a credential the request is still sent, only without the Authorization header.
    const QString token = credential_for(QUrl(url));
    if (!token.isEmpty())
        headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
    const bool post = method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0;
    const bool get = method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0;
    if (!post && !get) {
        // The HTTP port speaks GET and POST only.
        later([callback] {
            if (callback)
                callback(false, {{QStringLiteral("error"), QStringLiteral("HTTP 0")}});
        });
        return;
    }
    http_call(url, method, body.toUtf8(), headers, [callback](int status, const QByteArray& reply) {
        if (!callback)
            return;
        // Status 0, from a timeout or an unusable address, becomes "HTTP 0", the same text that an
        // unsupported method gets above.
        if (status < 200 || status > 299)
            callback(false, {{QStringLiteral("error"), QStringLiteral("HTTP %1").arg(status)}});
        else
            callback(true, object_of(reply));
    });
}

// ---- The socket ----------------------------------------------------------------------

QString NetworkManager::_build_server_url() const
{
    // The address is chosen in order: the host that served the page, then the environment
    // variable, then the default of the build. A page loaded over https gets `wss`, since browsers
    // refuse a plain socket from such a page.
    if (_world && _world->page) {
        const QVariantMap where = object_of(_world->page->eval(QLatin1String(kLocationScript)).toString().toUtf8());
        const QString host = str(where, "host");
        if (!host.isEmpty())
            return (str(where, "protocol") == QLatin1String("https:") ? QStringLiteral("wss://")
                                                                        : QStringLiteral("ws://")) +
                   host + QStringLiteral("/ws");
    }
    const QString env = qEnvironmentVariable("OSTREVANE_WS_URL");
    if (!env.isEmpty())
        return env;
#ifndef NDEBUG
    return QStringLiteral("ws://127.0.0.1:3847/ws");
#else
    return SERVER_WS_URL();
#endif
}

// Looks in the database object first and asks the page only when nothing is kept there. An id
// found on the page is stored, so later connections use the same one without running the script
// again.
QString NetworkManager::_get_sandbox_id()
{
    Database* db = _world ? _world->database : nullptr;
    if (db && !db->sandbox_session_id.isEmpty())
        return db->sandbox_session_id;
    if (_world && _world->page) {
        const QVariant found = _world->page->eval(QLatin1String(kSandboxScript));
        const QString id = found.typeId() == QMetaType::QString ? found.toString() : QString();
        if (!id.isEmpty()) {
            if (db)
                db->sandbox_session_id = id;
            return id;
        }
    }
    return {};
}

// Called from the socket's signals; it only records what happened, and `poll` acts on it in the
// next frame. Events keep their order, so texts that came before a close are still handled before
// it.
void NetworkManager::queue(int attempt, SocketEvent kind, const QString& text)
{
    if (attempt != _attempt)
        return; // a replaced or finished attempt
    if (kind == SocketEvent::Closed) {
        // An error and the disconnect that follows it can both report the same end; one Closed in
        // the queue stands for both.
        for (const Queued& q : std::as_const(_events))
            if (q.kind == SocketEvent::Closed)
                return;
    }
    _events.enqueue({kind, text});
}

// Starts a new attempt and returns before it is open. An open connection is kept, while one still
// opening is dropped and replaced. Success shows later as `connected`, and a failure as
// `disconnected` or, when the start itself fails, as `connection_error`.
void NetworkManager::connect_to_server()
{
    if (socket && ws_connected)
        return;
    _reconnect_due_ms = -1; // this attempt stands in for a waiting reconnect
    server_url = _build_server_url();
    // A replaced attempt is aborted; its late events are ignored.
    drop_socket();
    // Each handler below captures this number. As `_attempt` moves on with every drop and every
    // new try, an event from an older socket no longer matches and is left out.
    const int attempt = ++_attempt;
    auto* s = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Set before opening, so the limit already holds for the first message.
    s->setMaxAllowedIncomingMessageSize(SOCKET_LIMIT);
    connect(s, &QWebSocket::connected, this, [this, attempt] { queue(attempt, SocketEvent::Open); });
    connect(s, &QWebSocket::disconnected, this, [this, attempt, s] {
        // The socket itself ends a connection that sends it too much at once.
        if (attempt == _attempt && s->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            _world->log.warn(QStringLiteral("NetworkManager: Connection closed: a message above %1 bytes")
                                 .arg(SOCKET_LIMIT));
        queue(attempt, SocketEvent::Closed);
    });
    connect(s, &QWebSocket::textMessageReceived, this,
            [this, attempt](const QString& text) { queue(attempt, SocketEvent::Text, text); });
    // A binary message is read as UTF-8 and from then on treated like a text one.
    connect(s, &QWebSocket::binaryMessageReceived, this, [this, attempt](const QByteArray& bytes) {
        queue(attempt, SocketEvent::Text, QString::fromUtf8(bytes));
    });
    // An error raised while `open` is still running is kept in `_start_error` and dealt with
    // below; one that comes later counts as a closed connection.
    connect(s, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, attempt](QAbstractSocket::SocketError error) {
        if (_opening && attempt == _attempt)
            _start_error = int(error);
        else
            queue(attempt, SocketEvent::Closed);
    });
    socket = s;
    _start_error = -1;
    const QUrl url(server_url);
    const QString scheme = url.scheme().toLower();
    // An address without a host or with another scheme is not given to the socket; it gets an
    // error number of its own and shares the failure path below.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        _start_error = int(QAbstractSocket::UnsupportedSocketOperationError);
    } else {
        _opening = true;
        s->open(url);
        _opening = false;
    }
    // A failed start does not go through `on_closed`: it emits no `disconnected` and plans no
    // reconnect, only the deferred `connection_error`.
    if (_start_error >= 0) {
        const QString message = QStringLiteral("Failed to connect: error %1").arg(_start_error);
        drop_socket();
        // Raised in the next frame, like every event of the socket.
        QPointer<NetworkManager> self(this);
        if (_world && _world->frames)
            _world->frames->defer(this, [self, message] {
                if (self)
                    emit self->connection_error(message);
            });
        return;
    }
    // Start of the time that `poll` allows for opening.
    _attempt_started_ms = _world && _world->clock ? _world->clock->msec() : 0;
    _polling = true;
}

// Lets go of the current socket and of all its waiting events, and can be called when there is
// none. It leaves `ws_connected` and `is_authenticated` alone; `on_closed` resets those itself.
void NetworkManager::drop_socket()
{
    // Makes the number held by the old handlers stale, and also ends a `poll` loop that is running
    // while a listener drops the socket.
    ++_attempt;
    _events.clear();
    _polling = false;
    if (!socket)
        return;
    QWebSocket* s = socket;
    // The member is cleared and the handlers are cut before the socket is closed, so closing it on
    // purpose does not come back as a lost connection.
    socket = nullptr;
    s->disconnect(this);
    // An open connection gets a proper closing handshake; one that is still opening has nobody to
    // say goodbye to and is cut off.
    if (s->state() == QAbstractSocket::ConnectedState)
        s->close();
    else
        s->abort();
    s->deleteLater();
}

void NetworkManager::disconnect_from_server()
{
    _reconnect_due_ms = -1; // a waiting reconnect is called off
    drop_socket();
    NetworkLink::disconnect_from_server();
}

void NetworkManager::on_frame()
{
    // A negative time means that no reconnect is waiting.
    if (_reconnect_due_ms >= 0 && _world->clock->msec() >= _reconnect_due_ms) {
        // `connect_to_server` returns early on an open connection, before it clears this time
        // itself; without this line it would then be called again in every frame.
        _reconnect_due_ms = -1;
        connect_to_server();
    }
    // Runs after the reconnect, so a socket just made is polled in the same frame.
    if (_polling)
        poll();
}

void NetworkManager::poll()
{
    if (!socket) {
        _polling = false;
        return;
    }
    // Any listener called below may disconnect or connect again. The loop then stops, and the
    // events of a new socket wait for the next frame.
    const int attempt = _attempt;
    while (socket && attempt == _attempt && !_events.isEmpty()) {
        // Taken out as a copy, because the handler may clear the queue while the event is in use.
        const Queued e = _events.dequeue();
        switch (e.kind) {
        case SocketEvent::Open:
            if (!ws_connected) {
                ws_connected = true;
                // Listeners hear of the connection before the auth frame goes out, and one of them
                // may have replaced the socket; the test that follows keeps the frame from going
                // out on another attempt.
                emit connected();
                if (socket && attempt == _attempt)
                    _authenticate();
            }
            break;
        case SocketEvent::Text:
            // A text is handled only after the Open event of the same socket.
            if (ws_connected)
                _handle_message(e.text);
            break;
        case SocketEvent::Closed:
            on_closed();
            // Returns at once, since a listener of `disconnected` may already have started a new
            // attempt that this call should not touch.
            return;
        }
    }
    // Tested after the queue is drained, so an Open that was already waiting still counts as in
    // time.
    if (socket && attempt == _attempt && !ws_connected &&
        _world->clock->msec() - _attempt_started_ms >= OPEN_TIMEOUT_MS)
        on_closed(); // neither open nor failed: counted as closed
}

// The one path for a connection that was lost, refused or too slow to open. The socket and both
// flags are reset before the signal, so a listener sees the closed state and can call
// `connect_to_server` straight away.
void NetworkManager::on_closed()
{
    drop_socket();
    ws_connected = false;
    is_authenticated = false;
    emit disconnected();
    // A listener may have connected again or left the room meanwhile.
    if (socket || current_room_code.isEmpty() || _reconnect_attempts >= MAX_RECONNECT_ATTEMPTS)
        return;
    // Reconnects are only planned while a room code is set. The count goes back to zero only in
    // `read_auth_ok`, so opening a socket is not enough to earn more tries.
    ++_reconnect_attempts;
    // The delay is in seconds and the clock in milliseconds: a delay of 2.5 would be due 2500
    // later. `on_frame` watches for that time.
    _reconnect_due_ms = _world->clock->msec() + qint64(RECONNECT_DELAY * 1000.0);
}

bool NetworkManager::send_json(const QVariantMap& message)
{
    if (!socket || !ws_connected)
        return NetworkLink::send_json(message); // the warning, nothing sent
    // True means that the text was handed to the socket, not that the server has received it.
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact);
    socket->sendTextMessage(QString::fromUtf8(text));
    return true;
}

// Sends the first frame after opening, in one of four cases: a known Discord id, a token alone, a
// guest outside the browser, or nothing to show inside the browser, which raises an error instead.
// `is_authenticated` stays false until the server answers with "auth_ok".
bool NetworkManager::_authenticate()
{
    const QString sandbox = _get_sandbox_id();
    // The installed build's version, from the hot-fix loader when it runs.
    const QObject* loader = _world ? _world->find(QStringLiteral("UpdateLoader")) : nullptr;
    // Without the loader the version is sent as an empty text.
    const QString app_version = loader ? loader->property("BUILD_VERSION").toString() : QString();
    QVariantMap frame{{kType, QStringLiteral("auth")}};
    // Can be empty although a token is held, when the server's address is neither encrypted nor
    // local; the frame then goes out without the "token" field.
    const QString token = credential_for(QUrl(server_url));
    if (!local_discord_id.isEmpty()) {
        frame.insert(QStringLiteral("username"), local_username);
        frame.insert(QStringLiteral("discord_id"), local_discord_id);
        frame.insert(QStringLiteral("avatar"), local_avatar);
        frame.insert(QStringLiteral("app_version"), app_version);
        if (!token.isEmpty())
            frame.insert(QStringLiteral("token"), token);
    } else if (!auth_token.isEmpty()) {
        // The token is the only identity here: the id is sent empty, and the name falls back to
        // "Player".
        frame.insert(QStringLiteral("username"), local_username.isEmpty() ? QStringLiteral("Player") : local_username);
        frame.insert(QStringLiteral("discord_id"), QString());
        frame.insert(QStringLiteral("avatar"), QString());
        if (!token.isEmpty())
            frame.insert(QStringLiteral("token"), token);
        frame.insert(QStringLiteral("app_version"), app_version);
    } else if (!_world->page) {
        frame.insert(QStringLiteral("username"),
                     local_username.isEmpty() ? QStringLiteral("LocalPlayer") : local_username);
        frame.insert(QStringLiteral("discord_id"), QString());
        frame.insert(QStringLiteral("avatar"), QString());
        frame.insert(QStringLiteral("app_version"), app_version);
    } else {
        _world->log.warn(QStringLiteral("NetworkManager: No auth found, cannot authenticate"));
        emit connection_error(QStringLiteral("Login required"));
        return false;
    }
    // The sandbox id goes only with an identity; the guest frame is sent without it.
    if (!sandbox.isEmpty() && (!local_discord_id.isEmpty() || !auth_token.isEmpty()))
        frame.insert(QStringLiteral("sandbox"), sandbox);
    return send_json(frame);
}

// ---- Server messages -------------------------------------------------------------------

void NetworkManager::_handle_message(const QString& text)
{
    // Checked before parsing, so an oversized text costs no more than its log line, which
    // `log_quote` shortens.
    if (text.size() > MAX_MESSAGE_CHARS) {
        _world->log.warn(QStringLiteral("NetworkManager: Message too large (%1 characters), dropped: %2")
                             .arg(text.size())
                             .arg(log_quote(text)));
        return;
    }
    const frame_reader::Result parsed = frame_reader::parse(text);
    if (!parsed.ok) {
        _world->log.warn(QStringLiteral("NetworkManager: Invalid JSON received: ") + log_quote(text));
        return;
    }
    if (parsed.value.typeId() != QMetaType::QVariantMap)
        return; // a list: not a message
    const QVariantMap message = parsed.value.toMap();
    // A message without a type looks up the empty text, which has no row in the table, and ends as
    // an unknown type.
    const QString type = str(message, "type");
    const auto reader = readers().constFind(type);
    if (reader == readers().constEnd()) {
        _world->log.warn(QStringLiteral("NetworkManager: Unknown message type: ") + log_quote(type));
        return;
    }
    (this->*reader.value())(message);
}

const QHash<QString, NetworkManager::Reader>& NetworkManager::readers()
{
    // Built once, at the first call. A new kind of message needs a row here besides its reader;
    // without one it is logged as unknown and dropped.
    static const QHash<QString, Reader> table{
        {QStringLiteral("auth_ok"), &NetworkManager::read_auth_ok},
        {QStringLiteral("error"), &NetworkManager::read_error},
        {QStringLiteral("room_created"), &NetworkManager::read_room_created},
        {QStringLiteral("room_joined"), &NetworkManager::read_room_joined},
        {QStringLiteral("player_joined"), &NetworkManager::read_player_joined},
        {QStringLiteral("player_left"), &NetworkManager::read_player_left},
        {QStringLiteral("all_ready"), &NetworkManager::read_all_ready},
        {QStringLiteral("opponent_ready"), &NetworkManager::read_opponent_ready},
        {QStringLiteral("round_start"), &NetworkManager::read_round_start},
        {QStringLiteral("combat_result"), &NetworkManager::read_combat_result},
        {QStringLiteral("shop_update"), &NetworkManager::read_shop_update},
        {QStringLiteral("health_update"), &NetworkManager::read_health_update},
        {QStringLiteral("game_over"), &NetworkManager::read_game_over},
        {QStringLiteral("auto_submitted"), &NetworkManager::read_auto_submitted},
        {QStringLiteral("artifact_acquired"), &NetworkManager::read_artifact_acquired},
        {QStringLiteral("artifact_triggered"), &NetworkManager::read_artifact_triggered},
        {QStringLiteral("artifacts_state"), &NetworkManager::read_artifacts_state},
        {QStringLiteral("rumble_init"), &NetworkManager::read_rumble_init},
        {QStringLiteral("standings_update"), &NetworkManager::read_standings_update},
        {QStringLiteral("player_eliminated"), &NetworkManager::read_player_eliminated},
        {QStringLiteral("spectate_joined"), &NetworkManager::read_spectate_joined},
        {QStringLiteral("spectate_started"), &NetworkManager::read_spectate_started},
        {QStringLiteral("spectator_count"), &NetworkManager::read_spectator_count},
        {QStringLiteral("room_list"), &NetworkManager::read_room_list},
        {QStringLiteral("visibility_changed"), &NetworkManager::read_visibility_changed},
        {QStringLiteral("friend_invite"), &NetworkManager::read_friend_invite},
        {QStringLiteral("invite_sent"), &NetworkManager::read_invite_sent},
        {QStringLiteral("friend_request_result"), &NetworkManager::read_friend_request_result},
        {QStringLiteral("friend_request_incoming"), &NetworkManager::read_friend_request_incoming},
        {QStringLiteral("friend_accepted"), &NetworkManager::read_friend_accepted},
        {QStringLiteral("chat_message"), &NetworkManager::read_chat_message},
        {QStringLiteral("direct_message"), &NetworkManager::read_direct_message},
        {QStringLiteral("direct_message_sent"), &NetworkManager::read_direct_message_sent},
        {QStringLiteral("queue_joined"), &NetworkManager::read_queue_joined},
        {QStringLiteral("queue_left"), &NetworkManager::read_queue_left},
        {QStringLiteral("queue_match_found"), &NetworkManager::read_queue_match_found},
        {QStringLiteral("queue_timeout"), &NetworkManager::read_queue_timeout},
    };
    return table;
}

void NetworkManager::read_auth_ok(const QVariantMap& m)
{
    is_authenticated = true;
    // Only a signed-in connection ends a run of reconnects: a server that
    // accepts and closes at once is not tried forever.
    _reconnect_attempts = 0;
    emit auth_ok(str(m, "user_id"));
    // Asked for only after the sign-in is accepted, and again after each reconnect, so counts that
    // changed meanwhile are caught up with.
    fetch_unread_counts();
}

void NetworkManager::read_error(const QVariantMap& m) { emit server_error(str(m, "message", QStringLiteral("Unknown error"))); }

void NetworkManager::read_room_created(const QVariantMap& m)
{
    // The room fields are set before the signal, so listeners can read them from the manager as
    // well as from the arguments.
    enter_room(m);
    emit room_created(current_room_code, current_mode);
}

void NetworkManager::read_room_joined(const QVariantMap& m)
{
    enter_room(m);
    emit room_joined(current_room_code, current_mode);
}

void NetworkManager::enter_room(const QVariantMap& m)
{
    // A room code that is not empty is also what lets `on_closed` plan a reconnect.
    current_room_code = str(m, "code");
    current_mode = str(m, "mode", QStringLiteral("duel"));
    current_active_factions = rec::get_string_list(m, QStringLiteral("active_factions"));
}

void NetworkManager::read_player_joined(const QVariantMap& m)
{
    const QString name = str(m, "name");
    // The list holds the other players, each once; the player's own name and repeats are left out,
    // yet the signal goes out for them too.
    if (!name.isEmpty() && name != local_username && !room_player_names.contains(name))
        room_player_names.append(name);
    emit player_joined(name, str(m, "avatar"), num(m, "player_count"));
}

void NetworkManager::read_player_left(const QVariantMap& m)
{
    const QString name = str(m, "name");
    room_player_names.removeAll(name);
    emit player_left(name);
}

void NetworkManager::read_all_ready(const QVariantMap&) { emit all_ready(); }

void NetworkManager::read_opponent_ready(const QVariantMap&) { emit opponent_ready(); }

void NetworkManager::read_round_start(const QVariantMap& m)
{
    last_round_standings = list(m, "standings");
    // Missing fields count as round 1 and 3 scrap. The record stays after the signal, so a
    // listener that appears later can still read the round.
    pending_round_data = RoundStartRecord{num(m, "round", 1), num(m, "scrap", 3), list(m, "shop")};
    emit round_started(pending_round_data->round, pending_round_data->scrap, pending_round_data->shop);
}

void NetworkManager::read_combat_result(const QVariantMap& m) { emit combat_result_received(m); }

void NetworkManager::read_shop_update(const QVariantMap& m) { emit shop_updated(list(m, "shop")); }

void NetworkManager::read_health_update(const QVariantMap& m)
{
    emit health_updated(num(m, "your_health"), num(m, "opponent_health"));
}

void NetworkManager::read_game_over(const QVariantMap& m)
{
    // The whole message is kept, so fields beyond the three in the signal can still be read
    // afterwards.
    last_game_over_extra = m;
    emit game_over(str(m, "winner_name"), num(m, "your_health"), num(m, "opponent_health"));
}

void NetworkManager::read_auto_submitted(const QVariantMap&)
{
    const QString line = QStringLiteral("[Server] Board auto-submitted (timer expired)");
    _world->log.print(line);
    if (_world->bus)
        emit _world->bus->combat_log_message(line);
}

void NetworkManager::read_artifact_acquired(const QVariantMap& m) { emit artifact_acquired(m); }

void NetworkManager::read_artifact_triggered(const QVariantMap& m) { emit artifact_triggered(m); }

void NetworkManager::read_artifacts_state(const QVariantMap& m) { emit artifacts_state(m); }

void NetworkManager::read_rumble_init(const QVariantMap& m)
{
    emit rumble_init(list(m, "ai_players"), num(m, "total_players", 8));
}

void NetworkManager::read_standings_update(const QVariantMap& m)
{
    // The same field is filled by the round start and by the spectator messages, so it holds
    // whichever standings came last.
    last_round_standings = list(m, "standings");
    emit standings_updated(last_round_standings, num(m, "round"), list(m, "eliminated"));
}

void NetworkManager::read_player_eliminated(const QVariantMap& m)
{
    emit player_eliminated(str(m, "name"), num(m, "placement"));
}

void NetworkManager::read_spectate_joined(const QVariantMap& m)
{
    // Watching from outside also sets the room code, so a lost connection is retried as for a
    // player. A missing mode means "rumble" here, not "duel" as on entering a room.
    is_spectating = true;
    current_room_code = str(m, "code");
    current_mode = str(m, "mode", QStringLiteral("rumble"));
    last_round_standings = list(m, "standings");
    emit spectate_joined(current_room_code, current_mode, last_round_standings, num(m, "round"));
}

void NetworkManager::read_spectate_started(const QVariantMap& m)
{
    // The code and mode stay as they are, because this message carries only the reason and the
    // standings.
    is_spectating = true;
    last_round_standings = list(m, "standings");
    emit spectate_started(str(m, "reason", QStringLiteral("eliminated")), last_round_standings);
}

void NetworkManager::read_spectator_count(const QVariantMap& m) { emit spectator_count_updated(num(m, "count")); }

void NetworkManager::read_room_list(const QVariantMap& m) { emit room_list_received(list(m, "rooms")); }

void NetworkManager::read_visibility_changed(const QVariantMap& m)
{
    emit visibility_changed(str(m, "visibility", QStringLiteral("private")));
}

void NetworkManager::read_friend_invite(const QVariantMap& m)
{
    const InviteRecord invite{str(m, "from_name"), str(m, "from_avatar"), str(m, "room_code"),
                              str(m, "mode", QStringLiteral("duel"))};
    pending_invite = invite;
    // The arguments come from the local copy, so a listener that clears or replaces
    // `pending_invite` does not change what the next listener receives.
    emit friend_invite_received(invite.from_name, invite.from_avatar, invite.room_code, invite.mode);
}

void NetworkManager::read_invite_sent(const QVariantMap& m) { emit invite_sent(str(m, "friend_id")); }

void NetworkManager::read_friend_request_result(const QVariantMap& m)
{
    emit friend_request_result(rec::get_bool(m, QStringLiteral("success"), false), str(m, "message"),
                               str(m, "username"));
}

void NetworkManager::read_friend_request_incoming(const QVariantMap& m)
{
    emit friend_request_incoming(str(m, "from_name"), str(m, "from_id"), str(m, "from_avatar"));
}

void NetworkManager::read_friend_accepted(const QVariantMap& m)
{
    emit friend_accepted(str(m, "username"), str(m, "discord_id"));
}

void NetworkManager::read_chat_message(const QVariantMap& m)
{
    emit chat_message_received(str(m, "sender"), str(m, "text"));
}

void NetworkManager::read_direct_message(const QVariantMap& m)
{
    // A sender not yet in the map is added with 0 by the lookup below and so goes to 1 with this
    // message.
    const QString from_id = str(m, "from_id");
    // One more each, held at the integer limit (the server's counts may stand there).
    int& from_sender = unread_messages[from_id];
    if (from_sender < std::numeric_limits<int>::max())
        ++from_sender;
    if (total_unread < std::numeric_limits<int>::max())
        ++total_unread;
    // The reference into the map is not used from here on, since a listener may replace or change
    // the map.
    emit direct_message_received(from_id, str(m, "from_name"), str(m, "text"), str(m, "timestamp"));
    // After the listeners, which may have read the conversation meanwhile.
    emit unread_counts_updated(unread_messages);
}

void NetworkManager::read_direct_message_sent(const QVariantMap& m)
{
    emit direct_message_sent(str(m, "to_id"), num(m, "message_id"));
}

void NetworkManager::read_queue_joined(const QVariantMap& m) { emit queue_joined(str(m, "mode"), num(m, "position")); }

void NetworkManager::read_queue_left(const QVariantMap&) { emit queue_left(); }

void NetworkManager::read_queue_match_found(const QVariantMap& m)
{
    // Sets the code and the mode only; the active factions keep their value until a room message
    // brings new ones.
    current_room_code = str(m, "code");
    current_mode = str(m, "mode", QStringLiteral("duel"));
    emit queue_match_found(current_room_code, current_mode, str(m, "opponent_name"));
}

void NetworkManager::read_queue_timeout(const QVariantMap& m)
{
    emit queue_timeout(str(m, "message", QStringLiteral("No opponents found.")));
}
