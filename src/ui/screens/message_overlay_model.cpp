/*
 * Keeps the overlay's state and turns presses, server replies and pushed network events into
 * changes of it, announced through `changed` so that a view can read it anew. Opening asks for the
 * unread counts and the friend list; selecting a friend clears that friend's unread count and
 * loads the conversation into `_items`. Unread numbers are not stored here: they stay in the
 * network link's `unread_messages` and `total_unread`, which this class lowers when messages are
 * read. Replies arrive later through callbacks, so those that touch the model first check that it
 * still exists.
 */
#include "ui/screens/message_overlay_model.h"

#include "core/base/clock.h"
#include "core/cards/card_record.h"
#include "core/online/network_link.h"
#include "core/world.h"

#include <QPointer>
#include <QUrl>

namespace {
MessageOverlayModel::Item notice(const QString& text)
{
    MessageOverlayModel::Item it;
    it.text = text;
    return it;
}
} // namespace

MessageOverlayModel::MessageOverlayModel(World* world, QObject* parent) : QObject(parent), _world(world)
{
    _items = {notice(QStringLiteral("Select a friend to view messages"))};
    // Heard from creation on, for the overlay's whole life.
    if (NetworkLink* net = _world->network) {
        _connections = {
            connect(net, &NetworkLink::direct_message_received, this, &MessageOverlayModel::on_direct_message),
            connect(net, &NetworkLink::unread_counts_updated, this, &MessageOverlayModel::on_unread_counts_updated),
        };
    }
}

MessageOverlayModel::~MessageOverlayModel()
{
    // Cut here while the members still exist: the base class would drop the connections only after
    // `_items` and the rest are gone.
    for (const QMetaObject::Connection& c : std::as_const(_connections))
        disconnect(c);
}

QString MessageOverlayModel::time_text(const QString& created_at)
{
    // The text is cut, not parsed, so no time zone is applied: for a stamp ending in "T09:07:30"
    // the five characters after the T give "09:07". A space serves as separator when there is no
    // T; with neither, the text comes back whole.
    qsizetype at = created_at.indexOf(QLatin1Char('T'));
    if (at < 0)
        at = created_at.indexOf(QLatin1Char(' '));
    return at < 0 ? created_at : created_at.mid(at + 1, 5);
}

QSize MessageOverlayModel::panel_size(QSize visible)
{
    // One missing side replaces both. The products lose their fraction: 1366 by 768 gives 1229.4
    // and 614.4, so 1229 by 614.
    if (visible.width() <= 0 || visible.height() <= 0)
        visible = QSize(1920, 1080);
    return {int(visible.width() * PANEL_WIDTH_RATIO), int(visible.height() * PANEL_HEIGHT_RATIO)};
}

QString MessageOverlayModel::conversation_path(const QString& id)
{
    // A slash in the id becomes %2F and so cannot start another path segment. The encoded form is
    // plain ASCII, which Latin-1 reads without loss.
    return QStringLiteral("/api/messages/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString MessageOverlayModel::header() const
{
    // The id is tested too, so a selected friend with an empty name gives an empty header and not
    // the prompt.
    return _selected_friend_name.isEmpty() && _selected_friend_id.isEmpty()
               ? QStringLiteral("Select a friend to start messaging")
               : _selected_friend_name;
}

void MessageOverlayModel::toggle()
{
    if (_visible) {
        hide_panel();
        return;
    }
    // Set before the signal, so a listener that asks `visible()` sees the new state. Until the
    // reply comes, the friend list from an earlier opening is what shows.
    _visible = true;
    emit changed();
    if (NetworkLink* net = _world->network)
        net->fetch_unread_counts();
    refresh_friends();
}

void MessageOverlayModel::hide_panel()
{
    if (!_visible)
        return;
    _visible = false;
    emit changed();
}

void MessageOverlayModel::refresh_friends()
{
    emit resize_requested();
    NetworkLink* net = _world->network;
    if (!net)
        return;
    QPointer<MessageOverlayModel> self(this);
    net->api_request(QStringLiteral("/api/friends"), [self](bool ok, const QVariantMap& reply) {
        // A failed request leaves the previous list and the loaded mark as they were.
        if (!self || !ok)
            return;
        self->_friends_data = rec::get_list(reply, QStringLiteral("friends"));
        self->_friends_loaded = true;
        emit self->changed();
    });
}

int MessageOverlayModel::unread_for(const QString& id) const
{
    const NetworkLink* net = _world->network;
    if (!net)
        return 0;
    return net->unread_messages.value(id, 0);
}

QList<MessageOverlayModel::FriendRow> MessageOverlayModel::friend_rows() const
{
    QList<FriendRow> rows;
    for (const QVariant& v : _friends_data) {
        const QVariantMap f = v.toMap();
        FriendRow r;
        r.id = rec::get_string(f, QStringLiteral("discord_id"));
        r.name = rec::get_string(f, QStringLiteral("username"), QStringLiteral("Unknown"));
        // Only the number 1 means online; a record without the field counts as offline.
        r.online = rec::get_int(f, QStringLiteral("is_online"), 0) == 1;
        r.label = (r.online ? QStringLiteral("● ") : QStringLiteral("○ ")) + r.name;
        r.selected = r.id == _selected_friend_id;
        r.unread = unread_for(r.id);
        rows.append(r);
    }
    return rows;
}

void MessageOverlayModel::take_unread(const QString& id)
{
    // The caller must have made sure that there is a network link. Taking the entry out yields its
    // count, so both numbers fall together: a total of 7 with 3 from this friend becomes 4.
    NetworkLink* net = _world->network;
    if (!net->unread_messages.contains(id))
        return;
    net->total_unread -= net->unread_messages.take(id);
}

void MessageOverlayModel::select_friend(const QString& id, const QString& name)
{
    // Both are set before the conversation is requested, because the reply is compared with the
    // selected id.
    _selected_friend_id = id;
    _selected_friend_name = name;
    NetworkLink* net = _world->network;
    if (net && net->unread_messages.contains(id)) {
        take_unread(id);
        // The main menu's button follows the new total.
        emit net->unread_counts_updated(net->unread_messages);
    }
    emit changed();
    load_conversation(id);
}

MessageOverlayModel::Item MessageOverlayModel::bubble(const QVariantMap& m) const
{
    Item it;
    it.kind = Item::Kind::Bubble;
    it.text = rec::get_string(m, QStringLiteral("text"));
    const QString own = _world->network ? _world->network->local_discord_id : QString();
    it.sent = rec::get_string(m, QStringLiteral("sender_id")) == own;
    const QString created = rec::get_string(m, QStringLiteral("created_at"));
    it.time = created.isEmpty() ? QString() : time_text(created);
    return it;
}

void MessageOverlayModel::load_conversation(const QString& id)
{
    _items = {notice(QStringLiteral("Loading..."))};
    emit changed();
    NetworkLink* net = _world->network;
    if (!net)
        return;
    QPointer<MessageOverlayModel> self(this);
    net->api_request(conversation_path(id), [self, id](bool ok, const QVariantMap& reply) {
        // A reply for a friend who is no longer selected would fill the
        // list under another friend's name: it is dropped.
        if (!self || id != self->_selected_friend_id)
            return;
        // The reply replaces the whole list, "Loading..." included, so selecting the same friend
        // twice does not double the bubbles.
        self->_items.clear();
        if (!ok) {
            Item failed = notice(QStringLiteral("Failed to load messages"));
            failed.error = true;
            self->_items.append(failed);
        } else {
            const QVariantList messages = rec::get_list(reply, QStringLiteral("messages"));
            if (messages.isEmpty()) {
                Item none = notice(QStringLiteral("No messages yet. Say hello!"));
                none.centered = true;
                self->_items.append(none);
            }
            for (const QVariant& m : messages)
                self->_items.append(self->bubble(m.toMap()));
        }
        emit self->changed();
        emit self->scroll_to_bottom_requested();
    });
}

bool MessageOverlayModel::send(const QString& typed)
{
    if (_selected_friend_id.isEmpty())
        return false;
    // The limit applies to the trimmed text: 500 characters with spaces around them still go out,
    // 501 do not. QString counts UTF-16 units, so many emoji count as two.
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.size() > MAX_MESSAGE_LENGTH)
        return false;
    NetworkLink* net = _world->network;
    // A message that cannot go out shows no bubble, and its text stays in
    // the field to be sent again.
    if (!net || !net->send_direct_message(_selected_friend_id, text))
        return false;
    Item it;
    it.kind = Item::Kind::Bubble;
    it.text = text;
    it.sent = true;
    // The world's clock comes first, the system's only when there is none. The time is written in
    // UTC and then cut by the same helper as the received stamps.
    const QDateTime now = _world->clock ? _world->clock->now() : QDateTime::currentDateTime();
    it.time = time_text(now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    _items.append(it);
    emit changed();
    emit scroll_to_bottom_requested();
    return true;
}

void MessageOverlayModel::on_direct_message(const QString& from_id, const QString&, const QString& text,
                                            const QString& time_stamp)
{
    NetworkLink* net = _world->network;
    // A hidden overlay must not take the unread count away, since nobody has seen the message. In
    // that case, or for another friend, only a redraw is asked for.
    if (_visible && !from_id.isEmpty() && from_id == _selected_friend_id) {
        Item it;
        it.kind = Item::Kind::Bubble;
        it.text = text;
        it.time = time_stamp.isEmpty() ? QString() : time_text(time_stamp);
        _items.append(it);
        // The unread_counts_updated that follows this event carries the change.
        take_unread(from_id);
        emit changed();
        emit scroll_to_bottom_requested();
        // Fetched once more so that the server counts the message read.
        net->api_request(conversation_path(from_id), [](bool, const QVariantMap&) {});
        return;
    }
    emit changed();
}

void MessageOverlayModel::on_unread_counts_updated()
{
    // Nothing is lost while hidden: `toggle()` emits `changed` on opening, and the rows read the
    // counts afresh.
    if (_visible)
        emit changed();
}
