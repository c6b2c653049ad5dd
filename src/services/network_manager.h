#pragma once
// The server client: the player's identity, the current room, and the one
// game socket. This holds what the match and the card database read of it
// today; the socket, sign-in and server messages grow here.

#include "core/ports.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class World;

class NetworkManager : public QObject, public NetworkLink
{
    Q_OBJECT
public:
    explicit NetworkManager(World* world, QObject* parent = nullptr);

    // Base address of the game's web server (build setting, overridable
    // with OSTREVANE_SERVER_URL).
    static QString SERVER_BASE_URL();

    // The sign-in credential sent with web requests; empty until sign-in
    // is built.
    QString auth_token;
    // True when there is no usable identity: neither a credential nor a name.
    bool auth_failed() const { return auth_token.isEmpty() && local_username_value.isEmpty(); }

    // One request to the web server at SERVER_BASE_URL() + `endpoint`, as
    // JSON with the credential when there is one. `callback` runs later on
    // the main loop: a 2xx status is success with the reply body as a JSON
    // object (empty when the body is empty or not an object); anything else
    // is failure with {"error": "HTTP <status>"} (status 0 without a reply).
    // The HTTP port speaks GET and POST only.
    using ApiCallback = std::function<void(bool ok, const QVariantMap& reply)>;
    void api_request(const QString& endpoint, ApiCallback callback, const QString& method = QStringLiteral("GET"),
                     const QString& body = QString());

    bool ws_connected_flag = false;
    QString current_room_code_value;
    QString current_mode_value;
    QString local_username_value;
    QString local_discord_id_value;
    QStringList room_player_names_value;
    QVariantList last_round_standings;
    QVariantMap pending_round_data;

    bool ws_connected() const override { return ws_connected_flag; }
    QString current_room_code() const override { return current_room_code_value; }
    QString current_mode() const override { return current_mode_value; }
    QString local_username() const override { return local_username_value; }
    QString local_discord_id() const override { return local_discord_id_value; }
    QStringList room_player_names() const override { return room_player_names_value; }

    void send_json(const QVariantMap& message) override;
    void roll_shop(int shop_level) override;
    void send_upgrade(int new_level) override;
    void send_spell_effect(const QString& effect, int amount) override;
    void send_round_ack(int round) override;
    void leave_room() override;
    void disconnect_from_server() override;

signals:
    void round_started(int round_number, int scrap, const QVariantList& shop);
    void shop_updated(const QVariantList& shop);
    void combat_result_received(const QVariantMap& result);
    void health_updated(int own_health, int opponent_health);
    void game_over(const QString& winner, int own_health, int opponent_health);
    void opponent_ready();
    void player_left(const QString& player_name);
    void player_eliminated(const QString& player_name, int placement);
    void standings_updated(const QVariantList& standings, int round_number, const QStringList& eliminated);
    void chat_message_received(const QString& sender, const QString& text);
    void direct_message_received(const QString& sender_id, const QString& sender_name, const QString& text,
                                 const QString& time_stamp);

private:
    World* _world;
};
