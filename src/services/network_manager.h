#pragma once
// The server client: the player's identity and sign-in token, the HTTP
// requests of every screen, the one game socket with its reconnects, and one
// signal per server message. Its state, signals and frame operations are
// NetworkLink's (the core's view of it); this class adds the socket, the
// token file and the requests.
//
// Socket signals only queue what happened; the frame tick's poll applies it,
// so every event is raised inside a frame, in arrival order.

#include "core/online/network_link.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QUrl>

class QWebSocket;
class World;

class NetworkManager : public NetworkLink
{
    Q_OBJECT
public:
    explicit NetworkManager(World* world, QObject* parent = nullptr);
    ~NetworkManager() override;

    // Longest server text the dispatcher reads; longer ones are dropped with
    // one warning. The socket itself closes the connection on a message above
    // SOCKET_LIMIT, also with one warning.
    static constexpr qsizetype MAX_MESSAGE_CHARS = 1 << 20;
    static constexpr qint64 SOCKET_LIMIT = 16 << 20;
    // An attempt that has neither opened nor failed after this long counts
    // as closed.
    static constexpr qint64 OPEN_TIMEOUT_MS = 10000;
    // How long api_request waits for a reply before it reports status 0.
    int api_timeout_ms = 15000;

    QWebSocket* socket = nullptr;

    void api_request(const QString& endpoint, ApiCallback callback, const QString& method = QStringLiteral("GET"),
                     const QString& body = QString()) override;
    void check_auth_on_startup() override;
    void save_auth(const QString& token, const QString& username, const QString& discord_id = QString()) override;
    void clear_auth() override;
    void fetch_unread_counts() override;
    void connect_to_server() override;
    void disconnect_from_server() override;
    bool send_json(const QVariantMap& message) override;
    bool _authenticate() override;

    // The socket address of the next attempt: the hosting page's own host in
    // the browser build, else OSTREVANE_WS_URL, else the local server in
    // debug builds, else the build's address.
    QString _build_server_url() const;
    QString _get_sandbox_id();
    // The player's credential: the token, else the page's `token` cookie.
    QString credential() const;
    // The value of the `token` cookie in a cookie text ("" when none).
    static QString token_from_cookie(const QString& cookie);
    // True when a credential may travel to `url`: an encrypted scheme or a
    // loopback host. Anything else would hand the token to every listener
    // on the way.
    static bool credential_allowed(const QUrl& url);
    // `text` for a log line: at most `limit` characters, control characters
    // escaped, with the full length noted when cut.
    static QString log_quote(const QString& text, qsizetype limit = 200);

    // Reads one received text: state first, then the event.
    void _handle_message(const QString& text);

private:
    enum class SocketEvent { Open, Text, Closed };
    struct Queued
    {
        SocketEvent kind;
        QString text;
    };

    void on_frame();
    void poll();
    void on_closed();
    void drop_socket();
    void queue(int attempt, SocketEvent kind, const QString& text = QString());
    // The token check of a saved sign-in.
    void check_token();
    void on_token_checked(int status, const QByteArray& body);
    bool write_auth_file(const QString& token, const QString& username, const QString& discord_id);
    // The credential for a request to `url`, or "" with one warning per host
    // when it may not go there.
    QString credential_for(const QUrl& url);
    // One GET or POST with a deadline; `done` runs exactly once.
    void http_call(const QString& url, const QString& method, const QByteArray& body,
                   const QList<QPair<QByteArray, QByteArray>>& headers, std::function<void(int, const QByteArray&)> done);
    void later(std::function<void()> fn);

    // Server messages, one reader per type.
    using Reader = void (NetworkManager::*)(const QVariantMap&);
    static const QHash<QString, Reader>& readers();
    void read_auth_ok(const QVariantMap& m);
    void read_error(const QVariantMap& m);
    void read_room_created(const QVariantMap& m);
    void read_room_joined(const QVariantMap& m);
    void enter_room(const QVariantMap& m); // what both room frames set
    void read_player_joined(const QVariantMap& m);
    void read_player_left(const QVariantMap& m);
    void read_all_ready(const QVariantMap& m);
    void read_opponent_ready(const QVariantMap& m);
    void read_round_start(const QVariantMap& m);
    void read_combat_result(const QVariantMap& m);
    void read_shop_update(const QVariantMap& m);
    void read_health_update(const QVariantMap& m);
    void read_game_over(const QVariantMap& m);
    void read_auto_submitted(const QVariantMap& m);
    void read_artifact_acquired(const QVariantMap& m);
    void read_artifact_triggered(const QVariantMap& m);
    void read_artifacts_state(const QVariantMap& m);
    void read_rumble_init(const QVariantMap& m);
    void read_standings_update(const QVariantMap& m);
    void read_player_eliminated(const QVariantMap& m);
    void read_spectate_joined(const QVariantMap& m);
    void read_spectate_started(const QVariantMap& m);
    void read_spectator_count(const QVariantMap& m);
    void read_room_list(const QVariantMap& m);
    void read_visibility_changed(const QVariantMap& m);
    void read_friend_invite(const QVariantMap& m);
    void read_invite_sent(const QVariantMap& m);
    void read_friend_request_result(const QVariantMap& m);
    void read_friend_request_incoming(const QVariantMap& m);
    void read_friend_accepted(const QVariantMap& m);
    void read_chat_message(const QVariantMap& m);
    void read_direct_message(const QVariantMap& m);
    void read_direct_message_sent(const QVariantMap& m);
    void read_queue_joined(const QVariantMap& m);
    void read_queue_left(const QVariantMap& m);
    void read_queue_match_found(const QVariantMap& m);
    void read_queue_timeout(const QVariantMap& m);

    World* _world;
    bool _polling = false;
    int _attempt = 0;               // raised whenever an attempt ends or is replaced
    qint64 _attempt_started_ms = 0; // on the world's clock
    qint64 _reconnect_due_ms = -1;  // a waiting reconnect, on the world's clock
    bool _opening = false;          // inside QWebSocket::open
    int _start_error = -1;          // an error raised while starting the attempt
    QQueue<Queued> _events;
    QSet<QString> _plain_hosts_warned;
};
