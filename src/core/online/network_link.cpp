/*
 * Holds the client's server state and builds the message frames, with the behaviour of a link that
 * has no server behind it. The frame operations fill a map whose "type" names the message and pass
 * it to send_json(), directly or through send_type(); _authenticate() is the exception and just
 * returns false. Here send_json() returns false, so overriding that one method is enough to make
 * the frame operations send. The service operations change local state, do nothing, or answer with
 * a failure.
 */
#include "core/online/network_link.h"

#include "core/base/paths.h"
#include "core/cards/database.h"
#include "core/world.h"

#include <QTimer>

namespace {
const QString kType = QStringLiteral("type");
}

NetworkLink::NetworkLink(World* world, QObject* parent) : QObject(parent), _world(world) {}

NetworkLink::~NetworkLink() = default;

QString NetworkLink::SERVER_BASE_URL() { return ServerConfig::base_url(); }

QString NetworkLink::SERVER_WS_URL() { return ServerConfig::ws_url(); }

// Looked up on each call when no world was given, so a link made before its world finds it once
// that world is current.
World* NetworkLink::world() const { return _world ? _world : World::current(); }

// ---- Service operations: a link without a server answers nothing ------------------

void NetworkLink::api_request(const QString& endpoint, ApiCallback callback, const QString& method,
                              const QString& body)
{
    // The arguments make no difference: the answer is the same failure for any request, with
    // status 0 for no reply.
    Q_UNUSED(endpoint);
    Q_UNUSED(method);
    Q_UNUSED(body);
    // Called back on the next turn of the loop, like any reply.
    QTimer::singleShot(0, this, [callback] {
        // An empty std::function throws when called, so a caller may pass none. With the link as
        // the timer's context, the callback is dropped if the link is destroyed first.
        if (callback)
            callback(false, {{QStringLiteral("error"), QStringLiteral("HTTP 0")}});
    });
}

void NetworkLink::check_auth_on_startup() { auth_checked = true; }

void NetworkLink::save_auth(const QString& token, const QString& username, const QString& discord_id)
{
    // `discord_id` is empty by default, so a call without it wipes an id stored before instead of
    // keeping it.
    auth_token = token;
    local_username = username;
    local_discord_id = discord_id;
    auth_failed = false;
    auth_checked = true;
}

void NetworkLink::clear_auth()
{
    auth_token.clear();
    local_username.clear();
    local_discord_id.clear();
    // auth_checked is left as it was: signing out does not undo the fact that the identity was
    // looked up.
    auth_failed = true;
}

void NetworkLink::fetch_unread_counts() {}

void NetworkLink::connect_to_server() {}

void NetworkLink::disconnect_from_server()
{
    current_room_code.clear();
    current_mode.clear();
    ws_connected = false;
    is_authenticated = false;
}

// ---- Client frames ------------------------------------------------------------------

bool NetworkLink::send_json(const QVariantMap& message)
{
    Q_UNUSED(message);
    // With neither a world of its own nor a current one there is no log to write to; the result is
    // false all the same.
    if (World* w = world())
        w->log.warn(QStringLiteral("NetworkManager: Not connected, can't send message"));
    return false;
}

bool NetworkLink::send_type(const QString& type) { return send_json({{kType, type}}); }

bool NetworkLink::_authenticate() { return false; }

bool NetworkLink::create_room(const QString& mode, const QString& visibility)
{
    // Any visibility other than "public" goes out as "private", so a misspelt value cannot open a
    // room to everyone.
    QVariantMap frame{{kType, QStringLiteral("create_room")},
                      {QStringLiteral("mode"), mode},
                      {QStringLiteral("visibility"),
                       visibility == QLatin1String("public") ? QStringLiteral("public") : QStringLiteral("private")}};
    const World* w = world();
    // The sandbox key is added only when the database holds a session id; other rooms go out
    // without the key.
    if (w && w->database && !w->database->sandbox_session_id.isEmpty())
        frame.insert(QStringLiteral("sandbox"), w->database->sandbox_session_id);
    return send_json(frame);
}

bool NetworkLink::join_room(const QString& code)
{
    // "ab12" goes out as "AB12", so a typed code may be in either case.
    return send_json({{kType, QStringLiteral("join_room")}, {QStringLiteral("code"), code.toUpper()}});
}

bool NetworkLink::leave_room()
{
    // The result is kept first and the room state is cleared whatever it is, so a false return
    // still leaves no room recorded.
    const bool sent = send_type(QStringLiteral("leave_room"));
    current_room_code.clear();
    current_mode.clear();
    room_player_names.clear();
    return sent;
}

bool NetworkLink::send_ready() { return send_type(QStringLiteral("ready")); }

bool NetworkLink::submit_board(const QVariantList& board)
{
    return send_json({{kType, QStringLiteral("submit_board")}, {QStringLiteral("board"), board}});
}

bool NetworkLink::roll_shop(int shop_level)
{
    return send_json({{kType, QStringLiteral("roll_shop")}, {QStringLiteral("shop_level"), shop_level}});
}

bool NetworkLink::send_upgrade(int new_level)
{
    return send_json({{kType, QStringLiteral("upgrade")}, {QStringLiteral("new_level"), new_level}});
}

bool NetworkLink::send_round_ack(int round_number)
{
    return send_json({{kType, QStringLiteral("round_ack")}, {QStringLiteral("round"), round_number}});
}

bool NetworkLink::send_spell_effect(const QString& effect, int amount)
{
    return send_json(
        {{kType, QStringLiteral("spell_effect")}, {QStringLiteral("effect"), effect}, {QStringLiteral("amount"), amount}});
}

bool NetworkLink::send_buy_artifact(const QString& artifact_id)
{
    return send_json({{kType, QStringLiteral("buy_artifact")}, {QStringLiteral("artifact_id"), artifact_id}});
}

bool NetworkLink::join_as_spectator(const QString& room_code)
{
    return send_json({{kType, QStringLiteral("spectate_room")}, {QStringLiteral("code"), room_code}});
}

bool NetworkLink::leave_spectator()
{
    const bool sent = send_type(QStringLiteral("leave_spectate"));
    is_spectating = false;
    current_room_code.clear();
    current_mode.clear();
    return sent;
}

bool NetworkLink::invite_friend(const QString& friend_id)
{
    return send_json({{kType, QStringLiteral("invite_friend")}, {QStringLiteral("friend_id"), friend_id}});
}

bool NetworkLink::send_friend_request(const QString& username)
{
    return send_json({{kType, QStringLiteral("friend_request")}, {QStringLiteral("username"), username}});
}

bool NetworkLink::accept_friend(const QString& from_id)
{
    return send_json({{kType, QStringLiteral("accept_friend")}, {QStringLiteral("from_id"), from_id}});
}

bool NetworkLink::list_rooms() { return send_type(QStringLiteral("list_rooms")); }

bool NetworkLink::set_room_visibility(const QString& visibility)
{
    return send_json({{kType, QStringLiteral("set_visibility")}, {QStringLiteral("visibility"), visibility}});
}

bool NetworkLink::join_queue(const QString& mode)
{
    return send_json({{kType, QStringLiteral("queue_join")}, {QStringLiteral("mode"), mode}});
}

bool NetworkLink::leave_queue() { return send_type(QStringLiteral("queue_leave")); }

bool NetworkLink::send_direct_message(const QString& to_id, const QString& text)
{
    return send_json({{kType, QStringLiteral("direct_message")}, {QStringLiteral("to_id"), to_id}, {QStringLiteral("text"), text}});
}
