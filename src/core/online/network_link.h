#pragma once
// The core's view of the server client: the state that screens and the match
// read (identity, room, hand-over values for the next screen), one signal per
// server message, and one operation per client frame. The services layer's
// NetworkManager derives from it and owns the socket and the HTTP requests;
// tests may derive small doubles that only override send_json.
//
// Every frame operation builds its frame and hands it to send_json, which
// returns whether the frame went out (false while not connected: the frame
// is dropped with a warning, never queued).

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class World;

// The last round start the server sent, kept for the match screen, which
// takes it when it opens online.
struct RoundStartRecord
{
    int round = 1;
    int scrap = 3;
    QVariantList shop; // server card records
};

// The last friend invite, kept for the main menu.
struct InviteRecord
{
    QString from_name;
    QString from_avatar;
    QString room_code;
    QString mode = QStringLiteral("duel");
};

class NetworkLink : public QObject
{
    Q_OBJECT
public:
    // `world` may be null: the current world is used then.
    explicit NetworkLink(World* world = nullptr, QObject* parent = nullptr);
    ~NetworkLink() override;

    static constexpr int MAX_RECONNECT_ATTEMPTS = 3;
    static constexpr double RECONNECT_DELAY = 2.0; // seconds
    // Base address of the game's web server (build setting, overridable with
    // OSTREVANE_SERVER_URL), without a trailing slash.
    static QString SERVER_BASE_URL();
    // The game socket's address of the build (overridable with OSTREVANE_WS_URL).
    static QString SERVER_WS_URL();

    // ---- Connection ----------------------------------------------------------
    bool ws_connected = false;     // the socket is open
    bool is_authenticated = false; // the server accepted the auth frame on this connection
    QString server_url;            // socket address of the last connection attempt
    int _reconnect_attempts = 0;

    // ---- Room ------------------------------------------------------------------
    QString current_room_code;          // set by the server's room frames; cleared by leave_room,
                                        // leave_spectator, disconnect_from_server, never by a drop
    QString current_mode;               // "duel" or "rumble", with the room code
    QStringList current_active_factions; // the room's factions; survives leaving a room
    QStringList room_player_names;      // the other human players, in order of arrival
    bool is_spectating = false;

    // ---- Identity ----------------------------------------------------------------
    QString local_username;
    QString local_discord_id; // account id at the chat service; "guest..." for website guests
    QString local_avatar;     // browser build only
    bool auth_checked = false; // identity resolution has run
    bool auth_failed = false;  // no usable identity
    QString auth_token;        // native builds' sign-in token; never printed

    // ---- Direct messages -----------------------------------------------------------
    QMap<QString, int> unread_messages; // sender account id -> unread count
    int total_unread = 0;               // the server's total, not a sum of the map

    // ---- Hand-over values for the next screen --------------------------------------
    QString pending_mode = QStringLiteral("duel");
    QString pending_join_code;
    std::optional<InviteRecord> pending_invite;
    std::optional<RoundStartRecord> pending_round_data;
    QVariantList last_round_standings; // standings records as the server sent them
    QVariantMap last_game_over_extra;  // the whole last game_over frame

    // ---- Service operations (NetworkManager implements them) ------------------------
    using ApiCallback = std::function<void(bool ok, const QVariantMap& reply)>;
    // One HTTP request to SERVER_BASE_URL() + `endpoint`. The callback runs
    // exactly once, later, on the main loop: a 2xx status gives true and the
    // body as an object (empty when empty or not JSON); anything else false
    // and {"error": "HTTP <status>"}, status 0 when no reply came.
    virtual void api_request(const QString& endpoint, ApiCallback callback, const QString& method = QStringLiteral("GET"),
                             const QString& body = QString());
    virtual void check_auth_on_startup();
    virtual void save_auth(const QString& token, const QString& username, const QString& discord_id = QString());
    virtual void clear_auth();
    virtual void fetch_unread_counts();
    // Opens the socket unless it is open already; failures arrive as
    // connection_error or disconnected.
    virtual void connect_to_server();
    // Closes the socket and forgets the room; raises no event.
    virtual void disconnect_from_server();

    // ---- Client frames ---------------------------------------------------------------
    virtual bool send_json(const QVariantMap& message);
    virtual bool _authenticate();
    virtual bool create_room(const QString& mode, const QString& visibility = QStringLiteral("private"));
    virtual bool join_room(const QString& code);
    virtual bool leave_room(); // empties the room at once, sent or not
    virtual bool send_ready();
    virtual bool submit_board(const QVariantList& board);
    virtual bool roll_shop(int shop_level);
    virtual bool send_upgrade(int new_level);
    virtual bool send_round_ack(int round_number);
    virtual bool send_spell_effect(const QString& effect, int amount);
    virtual bool send_buy_artifact(const QString& artifact_id);
    virtual bool join_as_spectator(const QString& room_code);
    virtual bool leave_spectator(); // leaves spectating and the room at once, sent or not
    virtual bool invite_friend(const QString& friend_id);
    virtual bool send_friend_request(const QString& username);
    virtual bool accept_friend(const QString& from_id);
    virtual bool list_rooms();
    virtual bool set_room_visibility(const QString& visibility);
    virtual bool join_queue(const QString& mode);
    virtual bool leave_queue();
    virtual bool send_direct_message(const QString& to_id, const QString& text);

signals:
    // Connection.
    void connected();
    void disconnected();
    void connection_error(const QString& message);

    // One per server message, raised after the state above has changed.
    void auth_ok(const QString& user_id);
    void server_error(const QString& message);
    void room_created(const QString& code, const QString& mode);
    void room_joined(const QString& code, const QString& mode);
    void player_joined(const QString& player_name, const QString& avatar, int player_count);
    void player_left(const QString& player_name);
    void all_ready();
    void opponent_ready();
    void round_started(int round_number, int scrap, const QVariantList& shop);
    void shop_updated(const QVariantList& shop);
    void combat_result_received(const QVariantMap& result);
    void health_updated(int your_health, int opponent_health);
    void game_over(const QString& winner_name, int your_health, int opponent_health);
    void artifact_acquired(const QVariantMap& payload);
    void artifact_triggered(const QVariantMap& payload);
    void artifacts_state(const QVariantMap& payload);
    void rumble_init(const QVariantList& ai_players, int total_players);
    void standings_updated(const QVariantList& standings, int round_number, const QVariantList& eliminated);
    void player_eliminated(const QString& player_name, int placement);
    void spectate_joined(const QString& code, const QString& mode, const QVariantList& standings, int round_number);
    void spectate_started(const QString& reason, const QVariantList& standings);
    void spectator_count_updated(int count);
    void room_list_received(const QVariantList& rooms);
    void visibility_changed(const QString& visibility);
    void friend_invite_received(const QString& from_name, const QString& from_avatar, const QString& room_code,
                                const QString& mode);
    void invite_sent(const QString& friend_id);
    void friend_request_result(bool success, const QString& message, const QString& user_name);
    void friend_request_incoming(const QString& from_name, const QString& from_id, const QString& from_avatar);
    void friend_accepted(const QString& user_name, const QString& account_id);
    void chat_message_received(const QString& sender, const QString& text);
    void direct_message_received(const QString& from_id, const QString& from_name, const QString& text,
                                 const QString& timestamp);
    void direct_message_sent(const QString& to_id, int message_id);
    void unread_counts_updated(const QMap<QString, int>& counts);
    void queue_joined(const QString& mode, int position);
    void queue_left();
    void queue_match_found(const QString& code, const QString& mode, const QString& opponent_name);
    void queue_timeout(const QString& message);

protected:
    World* world() const;
    // Sends a frame that holds nothing but its type.
    bool send_type(const QString& type);

private:
    World* _world;
};
