#pragma once
// The friends panel of both lobbies, headless: the rows built from the
// server's friend list (incoming requests first, then friends, with an
// Invite button only while the player is in a room), the status line with
// its four kinds and its 4.0 s life, the 10.0 s refresh clock, friend
// requests, and the fetch itself: the client's own request, or in the
// browser build a script the hosting page runs, read back 1.0 s later.
// The two lobbies differ only in the request row's mark and button and in
// the page global the reply is kept in (`Style`).
//
// Also here: the invite prompt both lobbies show when a friend's invite
// arrives.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class FrameDelays;
class World;

class FriendsPanelModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double FRIEND_REFRESH_INTERVAL = 10.0;
    static constexpr double STATUS_SECONDS = 4.0;
    static constexpr double PAGE_READ_DELAY = 1.0;

    struct Style
    {
        QString request_mark;  // before a requester's name
        QString accept_label;  // the button that accepts a request
        QString page_global;   // where the hosting page keeps the reply
    };
    static Style lobby_style();  // "📨", "✓", _ovnFriends
    static Style rumble_style(); // "+", "Accept", _ovnLobbyFriends

    struct Row
    {
        enum class Kind { Request, Friend, Empty };
        Kind kind = Kind::Empty;
        QString mark;       // "📨", "+", "● In Game" or "●"
        QString name;       // the friend's name; the empty-list text for Empty
        QString friend_id;  // what accept_friend / invite_friend send
        bool online = false;
        bool invite = false; // the row carries an Invite button
    };

    enum class StatusKind { Error, Pending, Success, Incoming };
    // "#rrggbb" of a status kind.
    static QString status_color(StatusKind kind);

    FriendsPanelModel(World* world, const Style& style, QObject* parent = nullptr);

    const Style& style() const { return _style; }
    const QList<Row>& rows() const { return _rows; }
    bool has_loaded() const { return _loaded; }

    QString status_text() const { return _status_text; }
    StatusKind status_kind() const { return _status_kind; }
    bool status_visible() const { return _status_visible; }
    double refresh_clock() const { return _refresh_clock; }

    // Whether the player may use the panel at all: a usable account id
    // (not empty, not a website guest's) or a sign-in token.
    bool has_usable_identity() const;

    // Asks for the friend list (nothing without account id and token).
    void refresh();
    // Rebuilds the rows from a friends reply.
    void rebuild(const QVariantMap& reply);
    // The per-frame refresh clock; the owner calls it only while the panel
    // shows, so a hidden panel's clock stands still.
    void advance(double delta);

    // A friend request for the typed name. True when it went out (the
    // caller then empties the input).
    bool submit_friend_request(const QString& typed);
    // A request row's button: accept it, then refresh at once.
    void accept(const QString& friend_id);
    // A friend row's Invite button.
    void invite(const QString& friend_id);

    void show_status(const QString& text, StatusKind kind);
    // Drops the pending waits (the screen closed): their steps never come.
    void stop();

    // The friend events both lobbies hear.
    void on_friend_request_result(bool success, const QString& message, const QString& username);
    void on_friend_request_incoming(const QString& from_name, const QString& from_id, const QString& from_avatar);
    void on_friend_accepted(const QString& username, const QString& discord_id);
    void on_invite_sent(const QString& friend_id);

    // The browser build's script that starts the page's own request.
    static QString page_fetch_script(const QString& global);

signals:
    void rows_changed();
    void status_changed();

private:
    void read_page_result();

    World* _world;
    Style _style;
    FrameDelays* _delays;
    QList<Row> _rows;
    bool _loaded = false;
    QString _status_text;
    StatusKind _status_kind = StatusKind::Pending;
    bool _status_visible = false;
    double _refresh_clock = 0.0;
};

// The overlay that shows a friend's invite: its text and the room it names.
struct InvitePrompt
{
    bool shown = false;
    QString text;
    QString code; // `_pending_invite_code`

    void receive(const QString& label, const QString& room_code)
    {
        text = label;
        code = room_code;
        shown = true;
    }
    // Accept: hides the prompt and hands over the remembered code (forgotten).
    QString accept()
    {
        shown = false;
        QString c = code;
        code.clear();
        return c;
    }
    void decline()
    {
        shown = false;
        code.clear();
    }
};
