/*
 * Builds lobby widgets around SceneLink, a NetworkLink whose overrides send nothing: requests are
 * answered from a table keyed by endpoint. A builder creates the link before the screen or overlay
 * that uses it, because the link registers itself as the world's network client and the widget is
 * handed only the world. It then makes the link a child of the returned widget, so both go
 * together. Server-driven states are reached by emitting the link's own signals once the screen
 * exists. Canned replies arrive through zero timers, so a builder returns before they are
 * delivered and the event loop has to run before the picture is complete.
 */
#pragma once
// The lobby screens and the direct-message overlay in the states worth
// looking at, for the screenshot tool: a server client that is connected
// and signed in, answers the friend list and a conversation from canned
// replies, and raises the server's events the way a real session would.

#include "core/base/paths.h"
#include "core/match/match_manager.h"
#include "core/online/network_link.h"
#include "core/world.h"
#include "ui/screens/message_overlay.h"
#include "ui/screens/message_overlay_model.h"
#include "ui/screens/multiplayer_lobby.h"
#include "ui/screens/multiplayer_lobby_model.h"
#include "ui/screens/online_menu.h"
#include "ui/screens/rumble_lobby.h"

#include <QHash>
#include <QTimer>

// The newest link is the current one: construction overwrites world->network, and destruction
// clears that pointer only if it still names this link.
class SceneLink : public NetworkLink
{
public:
    // Starts out signed in without any handshake. Builders that want an offline picture clear the
    // two flags afterwards, before they construct the screen.
    explicit SceneLink(World* world) : NetworkLink(world)
    {
        ws_connected = true;
        is_authenticated = true;
        local_username = QStringLiteral("Mira");
        // The canned data is tied to this id: the stats reply sits under /api/stats/1001, and the
        // second message of the conversation has it as sender.
        local_discord_id = QStringLiteral("1001");
        world->network = this;
    }
    ~SceneLink() override
    {
        // If a later link has registered since, the pointer belongs to that one and must stay. A
        // null world() is tolerated.
        if (World* w = world(); w && w->network == this)
            w->network = nullptr;
    }
    // Matched by the exact endpoint string. An endpoint that is not listed is answered with ok =
    // false and an empty map. The look-up happens when the request is made, so fill this in before
    // the screen can ask.
    QHash<QString, QVariantMap> replies;
    // Only mirrors the connection flag, so callers see success while ws_connected is true and
    // failure in the offline scenes.
    bool send_json(const QVariantMap&) override { return ws_connected; }
    // The last two arguments are ignored: requests to one endpoint get the same reply whatever
    // else they carry.
    void api_request(const QString& endpoint, ApiCallback callback, const QString&, const QString&) override
    {
        const bool ok = replies.contains(endpoint);
        const QVariantMap body = replies.value(endpoint);
        // The zero timer keeps the callback from running inside the request call, as with a real
        // reply. With this as context, the answer is dropped if the link is destroyed first.
        QTimer::singleShot(0, this, [callback, ok, body] {
            if (callback)
                callback(ok, body);
        });
    }
};

namespace lobby_scenes {

// Ids 2001 to 2003 are shared with the conversation and the unread counts in message_overlay(), so
// change them together. Without a request the incoming_requests key is absent, not an empty list.
inline QVariantMap friends_reply(bool with_request)
{
    // One id gives both keys: "2001" becomes friend_id "f2001" and discord_id "2001", so the two
    // fields never hold the same text.
    const auto entry = [](const QString& id, const QString& name, int online) {
        return QVariantMap{{QStringLiteral("friend_id"), QStringLiteral("f") + id},
                           {QStringLiteral("discord_id"), id},
                           {QStringLiteral("username"), name},
                           {QStringLiteral("is_online"), online}};
    };
    QVariantMap reply{{QStringLiteral("friends"),
                       QVariantList{entry(QStringLiteral("2001"), QStringLiteral("Ada Copperjaw"), 1),
                                    entry(QStringLiteral("2002"), QStringLiteral("Bo"), 0),
                                    entry(QStringLiteral("2003"), QStringLiteral("Cinder Wick"), 1)}}};
    if (with_request)
        reply.insert(QStringLiteral("incoming_requests"),
                     QVariantList{QVariantMap{{QStringLiteral("friend_id"), QStringLiteral("r1")},
                                              {QStringLiteral("username"), QStringLiteral("Scout")}}});
    return reply;
}

// A multiplayer lobby over a signed-in link that answers the friend list.
inline MultiplayerLobby* make_lobby(QSize size, const QString& mode, bool with_request, SceneLink** link_out)
{
    auto* link = new SceneLink(World::current());
    link->replies.insert(QStringLiteral("/api/friends"), friends_reply(with_request));
    link->pending_mode = mode;
    auto* screen = new MultiplayerLobby(World::current());
    // From here the screen owns the link; deleting the screen also runs the link's destructor,
    // which unregisters it.
    link->setParent(screen);
    screen->setFixedSize(size);
    // Callers that raise no further events pass null.
    if (link_out)
        *link_out = link;
    return screen;
}

// The multiplayer lobby before any room: create, join, Find Match, friends.
inline QWidget* lobby_no_room(QSize size) { return make_lobby(size, QStringLiteral("duel"), false, nullptr); }

// In a room: the code, the player line, the factions line and Ready, with
// Invite buttons on the friend rows.
inline QWidget* lobby_in_room(QSize size)
{
    SceneLink* link = nullptr;
    MultiplayerLobby* screen = make_lobby(size, QStringLiteral("duel"), false, &link);
    // The room's fields are written before the signals go out: room_created carries only the code
    // and the mode, so a listener that wants the factions has to read them from the link.
    link->current_room_code = QStringLiteral("KX4T");
    link->current_mode = QStringLiteral("duel");
    link->current_active_factions = {QStringLiteral("The Pack"), QStringLiteral("Rigs"), QStringLiteral("The Grove"),
                                     QStringLiteral("The Thaw"), QStringLiteral("The Hive"), QStringLiteral("The Drift")};
    emit link->room_created(QStringLiteral("KX4T"), QStringLiteral("duel"));
    emit link->player_joined(QStringLiteral("Scout"), QString(), 2);
    return screen;
}

// The room browser open with three rooms, a friend request in the friends
// panel, and an invite waiting.
inline QWidget* lobby_browser(QSize size)
{
    SceneLink* link = nullptr;
    MultiplayerLobby* screen = make_lobby(size, QStringLiteral("rumble"), true, &link);
    // Pressed before the list is emitted, the order of a real session. send_json() brings no
    // answer, so the rooms have to be raised by hand below.
    screen->model()->find_match_pressed();
    const auto room = [](const QString& code, const QString& mode, const QString& name, int mmr, int count, int max) {
        return QVariantMap{{QStringLiteral("code"), code},         {QStringLiteral("mode"), mode},
                           {QStringLiteral("creator_name"), name}, {QStringLiteral("creator_mmr"), mmr},
                           {QStringLiteral("player_count"), count}, {QStringLiteral("max_players"), max}};
    };
    // The middle row has another mode and a much longer creator name, which puts the row's width
    // to the test.
    emit link->room_list_received(
        {room(QStringLiteral("AAAA"), QStringLiteral("duel"), QStringLiteral("Rustbucket Rex"), 1200, 1, 2),
         room(QStringLiteral("BBBB"), QStringLiteral("rumble"), QStringLiteral("Madame Ledger of the Long Table"), 1000, 1, 2),
         room(QStringLiteral("CCCC"), QStringLiteral("duel"), QStringLiteral("Jinx"), 900, 1, 2)});
    emit link->friend_invite_received(QStringLiteral("Ada Copperjaw"), QString(), QStringLiteral("ZZ9P"),
                                      QStringLiteral("duel"));
    return screen;
}

// A player with a record of 25 duels: 14 won, 9 lost, 2 drawn. The reply is stored before the menu
// is constructed, so even a request from the constructor finds it.
inline QWidget* online_menu_signed_in(QSize size)
{
    auto* link = new SceneLink(World::current());
    link->replies.insert(QStringLiteral("/api/stats/1001"),
                         {{QStringLiteral("stats"), QVariantMap{{QStringLiteral("duel_wins"), 14},
                                                                {QStringLiteral("duel_losses"), 9},
                                                                {QStringLiteral("duel_draws"), 2},
                                                                {QStringLiteral("current_streak"), 3},
                                                                {QStringLiteral("best_streak"), 6}}}});
    auto* screen = new OnlineMenu(World::current());
    link->setParent(screen);
    screen->setFixedSize(size);
    return screen;
}

// The flags are cleared before the menu exists, since SceneLink starts signed in; the error is
// emitted afterwards, because a signal raised earlier would not reach the menu.
inline QWidget* online_menu_failed(QSize size)
{
    auto* link = new SceneLink(World::current());
    link->ws_connected = false;
    link->is_authenticated = false;
    auto* screen = new OnlineMenu(World::current());
    link->setParent(screen);
    screen->setFixedSize(size);
    emit link->connection_error(QStringLiteral("Failed to connect: error 1"));
    return screen;
}

// Four AI characters, so three slots stand empty; the ticker mid-scroll.
inline QWidget* rumble_lobby(QSize size)
{
    World* world = World::current();
    world->match->load_ai_characters(Paths::resolve(QStringLiteral("data/ai_characters.json")));
    // mid() keeps at most four, so a shorter file gives fewer without an error. The trimmed list
    // stays in the world's match after this screen is gone.
    world->match->ai_characters = world->match->ai_characters.mid(0, 4);
    auto* link = new SceneLink(world);
    link->ws_connected = false;
    link->is_authenticated = false;
    auto* screen = new RumbleLobby(world);
    link->setParent(screen);
    screen->setFixedSize(size);
    // A fixed offset gives the mid-scroll picture without waiting for the ticker to move there.
    screen->ticker()->set_text_x(-420.0);
    return screen;
}

// The overlay over a plain screen: a conversation on show, badges on two
// other friends.
inline QWidget* message_overlay(QSize size)
{
    auto* base = new QWidget;
    base->setObjectName(QStringLiteral("SceneBase"));
    // The id selector limits the background to the base itself, so the overlay's widgets do not
    // inherit this rule.
    base->setStyleSheet(QStringLiteral("#SceneBase{background:#201a14;}"));
    base->setFixedSize(size);
    auto* link = new SceneLink(World::current());
    link->setParent(base);
    link->replies.insert(QStringLiteral("/api/friends"), friends_reply(false));
    const auto msg = [](const QString& from, const QString& text, const QString& at) {
        return QVariantMap{{QStringLiteral("sender_id"), from}, {QStringLiteral("text"), text},
                           {QStringLiteral("created_at"), at}};
    };
    // The timestamps come in three spellings (a space and no zone, ISO with Z, ISO with a
    // fraction), and the last text holds markup, so the picture shows how the overlay treats each.
    link->replies.insert(
        QStringLiteral("/api/messages/2001"),
        {{QStringLiteral("messages"),
          QVariantList{msg(QStringLiteral("2001"), QStringLiteral("You up for a duel tonight? I rebuilt my Rigs deck."),
                           QStringLiteral("2026-12-31 09:30:00")),
                       msg(QStringLiteral("1001"), QStringLiteral("Sure. Give me ten minutes."),
                           QStringLiteral("2026-12-31T09:31:12Z")),
                       msg(QStringLiteral("2001"), QStringLiteral("<b>Bring</b> the Hive this time, the last one was too easy."),
                           QStringLiteral("2026-12-31T09:33:40.5Z"))}}});
    // The total is set by hand and must equal the sum of the counts: 3 + 12 = 15. Friend 2001 has
    // no entry, being the one whose conversation is on show.
    link->unread_messages = {{QStringLiteral("2002"), 3}, {QStringLiteral("2003"), 12}};
    link->total_unread = 15;
    MessageOverlay* overlay = MessageOverlay::toggle_on(base, World::current());
    // The id leads to the canned reply under /api/messages/2001; another id would find no
    // conversation.
    overlay->model()->select_friend(QStringLiteral("2001"), QStringLiteral("Ada Copperjaw"));
    return base;
}

} // namespace lobby_scenes
