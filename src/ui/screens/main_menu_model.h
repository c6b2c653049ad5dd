#pragma once
// The main menu hub, headless: its two gates (identity, card sync), the
// play buttons' states and captions, the card-sync line, the sandbox
// banner, the online status line, the Duel connect wait, the sign-in form,
// "Play offline" when the game server cannot be reached, the friends
// panel, the invite pop-up and the Messages button. The widget shows what
// is here, forwards presses, and changes screens when asked.
//
// Waits (the Duel wait, the welcome pause, the friends refresh and the
// browser build's page read) count frame time from the world's frame tick,
// so tests drive them by hand.

#include "core/online/network_link.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class World;

class MainMenuModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double DUEL_TIMEOUT = 8.0;
    static constexpr double FRIEND_REFRESH_INTERVAL = 10.0;
    static constexpr double WELCOME_DELAY = 0.5;
    static constexpr double PAGE_READ_DELAY = 1.0;

    struct Rgba
    {
        float r = 0, g = 0, b = 0, a = 1;
        bool operator==(const Rgba&) const = default;
    };
    struct FriendRow
    {
        QString name;
        bool online = false;
    };

    explicit MainMenuModel(World* world, QObject* parent = nullptr);
    ~MainMenuModel() override;

    // Which screens the window knows ("rumble_lobby", "creative_menu", ...);
    // every screen counts as known when unset.
    std::function<bool(const QString&)> has_screen;

    // Opening and closing the screen (the steps the widget does not draw).
    void open();
    void close();
    bool is_open() const { return _open; }

    // ---- What the hub shows ----
    QString stats_text;
    QString auth_label;
    bool sync_line_visible = false;
    QString sync_line_text;
    bool sandbox_banner = false;
    bool rumble_enabled = false;
    bool duel_enabled = false;
    bool find_match_enabled = false; // the button itself stays hidden
    bool creative_enabled = false;
    QString duel_caption = QStringLiteral("Duel");
    QString online_status;
    Rgba online_status_color{0.5f, 0.45f, 0.35f, 0.6f};
    bool friends_button_visible = true;
    bool friends_panel_visible = false;
    QString friends_caption = QStringLiteral("Friends");
    QList<FriendRow> friends;
    bool friends_loaded = false;
    int friends_version = 0; // grows with each rebuilt list
    bool messages_button_visible = false;
    QString messages_caption = QStringLiteral("Messages");
    std::optional<InviteRecord> invite;
    QString invite_text;

    // ---- The sign-in form (native builds) ----
    bool login_shown = false;
    QString login_status;
    Rgba login_status_color;
    bool login_button_enabled = true;
    bool login_sending = false;
    // "Play offline" shows once the server was found unreachable.
    bool offline_offered = false;
    // The player chose to play without the server.
    bool offline = false;

    // The current gate states.
    bool identity_ok() const { return _identity_ok; }
    bool sync_done() const { return _sync_done; }
    bool duel_waiting() const { return _duel_wait; }
    double duel_time_left() const { return _duel_left; }
    double friend_refresh_timer() const { return _friend_refresh_timer; }

    // The two offline roads' screens: the rumble lobby (its offline start)
    // or, until it exists, the match screen itself; the creative menu or
    // the custom run set-up, whichever exists.
    QString rumble_target() const;
    QString creative_target() const;

    static QString invite_message(const QString& from_name, const QString& mode);

    // ---- Presses ----
    void _on_rumble_button_pressed();
    void _on_duel_button_pressed();
    void _on_creative_button_pressed();
    void _on_settings_button_pressed();
    void _on_quit_button_pressed();
    void _on_friends_button_pressed();
    void _on_messages_button_pressed();
    void _accept_invite();
    void _decline_invite();
    // Sign In (or Enter in the password field, which acts only while Sign
    // In is enabled).
    void _on_login_pressed(const QString& username, const QString& password);
    void play_offline();

    // ---- Events ----
    void _on_friend_invite_received(const QString& from_name, const QString& from_avatar, const QString& room_code,
                                    const QString& mode);
    // The version check or a sign-in attempt got no reply at all.
    void note_server_unreachable();
    void frame(double delta);
    void _refresh_friends();
    void _on_auth_response(int status, const QByteArray& body);

signals:
    void changed();
    void scene_requested(const QString& name);
    void settings_requested();
    void quit_requested();
    void messages_toggle_requested();
    // The form's fields are to be emptied of focus and the form removed.
    void login_closed();

private:
    NetworkLink* net() const;
    void refresh_buttons();
    void _setup_online_status();
    void _show_online();
    void _on_ws_connected();
    void _on_ws_auth_ok();
    void _on_ws_disconnected();
    void _on_art_sync_progress(int done, int total);
    void _on_art_sync_complete();
    void _on_unread_counts_updated();
    void _update_messages_badge();
    void _show_login_overlay();
    void _finish_login();
    void _on_duel_auth_ok();
    void _on_duel_connect_failed();
    void _on_duel_timeout();
    void _cleanup_duel_signals();
    void rebuild_friends(const QVariantMap& reply);
    void _read_friends_result();
    void set_login_status(const QString& text, const Rgba& color);
    bool account_online() const;

    World* _world;
    bool _open = false;
    bool _identity_ok = false;
    bool _sync_done = false;
    bool _duel_wait = false;
    double _duel_left = 0.0;
    double _welcome_left = -1.0;
    double _friend_refresh_timer = 0.0;
    double _friends_read_left = -1.0;
    QList<QMetaObject::Connection> _listening;
    QList<QMetaObject::Connection> _duel_listening;
    QMetaObject::Connection _sync_progress;
    QMetaObject::Connection _sync_complete;
    QMetaObject::Connection _frame;
    // Replies that come after the screen closed are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
