#pragma once
// The direct-message overlay, headless: shown or hidden, the friend list
// with online marks and unread counts, the selected friend and the
// conversation (loading, failed, empty, or its bubbles), sending, and the
// direct messages that arrive. The widget shows what is here, sizes itself
// and forwards presses.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QVariantList>
#include <QVariantMap>

class World;

class MessageOverlayModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_MESSAGE_LENGTH = 500;
    static constexpr double PANEL_WIDTH_RATIO = 0.9;
    static constexpr double PANEL_HEIGHT_RATIO = 0.8;
    static constexpr int FRIEND_LIST_WIDTH = 200;

    struct FriendRow
    {
        QString id;       // the friend's account id
        QString name;
        QString label;    // "● " or "○ " and the name
        bool online = false;
        bool selected = false;
        int unread = 0;   // a badge when above 0
    };

    // One line of the conversation column.
    struct Item
    {
        enum class Kind { Notice, Bubble };
        Kind kind = Kind::Notice;
        QString text;
        bool centered = false; // Notice: "No messages yet. Say hello!"
        bool error = false;    // Notice: "Failed to load messages"
        bool sent = false;     // Bubble: the player's own
        QString time;          // Bubble: "HH:MM", empty for none
    };

    explicit MessageOverlayModel(World* world, QObject* parent = nullptr);
    ~MessageOverlayModel() override;

    bool visible() const { return _visible; }
    void toggle();
    void hide_panel();

    QList<FriendRow> friend_rows() const;
    bool friends_loaded() const { return _friends_loaded; }
    QString selected_friend_id() const { return _selected_friend_id; }
    QString header() const;
    const QList<Item>& items() const { return _items; }

    void select_friend(const QString& id, const QString& name);
    // Sends the typed text. True when it went out: the field is then emptied.
    bool send(const QString& typed);

    // The time line of a bubble for a `created_at` text.
    static QString time_text(const QString& created_at);
    // The window's size for the visible screen (a zero size counts as 1920 by 1080).
    static QSize panel_size(QSize visible);
    // The conversation's path for an account id (percent-encoded).
    static QString conversation_path(const QString& id);

signals:
    void changed();
    // The conversation got new lines: scroll to its end once they are laid out.
    void scroll_to_bottom_requested();
    // The friend list is asked for again: the widget sizes the window anew.
    void resize_requested();

private:
    void refresh_friends();
    void load_conversation(const QString& id);
    Item bubble(const QVariantMap& message) const;
    void on_direct_message(const QString& from_id, const QString& from_name, const QString& text,
                           const QString& time_stamp);
    void on_unread_counts_updated();
    int unread_for(const QString& id) const;
    void take_unread(const QString& id);

    World* _world;
    QList<QMetaObject::Connection> _connections;
    bool _visible = false;
    QString _selected_friend_id;
    QString _selected_friend_name;
    QVariantList _friends_data;
    bool _friends_loaded = false;
    QList<Item> _items;
};
