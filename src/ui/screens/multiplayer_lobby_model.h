#pragma once
// The multiplayer lobby, headless: every state and text of the screen (the
// mode title, creating and joining rooms, the player line and Ready, the
// factions line, the error line, the room browser, the public switch, the
// friends panel and the invite prompt), its waits, and the server events it
// hears while open. The widget shows what is here and forwards presses.

#include "core/online/friends_panel_model.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class FrameDelays;
class World;

class MultiplayerLobbyModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double MATCH_REFRESH_INTERVAL = 5.0;
    static constexpr double SEARCH_GIVE_UP = 5.0;
    static constexpr int LOCAL_RATING = 1000; // the lobby knows no rating of the player

    enum class State { NoRoom, Creating, Joining, InRoom };

    // One entry of the room browser's list.
    struct RoomEntry
    {
        enum class Kind { Text, QuickJoin, Room };
        Kind kind = Kind::Text;
        QString text;          // Text: the line; QuickJoin: the button
        bool dim = false;      // Text: the dim "create one" line
        QString code;          // QuickJoin and Room: what Join sends
        QString mode_letter;   // "D" or "R"
        QString mode_tooltip;  // "Duel" or "Rumble"
        QString creator_name;
        int creator_mmr = LOCAL_RATING;
        QString count_text;    // "1/2"
    };

    explicit MultiplayerLobbyModel(World* world, QObject* parent = nullptr);
    ~MultiplayerLobbyModel() override;

    // Opening and closing the screen: the events are heard only in between.
    void open();
    void close();

    // Presses.
    void create_pressed();
    void submit_join_code(const QString& typed);
    void ready_pressed();
    void back_pressed();
    void find_match_pressed();
    void refresh_matches_pressed();
    void public_toggled(bool on);
    void join_room_from_list(const QString& code);
    void accept_invite();
    void decline_invite();
    // The per-frame refresh clocks.
    void advance(double delta);

    // Pure texts.
    static QString mode_title(const QString& pending_mode);
    static QString factions_text(const QStringList& factions);
    static QList<RoomEntry> room_entries(const QVariantList& rooms);

    // What the screen shows.
    State state = State::NoRoom;
    QString status;
    bool room_view = false;         // the In room controls instead of create/join
    bool public_visible = false;
    bool public_on = false;
    QString room_code;
    bool players_visible = false;
    QString players_line;
    bool ready_visible = false;
    bool ready_enabled = true;
    QString ready_text = QStringLiteral("Ready");
    bool is_ready = false;
    bool error_visible = false;
    QString error_text;
    bool factions_visible = false;
    bool factions_made = false;     // the label exists once it was first needed
    QString factions_line;
    bool browser_visible = false;
    QList<RoomEntry> browser_entries;
    int browser_version = 0; // raised whenever the entries change
    bool friends_visible = true;
    InvitePrompt invite;

    FriendsPanelModel* friends() const { return _friends; }

signals:
    void changed();
    // The screen changer is asked for a screen ("online_menu", "main_board").
    void scene_requested(const QString& name);

private:
    void connect_events();
    void join(const QString& code);
    void switch_to_waiting(const QString& code);
    void refresh_factions();
    void request_room_list();
    void reset_ready();

    void on_room_created(const QString& code, const QString& mode);
    void on_room_joined(const QString& code, const QString& mode);
    void on_player_joined(const QString& name, const QString& avatar, int count);
    void on_player_left(const QString& name);
    void on_opponent_ready();
    void on_all_ready();
    void on_round_started();
    void on_server_error(const QString& message);
    void on_room_list(const QVariantList& rooms);
    void on_visibility_changed(const QString& visibility);
    void on_friend_invite(const QString& from_name, const QString& avatar, const QString& code, const QString& mode);

    World* _world;
    FriendsPanelModel* _friends;
    FrameDelays* _delays;
    QList<QMetaObject::Connection> _connections;
    double _room_clock = 0.0;
    bool _open = false;
};
