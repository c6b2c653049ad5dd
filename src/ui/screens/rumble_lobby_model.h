#pragma once
// The rumble lobby, headless: the eight contestant slots (the local player,
// humans who joined the room, AI characters drawn from the match model),
// the faction ticker's coloured text and its scrolling, the status line,
// the four ways a start goes (a room on the server, a room made for a
// signed-in player, the browser build's 5.0 s try, an offline match), Back,
// Invite with its 8.0 s connection try, the friends panel and invite prompt,
// and the rumble queue. The widget shows what is here and forwards presses.

#include "core/online/friends_panel_model.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class FrameDelays;
class World;

class RumbleLobbyModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_PLAYERS = 8;
    static constexpr double factions_ticker_scroll_speed = 90.0;
    static constexpr double START_CONNECT_SECONDS = 5.0;
    static constexpr double INVITE_CONNECT_SECONDS = 8.0;
    static constexpr double SEARCH_CONNECT_SECONDS = 8.0;
    static constexpr double INVITE_STATUS_CLEAR = 3.0;
    static constexpr double QUEUE_TIMEOUT_LABEL = 2.0;

    struct Tile
    {
        enum class Kind { Human, Ai, Empty };
        Kind kind = Kind::Empty;
        QString badge;   // "P" or "AI"
        QString name;    // in capitals, or "EMPTY SLOT"
        QString number;  // "01" to "08"
    };

    // One coloured run of the ticker's text.
    struct TickerRun
    {
        QString text;
        QString color; // "#rrggbb"
    };

    explicit RumbleLobbyModel(World* world, QObject* parent = nullptr);
    ~RumbleLobbyModel() override;

    void open();
    void close();

    void start_pressed();
    void back_pressed();
    void invite_pressed();
    void find_match_pressed();
    void accept_invite();
    void decline_invite();
    // Per frame: the friends panel's refresh clock.
    void advance(double delta);

    // Slots.
    QString local_display_name() const;
    QList<Tile> tiles() const;
    void add_human(const QString& name);
    void remove_human(const QString& name);

    // The ticker: one segment, the loop gap, the segment again.
    static QList<TickerRun> ticker_runs(const QStringList& factions);
    static QString ticker_plain_text(const QList<TickerRun>& runs);
    // Moves the text left for `delta` seconds; at or past minus the loop
    // distance it jumps right by it. Nothing moves before it is measured.
    static double advance_ticker(double x, double delta, double loop_distance);
    QList<TickerRun> ticker() const { return _ticker; }
    bool ticker_visible() const { return _ticker_visible; }

    // The offline match's set-up: seven AI seats, the shown characters, the
    // ticker's factions without "Neutral".
    QVariantMap offline_run_config() const;

    // What the screen shows.
    QStringList human_players;
    QVariantList selected_characters;
    QString status;
    bool start_enabled = true;
    bool has_identity = false;       // Invite and Find Match exist
    QString invite_text = QStringLiteral("Invite Friend");
    bool invite_enabled = true;
    QString find_text = QStringLiteral("Find Match");
    bool find_enabled = true;
    bool friends_visible = false;
    InvitePrompt invite;

    bool is_online = false;
    bool auto_start() const { return _auto_start; }
    bool searching_match() const { return _searching_match; }

    FriendsPanelModel* friends() const { return _friends; }

signals:
    void changed();
    void slots_changed();
    void ticker_changed();
    void scene_requested(const QString& name);

private:
    enum class Attempt { None, Start, Invite };

    void populate_slots();
    void draw_characters();
    void refresh_ticker();
    void go_online();
    void do_start();
    void start_offline();
    void start_server_solo();
    void try_server_solo_with_connect();
    void begin_attempt(Attempt kind, double seconds);
    void end_attempt();
    void join(const QString& code);
    void search_connected();
    void search_signed_in();
    void attach_queue();
    void set_status(const QString& text);

    void on_attempt_auth_ok();
    void on_attempt_connection_error();
    void on_attempt_timeout(quint64 attempt_id);
    void on_room_created(const QString& code, const QString& mode);
    void on_player_joined(const QString& name, const QString& avatar, int count);
    void on_player_left(const QString& name);
    void on_server_error(const QString& message);
    void on_round_started();
    void on_friend_invite(const QString& from_name, const QString& avatar, const QString& code, const QString& mode);
    void on_queue_match_found(const QString& code, const QString& mode, const QString& opponent);
    void on_queue_timeout(const QString& message);

    World* _world;
    FriendsPanelModel* _friends;
    FrameDelays* _delays;
    QList<QMetaObject::Connection> _room_connections;
    QList<QMetaObject::Connection> _attempt_connections;
    QList<QMetaObject::Connection> _queue_connections;
    QList<QMetaObject::Connection> _search_connections;
    QList<TickerRun> _ticker;
    bool _ticker_visible = false;
    bool _auto_start = false;
    bool _searching_match = false;
    Attempt _attempt = Attempt::None;
    quint64 _attempt_id = 0;
    bool _closed = false;
};
